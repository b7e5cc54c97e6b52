// The fixed tables of the French prosody task prosodial: the 37 phones with
// their class words, reference durations by sex and duration categories;
// the 78 prosodic markers; the four duration tables (vowels and consonants,
// male and female, pairs of percentages); the pitch levels. Read by the
// word reader, the syllabifier, the durations and the pitch pass. All of
// it is constant; a test counts it against its source.
#pragma once

#include <cstdint>

namespace fra_prs {

// Class word bits.
constexpr int32_t PRS_CONSONANT = 0x0001;
constexpr int32_t PRS_VOWEL = 0x0002;
constexpr int32_t PRS_SCHWA = 0x0004; // the unstable e: no nucleus
constexpr int32_t PRS_BOUNDARY = 0x0008;
constexpr int32_t PRS_VOICED = 0x0010;
constexpr int32_t PRS_PLOSIVE = 0x0020;
constexpr int32_t PRS_LATERAL = 0x0040;
constexpr int32_t PRS_FRICATIVE = 0x0080;
constexpr int32_t PRS_NASAL = 0x0100;
constexpr int32_t PRS_SEMIVOWEL = 0x0200;
constexpr int32_t PRS_LONG = 0x0400;     // from the item's "L" mark
constexpr int32_t PRS_CLUSTER2 = 0x0800; // member of a consonant cluster of 2 or more
constexpr int32_t PRS_CLUSTER3 = 0x1000; // member of a cluster of 3 or more
constexpr int32_t PRS_RHOTIC = 0x2000;
constexpr int32_t PRS_OPEN = 0x4000;
constexpr int32_t PRS_SPLIT = 0x8000; // a two-part item of this vowel goes as two items

struct PrsPhone {
    char code[3];    // two letters, blank-padded
    int32_t cls;     // class word
    int16_t male_ms; // reference duration, male voices
    int16_t female_ms;
    uint8_t category; // column of the duration tables
};

constexpr int PRS_PHONE_COUNT = 37;
extern const PrsPhone kPrsPhoneTable[PRS_PHONE_COUNT];

// Rows the task names.
constexpr uint8_t PRS_ROW_T = 1, PRS_ROW_K = 2, PRS_ROW_A = 18, PRS_ROW_EU = 23, PRS_ROW_OI = 32,
                  PRS_ROW_E = 34, PRS_ROW_BOUNDARY = 35, PRS_ROW_PAUSE = 36;

// The codes a boundary entry is sent under: "# ", or "^ " before the pause
// of a word of rising tone. Rows 35 and 36 are never sent as such.
constexpr const char* kPrsBoundaryCodes[2] = {"# ", "^ "};

// Row of a two-letter code; -1 when the table has none.
int PrsPhoneRow(char first, char second);

struct MarkerRow {
    uint8_t group;  // 0..4: 1 and 2 close a rhythm group after the word
    uint8_t adjust; // 0..5
    uint8_t final;  // 0..13: vowel context of the word's last syllable
    uint8_t tone;   // boundary tone 0..2
};

constexpr int PRS_MARKER_COUNT = 78;
extern const MarkerRow kProsodicMarkerTable[PRS_MARKER_COUNT];

// A cell of a duration table: percentages a and b of the reference duration.
struct DurationCell {
    uint8_t a, b;
};
constexpr int PRS_CONTEXTS = 14;
extern const DurationCell kVowelMale[PRS_CONTEXTS][5];
extern const DurationCell kVowelFemale[PRS_CONTEXTS][5];
extern const DurationCell kConsonantMale[PRS_CONTEXTS][8];
extern const DurationCell kConsonantFemale[PRS_CONTEXTS][8];

// Pitch levels P0..P6 in hertz, [level][0 male, 1 female].
constexpr int PRS_LEVELS = 7;
extern const int16_t kPitchLevels[PRS_LEVELS][2];
constexpr int PRS_DEFAULT_PITCH_MALE = 95, PRS_DEFAULT_PITCH_FEMALE = 188;

} // namespace fra_prs
