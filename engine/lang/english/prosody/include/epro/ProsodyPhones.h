// The English prosody stages' two phone tables: the MRPA phone table (every
// label of the transcriptions with its voicing and phone class) and the
// unit-code table (allophone label -> unit code of the English sound base).
// Both are constant and sorted by label in byte order; the lookups halve
// them. Used by the sentence reading, the connected-speech and allophone
// passes, the durations, the pitch and the phone output.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

enum PhoneClass : int8_t {
    PHONE_NASAL = 0,
    PHONE_DIPHTHONG = 1,
    PHONE_GLIDE = 2,
    PHONE_LIQUID = 3,
    PHONE_VOWEL = 4,
    PHONE_FRICATIVE = 5,
    PHONE_SILENCE = 6,
    PHONE_STOP = 7,
    PHONE_FLAP = 8,
    PHONE_NO_CLASS = -1,
};

struct MrpaPhone {
    const char* label;
    int8_t voiced;
    int8_t cls;
};

struct UnitCode {
    const char* label;
    const char* code;
};

constexpr int MRPA_PHONE_COUNT = 51;
constexpr int UNIT_CODE_COUNT = 150;

std::span<const MrpaPhone> mrpa_phones();
std::span<const UnitCode> unit_codes();

// Row of a label, MRPA_PHONE_COUNT (one past the end) for an unknown or
// null label after the "not recognised" report.
int mrpa_row(const char* label);
// Quiet forms for callers that only test a kind.
int phone_class(const char* label);  // PHONE_NO_CLASS when unknown
bool phone_voiced(const char* label); // false when unknown
bool phone_is_vowel(const char* label);
bool phone_is_consonant(const char* label);
// The unit code of an allophone label; null after the report when missing.
const char* unit_code(const char* label);

} // namespace eng
