// The Brazilian phone inventory and phone records: the phoneme description
// file (one line per phoneme: code, class word, voicing word, attribute,
// base duration in ms) parsed into PhoneEntry rows, and the operations by
// which the prosody scales durations and sets pitch points of the phone
// copies of a sentence. Used by the prosody run and its pitch models.
//
// Invariant of a phone record: parts.size() == n and points.size() == n + 1
// once pitch points are set (n == 0 and no points before).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int BRZ_PHONE_VOWEL = 0;
constexpr int BRZ_PHONE_LIQUID = 1;
constexpr int BRZ_PHONE_NASAL = 2;
constexpr int BRZ_PHONE_PLOSIVE = 3;
constexpr int BRZ_PHONE_FRICATIVE = 4;
constexpr int BRZ_PHONE_SILENCE = 5;
constexpr int BRZ_PHONE_LINE_MAX = 199;

struct PhoneTiming {
    int32_t duration = 0;        // total, ms
    std::vector<int32_t> parts;  // part durations
    std::vector<int32_t> points; // pitch at each part's start and at the end
};

struct PhoneEntry {
    std::string code;
    int32_t cls = 0;
    int32_t voiceless = 0;
    int32_t attribute = 0;
    float factor = 1.0f; // accumulated duration factor
    PhoneTiming timing;
};

using PhoneInventory = std::vector<PhoneEntry>;

// Clears the list and fills it from the text; 1, or 0 at the first line
// whose fields are not a listed class word, voicing word and two integers
// (the entries before it are kept).
int ParsePhonemeDescription(PhoneInventory& list, std::string_view text);
void FreePhonemeDescription(PhoneInventory& list);
// Position of the entry of that code (a leading "'" ignored); the last
// position when none matches. The list must not be empty.
size_t FindPhonemeEntry(const PhoneInventory& list, std::string_view code);
const PhoneEntry& PhonemeByName(const PhoneInventory& list, std::string_view code);
const std::string& PhonemeNameAt(const PhoneInventory& list, size_t position);

void ScalePhoneDuration(PhoneEntry& phone, float factor);
void SetPhoneDuration(PhoneEntry& phone, float duration);
void ClampPhoneFactor(PhoneEntry& phone, float vowelLow, float vowelHigh, float otherLow,
                      float otherHigh);
inline int32_t PhoneDuration(const PhoneEntry& phone) {
    return phone.timing.duration;
}
// n parts of the given fractions of the duration, n + 1 pitch values.
void SetPitchPoints(PhoneEntry& phone, int n, const float* fractions, const int32_t* values);
