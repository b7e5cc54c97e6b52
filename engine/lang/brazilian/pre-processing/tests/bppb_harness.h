// bppb wired between two item rings for the tests: a feeder puts items
// into the task's input, the task's output is read back from a sink ring.
// Everything runs through the real stream calls and the real scanners.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "brazilian/Bppb.h"
#include "brazilian/BrzHlp.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

struct BrzOut {
    int kind;
    uint32_t value;
    std::vector<uint8_t> data;
    std::string word() const {
        return data.size() == brz::BRZ_HLP_SIZE
                   ? brz::BrzGetField(data.data(), brz::BRZ_HLP_WORD, brz::BRZ_HLP_WORD_SIZE)
                   : std::string();
    }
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

class BppbHarness {
  public:
    explicit BppbHarness(std::vector<std::string> args = {}, bool ours = true) {
        frame_.taskName = "bppb";
        frame_.inMethod = SYC_ITF_BUFT;
        sink_.inMethod = SYC_ITF_BUFT;
        EXPECT_EQ(SycOpenInput(&frame_, ""), 1);
        EXPECT_EQ(SycOpenInput(&sink_, ""), 1);
        SykWireRing(&frame_, &sink_);
        SykWireRing(&feeder_, &frame_);
        args_ = std::move(args);
        args_.insert(args_.begin(), "bppb");
        for (auto& a : args_)
            argv_.push_back(a.data());
        opened_ =
            brz::BppbInit(&frame_, nullptr, static_cast<int>(argv_.size()), argv_.data(), nullptr);
        ctx_ = static_cast<PpxContext*>(frame_.privateData);
        if (opened_) {
            ctx_->voiceOurs[0] = ours ? 1 : 0;
            ppx_set_voice(ctx_, 0);
        }
    }
    ~BppbHarness() {
        if (opened_) brz::BppbClose(&frame_);
        SycCloseInput(&frame_);
        take();
        SycCloseInput(&sink_);
    }
    int opened() const { return opened_; }
    SykTask* feeder() { return &feeder_; }
    SykTask* task() { return &frame_; }
    PpxContext* ctx() { return ctx_; }

    void feed(SycItem item) {
        SycPut(&feeder_, &item);
        for (;;) {
            SycItem it = SycGet(&frame_);
            if (it.kind == SYC_NULL) break;
            brz::bppb_handle_item(&frame_, ctx_, it);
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
    std::vector<BrzOut> take() {
        std::vector<BrzOut> out;
        for (;;) {
            SycItem it = SycGet(&sink_);
            if (it.kind == SYC_NULL) break;
            BrzOut o{it.kind, it.value, {}};
            if (it.length != 0) {
                SycKeep(&sink_, &it);
                o.data.assign(it.data, it.data + (-it.length));
                SycRelease(&sink_, &it);
            }
            out.push_back(std::move(o));
        }
        return out;
    }
    // The words of the records, "|" for a sentence mark, [kind] otherwise.
    static std::string summary(const std::vector<BrzOut>& out) {
        std::string s;
        for (const BrzOut& o : out) {
            if (!s.empty()) s += ' ';
            if (o.kind == SYC_BRZ_HLP)
                s += o.word();
            else if (o.kind == SYC_SGM)
                s += "|";
            else
                s += "[" + std::to_string(o.kind) + "]";
        }
        return s;
    }
    // Text in, words out: one sentence through the task.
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
