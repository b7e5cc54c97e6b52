// BrzWord: one word of a sentence as the Brazilian grammar (bgra) and
// prosody (bpsd) tasks collect it from SYC_BRZ_HLP records. bgra fills the
// text only and gives the class; bpsd also takes phonemes, syllables and
// the stressed syllable, and sets the boundary mark of its phrasing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BRZ_WORD_MAX = 50; // characters of a word's text

struct BrzWord {
    std::string text;                                // at most BRZ_WORD_MAX characters
    std::vector<std::string> phonemes;               // phoneme codes (empty in bgra)
    std::vector<std::vector<std::string>> syllables; // codes per syllable (empty in bgra)
    int32_t stressPos = 0;  // 0 last, 1 penultimate, 2 antepenultimate, 3 none
    int32_t gramClass = 13; // class number, 13 none
    std::string mark;       // boundary mark; empty: none
};
