// The Italian module's phone code table: every code the prosody task ipri
// sends in its SYC_PHO items, "# " (the pause phone) first, with its
// phonetic class, voicing and base duration. The prosody takes its
// durations from here, and voices (the test voice among them) their phone
// lists, never from a list of their own.
#pragma once

#include <span>
#include <string_view>

namespace ita {

enum class ItaPhoneClass { Vowel, Liquid, Nasal, Plosive, Fricative, Silence };

struct ItaPhoneCode {
    const char* code; // two characters: a letter and a blank, or an affricate
    ItaPhoneClass cls;
    bool voiceless;
    int duration; // base duration in the phone item's unit
};

std::span<const ItaPhoneCode> ItaPhoneCodes();

// The entry of a code, or nullptr.
const ItaPhoneCode* FindItaPhoneCode(std::string_view code);

} // namespace ita
