// The one-task harness: rings, feeding, reading back.
#include "sonaro_test/OneTaskHarness.h"

#include <gtest/gtest.h>

namespace sonaro_test {

// Drives one task's open, handle and close hooks directly, with a feeder ring before the task's
// frame and a sink ring after it. Both inputs are opened and the rings wired before the open hook
// runs, so the hook finds its frame connected. Each feed puts one item and at once drains the
// frame through the handle hook; the results wait in the sink until take() collects them. The
// voice is set up only if open succeeded, because the context comes from the frame's private data.
OneTaskHarness::OneTaskHarness(TaskHooks hooks, std::vector<std::string> args, bool ours)
    : hooks_(std::move(hooks)) {
    frame_.taskName = hooks_.name;
    frame_.inMethod = SYC_ITF_BUFT;
    sink_.inMethod = SYC_ITF_BUFT;
    EXPECT_EQ(SycOpenInput(&frame_, ""), 1);
    EXPECT_EQ(SycOpenInput(&sink_, ""), 1);
    SykWireRing(&frame_, &sink_);
    SykWireRing(&feeder_, &frame_);
    sink_.privateData = this;
    args_ = std::move(args);
    // The name goes in as argv[0] before the pointers are taken, since an insert moves the strings
    // that argv_ points to.
    args_.insert(args_.begin(), hooks_.name);
    for (auto& a : args_)
        argv_.push_back(a.data());
    argv_.push_back(nullptr);
    opened_ = hooks_.open(&frame_, nullptr, static_cast<int>(args_.size()), argv_.data(), nullptr);
    ctx_ = static_cast<PpxContext*>(frame_.privateData);
    if (opened_) {
        ctx_->voiceOurs[0] = ours ? 1 : 0;
        ppx_set_voice(ctx_, 0);
    }
}

// The close hook runs while both rings are still open, and take() empties the sink of whatever is
// left before its input is closed.
OneTaskHarness::~OneTaskHarness() {
    if (opened_) hooks_.close(&frame_);
    SycCloseInput(&frame_);
    take();
    SycCloseInput(&sink_);
}

void OneTaskHarness::feed(SycItem item) {
    SycPut(&feeder_, &item);
    drain();
}

void OneTaskHarness::drain() {
    for (;;) {
        SycItem it = SycGet(&frame_);
        if (it.kind == SYC_NULL) break;
        hooks_.handle(&frame_, ctx_, it);
    }
}

void OneTaskHarness::feed_word(const std::string& w, int kind) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    // The length is held in 16 bits, so a word can have at most 32767 bytes.
    it.length = static_cast<int16_t>(w.size());
    it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(w.data()));
    feed(it);
}

// Only the space separates words, and runs of it give no empty ones: " a  b" feeds "a" and "b".
void OneTaskHarness::feed_text(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        if (j > i) feed_word(text.substr(i, j - i));
        i = j;
    }
}

void OneTaskHarness::feed_inline(int kind, uint32_t value) {
    SycItem it;
    it.kind = static_cast<int16_t>(kind);
    it.value = value;
    feed(it);
}

void OneTaskHarness::drain_when_full() {
    frame_.next = &sink_;
    frame_.nextGo = drainSink;
}

// The sink's private data, set in the constructor, leads this static hook back to its harness.
int OneTaskHarness::drainSink(SykTask* sink) {
    auto* self = static_cast<OneTaskHarness*>(sink->privateData);
    self->collect(self->early_);
    return 0;
}

std::vector<TaskOut> OneTaskHarness::take() {
    // Items collected early come first, because they left the sink before those still in it; this
    // keeps the order in which the task put them.
    std::vector<TaskOut> out = std::move(early_);
    early_.clear();
    collect(out);
    return out;
}

void OneTaskHarness::collect(std::vector<TaskOut>& out) {
    for (;;) {
        SycItem it = SycGet(&sink_);
        if (it.kind == SYC_NULL) break;
        TaskOut o{it.kind, it.value, {}, hooks_.style};
        if (it.length != 0) {
            SycKeep(&sink_, &it);
            // After SycKeep the byte count is read as the negated length. The bytes are copied
            // before SycRelease gives them up.
            o.data.assign(it.data, it.data + (-it.length));
            SycRelease(&sink_, &it);
        }
        out.push_back(std::move(o));
    }
}

std::string OneTaskHarness::speak(const std::string& text) {
    feed_text(text);
    feed_inline(SYC_FLUSH, 0);
    return summary(take());
}

} // namespace sonaro_test
