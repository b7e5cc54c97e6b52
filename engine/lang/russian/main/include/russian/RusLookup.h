// The dictionary and morphology lookup of the Russian analysis: every
// reading of a word found by cutting it into stem and ending, the ending
// looked up in the inflexion tables, the stem in the stem dictionary, both
// joined through the paradigm forms. The sentence driver calls LookUpWord
// (as the lookUpWord stage) once per word and for parts of hyphenated
// words; it writes the readings of can->current. Reads only the tables of
// global init; every offset taken from them is checked against its table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "russian/RusCan.h"

namespace rus {

inline constexpr int kMaxHits = 255;
inline constexpr int kLinkMax = 128;
inline constexpr int kStemDataMax = 7;
// The class of a reading whose data byte names none: no rule scores it
// and its code is kept as read.
inline constexpr uint8_t kNoClass = 13;

struct StemHit {
    uint8_t data[kStemDataMax + 1]; // counted
    uint8_t yo;                     // 1-based ё of the dictionary stem, 0 none
    uint8_t block;
    int32_t entry;
};

// The working data of one lookup.
struct LookupState {
    uint8_t links[kLinkMax + 1] = {}; // counted: byte pairs (form set, class)
    StemHit hits[kMaxHits];
    int hitCount = 0;
};

// Paradigm class sizes and ё rules by reading class 0..7.
int FormsPerParadigm(int cls);
bool YoParadigm(int cls, int paradigm);
bool YoKind(int cls, int kind);
bool ClassFiveParadigm(int paradigm);

int LookUpWord(RusCan* can, const char* text);
int FindEnding(LookupState* st, const char* ending, int length);
int FindStem(LookupState* st, const char* stem);
// 1 equal, 2 the dictionary text sorts after the stem, 0 before; ё of the
// dictionary text compares as е.
int CompareStem(const uint8_t* dict, int dictLength, const char* stem);
// The matching form text (counted, '<' kept) in `out`; false when none.
bool MatchForm(uint8_t* out, const uint8_t* form, const char* ending);
void KeepMarkedAnalyses(RusCan* can);
// The stem text of a dictionary entry (at most size - 1 characters); false
// when the block or entry is not in the dictionary.
bool DictionaryForm(int block, int entry, char* out, size_t size);

} // namespace rus
