// The Polish prosody model: turns the phone string of one sentence (one-byte
// phones with stress marks, syllable marks "=", word separators "|", the
// words' function-word marks and punctuation) into phone records with a
// duration and a start and end pitch. Four stages: phrasing (chunks of
// function and content words, an accent on each chunk's first content
// word), records, durations, and pitch from intonation codes. Used by the
// prosody task pprp; pure functions over caller-owned arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "polish/PolPhonemes.h"

namespace pol {

struct PrpPhoneRow {
    unsigned char phone;
    uint8_t voiced, nasal, plosive, spare, duration;
};

constexpr int kPrpPhoneRows = 38;
constexpr int kPrpRecordMax = 3071;
constexpr int kPrpMarkedSize = 3072;
constexpr int kPrpPhraseSize = 1024;

// The phone table: 38 rows and two empty ones; row 38 answers every byte
// that is not in it.
struct PrpPhoneTable {
    PrpPhoneRow rows[kPrpPhoneRows + 2];
};

// One record per character of the marked string.
struct PrpRecord {
    unsigned char symbol;
    uint8_t duration;
    uint8_t startPitch;
    uint8_t endPitch;
    uint8_t code;  // intonation code
    uint8_t flags; // bits 0-1 stress position, bit 2 function-word zone, bit 3 question-word zone
    uint32_t counter1;
    uint32_t counter2;
    int32_t wordEnd; // 0 inside a word, 1 end of a word cell's records, 2 punctuation
};

// The phone table as the program holds it (a tab-separated text).
extern const char kPrpPhoneTableText[];
// Codes of the phones by table row; the pause "# " is row 37.
extern const char* const kPrpOutputCodes[kPrpPhoneRows];

// Parses the table text (header line skipped, 38 rows). Returns the rows read.
int prp_read_phone_table(PrpPhoneTable* table, const char* text);
// The row of a phone byte (38, the empty row, when it has none).
int prp_phone_row(const PrpPhoneTable& table, unsigned char phone);
// Punctuation class: 1 ":", 2 "," "-", 3 ";" "." "!" "?" ">", 0 others.
int prp_punct_class(unsigned char c);

// Phrasing: writes the marked string of `count` phones into `out`
// (kPrpMarkedSize bytes, cleared first) and returns its length.
int prp_phrase_marks(unsigned char* out, const unsigned char* phones, int count,
                     const PolClasses& classes);
// Records of the marked string; at most `capacity` (and kPrpRecordMax).
int prp_marks_to_records(PrpRecord* records, int capacity, const unsigned char* marked,
                         int length, const PolClasses& classes);
// Comma insertion, intonation codes, durations and pitch; returns the count.
int prp_durations_pitch(PrpRecord* records, int count, const PrpPhoneTable& table);
// The 12-byte SYC_PHO payload of a record.
void prp_phone_payload(const PrpRecord& r, const PrpPhoneTable& table, uint8_t out[12]);

} // namespace pol
