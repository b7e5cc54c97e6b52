// Syllabification and stress of a phone string made by the letter-to-sound
// rules, so that it has the lexicon's shape: syllables separated by ".",
// "*" (main) or "~" (secondary) after a stressed syllable's first full
// vowel. Called by rules_transcription; the phone tries must be built.
//
// Bounds: the syllabified text holds at most SYLL_TEXT_MAX characters and
// a consonant cluster at most SYLL_CLUSTER_MAX; what would pass them is cut
// (a token that does not fit is left out whole).
#pragma once

#include <string>
#include <string_view>

#include "exsc/PhoneTries.h"

namespace eng {

constexpr size_t SYLL_TEXT_MAX = 499;
constexpr size_t SYLL_CLUSTER_MAX = 99;

std::string syllabify(const PhoneTries& t, std::string_view phones);
// The syllabified text with stress marks; unchanged when it has no syllable.
std::string assign_stress(const PhoneTries& t, std::string_view text, const char* tag);

// The default rule's stress string of a weight string ('H', 'L', '@').
std::string default_stress_pattern(const std::string& weights);
bool is_heavy(const PhoneTries& t, std::string_view syllable);
bool is_light(const PhoneTries& t, std::string_view syllable);

} // namespace eng
