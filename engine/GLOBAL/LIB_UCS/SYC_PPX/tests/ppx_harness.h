// A pre-processing task wired between two rings for the frame's tests: a
// feeder puts items into the task's input ring, the task's output goes to a
// sink ring read back by the test. Everything runs through the real stream
// calls. Reports are captured from the trace file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ppx/PpxContext.h"
#include "ppx/PpxScanner.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

struct OutItem {
    int kind;
    uint32_t value;
    std::vector<uint8_t> data;
};

// The fields of an HLP payload, by name.
struct Hlp {
    std::string word, punct, eos, tag, xsc, bracket, comment;
};

inline int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

inline Hlp decode_hlp(const OutItem& it) {
    Hlp h;
    const uint8_t* d = it.data.data();
    const char* area = reinterpret_cast<const char*>(d + HLP_HEADER_SIZE);
    std::string* fields[7] = {&h.word, &h.punct, &h.eos, &h.tag, &h.xsc, &h.bracket, &h.comment};
    for (int f = 0; f < 7; ++f)
        *fields[f] = area + le32(d + 4 * f);
    return h;
}

// Captures the trace file's text.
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

class Harness {
  public:
    explicit Harness(const PpxBuild& settings, PpxMainScan scan, std::vector<std::string> args = {},
                     bool ours = true)
        : build_(settings) {
        build_.mainScan = scan;
        frame_.taskName = build_.taskName;
        frame_.inMethod = SYC_ITF_BUFT;
        sink_.inMethod = SYC_ITF_BUFT;
        EXPECT_EQ(SycOpenInput(&frame_, ""), 1);
        EXPECT_EQ(SycOpenInput(&sink_, ""), 1);
        SykWireRing(&frame_, &sink_);
        SykWireRing(&feeder_, &frame_);
        args_ = std::move(args);
        args_.insert(args_.begin(), build_.taskName);
        for (auto& a : args_)
            argv_.push_back(a.data());
        opened_ = ppx_open(&frame_, &build_, nullptr, static_cast<int>(argv_.size()), argv_.data());
        ctx_ = static_cast<PpxContext*>(frame_.privateData);
        if (opened_ && ours) {
            ctx_->voiceOurs[0] = 1;
            ppx_set_voice(ctx_, 0);
        }
    }
    ~Harness() {
        if (opened_) ppx_close(&frame_);
        SycCloseInput(&frame_);
        take();
        SycCloseInput(&sink_);
    }

    int opened() const { return opened_; }
    PpxContext* ctx() { return ctx_; }
    SykTask* task() { return &frame_; }

    // Puts an item into the task's input and lets the task read everything.
    void feed(SycItem item) {
        SycPut(&feeder_, &item);
        drain();
    }
    void feed_word(const std::string& w, int kind = SYC_PTM_WORD) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.length = static_cast<int16_t>(w.size());
        it.data = reinterpret_cast<uint8_t*>(const_cast<char*>(w.data()));
        feed(it);
    }
    void feed_inline(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        feed(it);
    }
    void drain() {
        for (;;) {
            SycItem it = SycGet(&frame_);
            if (it.kind == SYC_NULL) break;
            ppx_handle_item(&frame_, ctx_, it);
        }
    }
    // Everything the task has put downstream since the last call.
    std::vector<OutItem> take() {
        std::vector<OutItem> out;
        for (;;) {
            SycItem it = SycGet(&sink_);
            if (it.kind == SYC_NULL) break;
            OutItem o{it.kind, it.value, {}};
            if (it.length != 0) {
                SycKeep(&sink_, &it);
                const int n = -it.length;
                o.data.assign(it.data, it.data + n);
                SycRelease(&sink_, &it);
            }
            out.push_back(std::move(o));
        }
        return out;
    }
    // The words of the HLP items among `out`, "|" for a separator, and the
    // kind number in brackets for any other item.
    std::string summary(const std::vector<OutItem>& out) const {
        std::string s;
        for (const OutItem& o : out) {
            if (!s.empty()) s += ' ';
            if (o.kind == build_.hlpKind) {
                Hlp h = decode_hlp(o);
                s += h.comment == "_SEPR_" ? std::string("|") : h.word + h.punct + h.bracket;
            } else {
                s += "[" + std::to_string(o.kind) + "]";
            }
        }
        return s;
    }

  private:
    PpxBuild build_;
    SykTask feeder_, frame_, sink_;
    std::vector<std::string> args_;
    std::vector<char*> argv_;
    int opened_ = 0;
    PpxContext* ctx_ = nullptr;
};
