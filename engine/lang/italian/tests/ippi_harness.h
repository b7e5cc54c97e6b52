// ippi wired between two item rings for the tests: a feeder puts items
// into the task's input, the task's output is read back from a sink ring.
// Everything runs through the real stream calls and the real scanners.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "italian/Ippi.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

// One output item; for SYC_ITA_HLP the fields of its payload.
struct ItaOut {
    int kind;
    uint32_t value;
    std::vector<uint8_t> data;
    // Field f (0 word ... 6 comment) of an HLP payload; "" when absent.
    std::string field(int f) const {
        if (kind != SYC_ITA_HLP || data.size() < HLP_HEADER_SIZE) return {};
        int32_t off = 0;
        std::memcpy(&off, data.data() + 4 * f, 4);
        if (off <= 0 || HLP_HEADER_SIZE + static_cast<size_t>(off) >= data.size()) return {};
        return reinterpret_cast<const char*>(data.data() + HLP_HEADER_SIZE + off);
    }
    std::string word() const { return field(0); }
    std::string punct() const { return field(1); }
    std::string comment() const { return field(6); }
};

class ReportCapture {
  public:
    ReportCapture() {
        file_ = open_memstream(&buf_, &size_);
        SycSetTraceFile(file_);
    }
    ~ReportCapture() {
        SycSetTraceFile(nullptr);
        std::fclose(file_);
        std::free(buf_);
    }
    std::string text() {
        std::fflush(file_);
        return std::string(buf_, size_);
    }

  private:
    char* buf_ = nullptr;
    size_t size_ = 0;
    FILE* file_ = nullptr;
};

class IppiHarness {
  public:
    explicit IppiHarness(std::vector<std::string> args = {}, bool ours = true) {
        frame_.taskName = "ippi";
        frame_.inMethod = SYC_ITF_BUFT;
        sink_.inMethod = SYC_ITF_BUFT;
        EXPECT_EQ(SycOpenInput(&frame_, ""), 1);
        EXPECT_EQ(SycOpenInput(&sink_, ""), 1);
        SykWireRing(&frame_, &sink_);
        SykWireRing(&feeder_, &frame_);
        args_ = std::move(args);
        args_.insert(args_.begin(), "ippi");
        for (auto& a : args_)
            argv_.push_back(a.data());
        opened_ =
            ita::IppiInit(&frame_, nullptr, static_cast<int>(argv_.size()), argv_.data(), nullptr);
        ctx_ = static_cast<PpxContext*>(frame_.privateData);
        if (opened_) {
            ctx_->voiceOurs[0] = ours ? 1 : 0;
            ppx_set_voice(ctx_, 0);
        }
    }
    ~IppiHarness() {
        if (opened_) ita::IppiClose(&frame_);
        SycCloseInput(&frame_);
        take();
        SycCloseInput(&sink_);
    }
    int opened() const { return opened_; }
    SykTask* feeder() { return &feeder_; }
    SykTask* task() { return &frame_; }
    SykTask* sink() { return &sink_; }
    PpxContext* ctx() { return ctx_; }

    void feed(SycItem item) {
        SycPut(&feeder_, &item);
        for (;;) {
            SycItem it = SycGet(&frame_);
            if (it.kind == SYC_NULL) break;
            ita::ippi_handle_item(&frame_, ctx_, it);
        }
    }
    void feed_word(const std::string& w) {
        SycItem it;
        it.kind = SYC_PTM_WORD;
        it.length = static_cast<int16_t>(w.size());
        it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(w.data()));
        feed(it);
    }
    // Words as the word-splitting task sends them: one item per blank-separated word.
    void feed_text(const std::string& text) {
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
    void feed_inline(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        feed(it);
    }
    std::vector<ItaOut> take() {
        std::vector<ItaOut> out;
        for (;;) {
            SycItem it = SycGet(&sink_);
            if (it.kind == SYC_NULL) break;
            ItaOut o{it.kind, it.value, {}};
            if (it.length != 0) {
                SycKeep(&sink_, &it);
                o.data.assign(it.data, it.data + (-it.length));
                SycRelease(&sink_, &it);
            }
            out.push_back(std::move(o));
        }
        return out;
    }
    // Words (or punctuation) of the HLP items, "|" for a sentence mark,
    // "#n" for a pause, [kind] otherwise.
    static std::string summary(const std::vector<ItaOut>& out) {
        std::string s;
        for (const ItaOut& o : out) {
            if (!s.empty()) s += ' ';
            if (o.kind == SYC_ITA_HLP)
                s += !o.word().empty() ? o.word() : !o.punct().empty() ? o.punct() : o.field(5);
            else if (o.kind == SYC_SGM)
                s += "|";
            else if (o.kind == SYC_SIL)
                s += "#" + std::to_string(o.value);
            else
                s += "[" + std::to_string(o.kind) + "]";
        }
        return s;
    }
    std::string speak(const std::string& text) {
        feed_text(text);
        feed_inline(SYC_FLUSH, 0);
        return summary(take());
    }

  private:
    SykTask feeder_, frame_, sink_;
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    int opened_ = 0;
    PpxContext* ctx_ = nullptr;
};
