// RusCan, the private record of the Russian main task daravel and the
// sentence context that every stage of the Russian analysis reads and
// writes: the held non-text items, the sentence being assembled, the word
// table with each word's readings (WordAnalysis), marks and letter records
// (Abz), and the task's word buffer and replay state. Allocated by RusOpen
// (through SycOpen), its arrays by AllocSentenceBuffers; freed by RusClose.
// Everything here is CP866 and runs on the synthesis thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "syk/SycItem.h"
#include "syk/SykTask.h"

namespace rus {

inline constexpr int kMaxWords = 80;    // words of a sentence (1..80)
inline constexpr int kWordSlots = 81;   // index 0 is the place before word 1
inline constexpr int kWordTextSize = 100;
inline constexpr int kWordTextMax = 99;
inline constexpr int kMaxAnalyses = 70;
inline constexpr int kPunctSize = 7;
inline constexpr int kSentenceSize = 1024;
inline constexpr int kSentenceMax = 1023;
inline constexpr int kEndPunctSize = 11;
inline constexpr int kHeldMax = 500;
inline constexpr int kWordBufferSize = 256;

// One reading of a word (the dictionary lookup writes it).
struct Analysis {
    uint8_t yo;        // 1-based letter of ё, 0 none
    uint8_t stress;    // 1-based stressed vowel, 0 none
    uint8_t secondary; // 1-based secondary-stressed vowel
    uint8_t cls;
    uint8_t subCode;
    uint8_t code;
    int32_t score;
    uint8_t block;
    int32_t entry;
};

struct WordAnalysis {
    uint8_t count;                          // entries 1..count
    Analysis entries[kMaxAnalyses + 1];     // [0] unused
    char punct[kPunctSize + 1];             // what followed the word
    int32_t held;                           // held items to send after it
};

// One letter of a word (BuildLetterRecords).
struct LetterRecord {
    uint8_t letter; // upper case; the soft and hard signs as written
    uint8_t flags;  // kLetter* below
    uint8_t flags2; // 0x01 accent-marked
    uint8_t kind;   // 2 soft sign, 8 hard sign, 4 written in upper case, 0 other
    int32_t word;
    int32_t position;
    int8_t distance; // vowels from the stressed vowel (vowels only)
    int32_t pitch[3];
    uint8_t pitchCount;
    uint8_t energy;
    uint8_t length;
};

inline constexpr uint8_t kLetterVowel = 0x01;
inline constexpr uint8_t kLetterConsonant = 0x02;
inline constexpr uint8_t kLetterStressed = 0x04;
inline constexpr uint8_t kLetterSoft = 0x08;
inline constexpr uint8_t kLetterVoiced = 0x10;   // Б Д Г В Ж З Й
inline constexpr uint8_t kLetterVoiceless = 0x20; // П Т К С Ф Ш Ч Щ Х Ц
inline constexpr uint8_t kLetterSonorant = 0x40;  // Н М Р Л
inline constexpr uint8_t kLetterLast = 0x80;
inline constexpr uint8_t kLetterAccented = 0x01; // flags2

struct AbzEntry {
    LetterRecord* par = nullptr; // room for the word's letters and marks plus one
    uint8_t count = 0;
    uint32_t marks = 0; // bits 0-3: '<' marks read; bits 4-7: '>' marks
};

// The phones of one letter of the word being output (RusPhonemes.h): up
// to five phone letters with, per phone, the flags kPhone* below, pitch
// targets, energy, duration and the two-character allophone code.
inline constexpr int kPhoneGroups = 40;
inline constexpr int kGroupPhones = 5;
struct PhoneGroup {
    char phones[kGroupPhones + 1];
    int32_t flags[kGroupPhones];
    int32_t pitch[kGroupPhones][3];
    uint8_t energy[kGroupPhones];
    int32_t duration[kGroupPhones];
    char code[kGroupPhones][2];
};
inline constexpr int32_t kPhoneSoft = 0x100;
inline constexpr int32_t kPhoneVowel = 0x400;  // takes the letter's pitch targets
inline constexpr int32_t kPhoneMerged = 0x800; // first phone of a merged cluster

struct RusCan {
    SykTask* task = nullptr;
    int32_t passThrough = 1;
    // Held non-text items: the block (null once it could not be had), the
    // count stored and the number already sent.
    SycItem* held = nullptr;
    int32_t heldCount = 0;
    int32_t heldNext = 0;
    char endPunct[kEndPunctSize] = {};
    char sentence[kSentenceSize] = {};
    int32_t length = 0;
    // The word table (index 0 to 80) and its parallel arrays.
    char (*words)[kWordTextSize] = nullptr;
    WordAnalysis* analyses = nullptr;
    char linkMark[kWordSlots] = {};
    char phraseMark[kWordSlots][4] = {};
    int32_t tune[kWordSlots] = {};
    uint8_t userMarks[kWordSlots][3] = {}; // ё letter, '<' vowel, '>' vowel
    int32_t wordCount = 0;
    int32_t current = 0;
    AbzEntry* abz = nullptr;
    int32_t abzCount = 0;
    // Word buffer and replay of the exec loop.
    char wordBuffer[kWordBufferSize] = {};
    bool sendNow = false;
    int32_t bufferWords = 0;
    int32_t replay = 0;
    SycItem saved;
    // The phones of the word being output, the letters of the next word
    // already taken by a rule across the boundary, the running pitch.
    PhoneGroup groups[kPhoneGroups] = {};
    int32_t groupCount = 0;
    uint8_t carry = 0;
    int32_t lastPitch = 0;
};

} // namespace rus
