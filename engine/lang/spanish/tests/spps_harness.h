// spps wired between two item rings for the tests: a feeder puts items
// into the task's input, the task's output is read back from a sink ring.
// Everything runs through the real stream calls, the frame and the real
// Spanish scanners.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "spanish/Spps.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

struct SpaOut {
    int kind;
    uint32_t value;
    std::vector<uint8_t> data;
    // The string at one of the seven offsets of an HLP item.
    std::string field(int offset) const {
        if (data.size() < static_cast<size_t>(HLP_HEADER_SIZE)) return {};
        const int32_t at = static_cast<int32_t>(data[offset] | data[offset + 1] << 8 |
                                                data[offset + 2] << 16 | data[offset + 3] << 24);
        if (at <= 0 || HLP_HEADER_SIZE + at >= static_cast<int>(data.size())) return {};
        return std::string(reinterpret_cast<const char*>(data.data() + HLP_HEADER_SIZE + at));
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

// Windows-1252 text as the task writes it (code page 437).
inline std::string To437(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        out += static_cast<char>(kPpx1252To437[c]);
    return out;
}

class SppsHarness {
  public:
    explicit SppsHarness(bool ours = true) {
        frame_.taskName = "spps";
        frame_.inMethod = SYC_ITF_BUFT;
        sink_.inMethod = SYC_ITF_BUFT;
        EXPECT_EQ(SycOpenInput(&frame_, ""), 1);
        EXPECT_EQ(SycOpenInput(&sink_, ""), 1);
        SykWireRing(&frame_, &sink_);
        SykWireRing(&feeder_, &frame_);
        char name[] = "spps";
        char* argv[] = {name, nullptr};
        opened_ = spa::SppsInit(&frame_, nullptr, 1, argv, nullptr);
        ctx_ = static_cast<PpxContext*>(frame_.privateData);
        if (opened_) {
            ctx_->voiceOurs[0] = ours ? 1 : 0;
            ppx_set_voice(ctx_, 0);
        }
    }
    ~SppsHarness() {
        if (opened_) ppx_close(&frame_);
        SycCloseInput(&frame_);
        take();
        SycCloseInput(&sink_);
    }
    int opened() const { return opened_; }
    SykTask* task() { return &frame_; }
    PpxContext* ctx() { return ctx_; }

    void feed(SycItem item) {
        SycPut(&feeder_, &item);
        for (;;) {
            SycItem it = SycGet(&frame_);
            if (it.kind == SYC_NULL) break;
            spa::spps_handle_item(&frame_, ctx_, it);
        }
    }
    void feed_word(const std::string& w) {
        SycItem it;
        it.kind = SYC_PTM_WORD;
        it.length = static_cast<int16_t>(w.size());
        it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(w.data()));
        feed(it);
    }
    // One item per blank-separated word, as the word-splitting task sends them.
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
    std::vector<SpaOut> take() {
        std::vector<SpaOut> out;
        for (;;) {
            SycItem it = SycGet(&sink_);
            if (it.kind == SYC_NULL) break;
            SpaOut o{it.kind, it.value, {}};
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
    // "#n" for a pause, "_" for a separator, [kind] otherwise.
    static std::string summary(const std::vector<SpaOut>& out) {
        std::string s;
        for (const SpaOut& o : out) {
            if (!s.empty()) s += ' ';
            if (o.kind == SYC_SPA_HLP) {
                const std::string w = o.field(HLP_OFF_WORD);
                const std::string p = o.field(HLP_OFF_PUNCT);
                s += !w.empty() ? w : p == " " ? "_" : p;
            } else if (o.kind == SYC_SGM) {
                s += "|";
            } else if (o.kind == SYC_SIL) {
                s += "#" + std::to_string(o.value);
            } else {
                s += "[" + std::to_string(o.kind) + "]";
            }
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
    int opened_ = 0;
    PpxContext* ctx_ = nullptr;
};
