// ARPAbet pronunciations of the pronouncing dictionary turned into the
// lexicon's MRPA form: syllables cut by the transcriber's own syllabifier,
// "*" (stress 1) or "~" (stress 2) before the stressed vowel, as in
// "k * a t" or "h @ . l * ou". The dictionary's phones carry no stress:
// the stresses of its vowels come separately (from a stressed edition of
// the same dictionary), else the transcriber's stress rules place them.
// Called by the lexicon converter and its tests; needs the phone tries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exsc/PhoneTries.h"

namespace endata {

// The MRPA phone of an ARPAbet phone without its digit ("AH" with
// unstressed true gives "@"), or null for one not in the set.
const char* mrpa_of(std::string_view arpabet, bool unstressed);

// The lexicon form of a dictionary pronunciation ("HH AH L OW") with the
// stress of each vowel (0, 1, 2; empty or of another count: by rule, with
// AH as schwa unless it is the word's only vowel); an empty text when a
// phone is not ARPAbet.
std::string lexicon_pron(const eng::PhoneTries& tries, std::string_view arpabet,
                         const std::vector<int>& stresses, const char* tag);

// MRPA phones ("h @ l ou") cut into syllables, each vowel's mark ("*",
// "~" or null, in vowel order) put before it: "h @ . l * ou".
std::string marked_syllables(const eng::PhoneTries& tries, const std::string& phones,
                             const std::vector<const char*>& marks);

// Whether an ARPAbet phone (no digit) is a vowel.
bool arpabet_vowel(std::string_view arpabet);

} // namespace endata
