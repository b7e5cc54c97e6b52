// What prosodial's unit tests share: a canvas with chosen voice options,
// SYC_PRO payloads written from (marker, pause, phoneme text), the canvas
// read back as codes, and the sentence steps run on a list of words. The
// trace goes to a capture so that reports can be read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "prosodial/PrsCanvas.h"
#include "sonaro_test/ReportCapture.h"
#include "syk/SycItem.h"

namespace prs_test {

using namespace fra_prs;

struct Word {
    int marker = 0;
    int pause = 0;
    std::string phonemes;
};

inline std::vector<uint8_t> Payload(const Word& w) {
    std::vector<uint8_t> b = {
        static_cast<uint8_t>(w.marker & 0xFF), static_cast<uint8_t>((w.marker >> 8) & 0xFF),
        static_cast<uint8_t>(w.pause & 0xFF), static_cast<uint8_t>((w.pause >> 8) & 0xFF)};
    b.insert(b.end(), w.phonemes.begin(), w.phonemes.end());
    return b;
}

inline PrsVoiceOptions Voice(int sex, int doubling = 0, int waToOi = 0, int schwaEu = 0,
                             int reduction = 0) {
    PrsVoiceOptions o;
    o.language = 1;
    o.sex = sex;
    o.prosody = 2;
    o.doubling = doubling;
    o.waToOi = waToOi;
    o.schwaEu = schwaEu;
    o.reduction = reduction;
    return o;
}

class Canvas {
  public:
    explicit Canvas(PrsVoiceOptions voice = Voice(1)) : voice_(voice), can_(new PrsCan) {
        can_->voice = &voice_;
        PrsSelectSex(*can_);
        PrsResetCanvas(*can_);
    }
    ~Canvas() {
        for (int k = 0; k < can_->outCount; ++k)
            if (can_->out[static_cast<size_t>(k)].length < 0)
                SycRelease(nullptr, &can_->out[static_cast<size_t>(k)]);
    }
    PrsCan& operator*() { return *can_; }
    PrsCan* operator->() { return can_.get(); }

    // Reads one word as the task does; the reader's result.
    int read(const Word& w) {
        ++can_->lastWord;
        const std::vector<uint8_t> b = Payload(w);
        const int ok = ReadProsodicWord(*can_, b);
        if (!ok) --can_->lastWord;
        return ok;
    }
    // Reads the words and runs the sentence.
    void run(const std::vector<Word>& words) {
        for (const Word& w : words)
            read(w);
        PrsRunSentence(*can_);
    }
    // The codes of entries from..to (all when to < 0), blank-trimmed, "," between.
    std::string codes(int from = 0, int to = -1) const {
        std::string s;
        if (to < 0) to = can_->lastPhone;
        for (int i = from; i <= to; ++i) {
            const char* c = kPrsPhoneTable[can_->phoneme[static_cast<size_t>(i)].code].code;
            if (!s.empty()) s += ',';
            s += c[0];
            if (c[1] != ' ') s += c[1];
        }
        return s;
    }
    std::string syllables(int from, int to) const {
        std::string s;
        for (int i = from; i <= to; ++i)
            s += static_cast<char>('0' + can_->phoneme[static_cast<size_t>(i)].syllable);
        return s;
    }
    std::string report() { return capture_.text(); }

  private:
    sonaro_test::ReportCapture capture_;
    PrsVoiceOptions voice_;
    std::unique_ptr<PrsCan> can_;
};

// An output item as "CODE ms/pitch+change[ ms/+change]" or "SIL n" or "K<kind>".
inline std::string ItemText(const SycItem& it) {
    if (it.kind == SYC_SIL) return "SIL " + std::to_string(it.value);
    if (it.kind != SYC_PHO) return "K" + std::to_string(it.kind) + "=" + std::to_string(it.value);
    const int n = -it.length;
    const uint8_t* p = it.data;
    std::string s(reinterpret_cast<const char*>(p + 2), 2);
    if (s[1] == ' ') s.resize(1);
    s += " " + std::to_string(static_cast<int16_t>(p[4] | p[5] << 8));
    for (int k = 0; 8 + 4 * k + 1 < n; ++k)
        s += " " + std::to_string(p[8 + 4 * k]) + "/" +
             std::to_string(static_cast<int8_t>(p[9 + 4 * k]));
    return s;
}

inline std::vector<std::string> Output(const PrsCan& c) {
    std::vector<std::string> out;
    for (int k = 0; k < c.outCount; ++k)
        out.push_back(ItemText(c.out[static_cast<size_t>(k)]));
    return out;
}

} // namespace prs_test
