// Main and secondary stress of words festival's CMU edition stresses more
// than once: that edition writes every stressed syllable as stress 1
// ("application" 1 0 1 0, "yesterday" 1 0 1), so which one is the main
// stress is taken from espeak-ng's transcription of the word, whose marks
// tell the main stress (') from the secondary one (,). The other stressed
// syllables become secondary (2), written "~" in the lexicon. Called by
// english-data over the dictionary; pure functions, testable on texts.
#pragma once

#include <string>
#include <vector>

namespace endata {

// The syllable (from 0) of the main stress among the syllables stressed
// in `stresses`, read from espeak-ng's mnemonic phonemes of the word
// ("j_'E_s_t_3_d_,eI", phonemes joined by "_"): by the vowel carrying "'"
// when both count as many vowels, else by the order of the marks when
// both mark as many syllables; -1 when neither fits or when the main
// stress falls on a syllable `stresses` leaves unstressed.
int main_stress_syllable(const std::string& espeak, const std::vector<int>& stresses);

// `stresses` with every stress 1 but the one of syllable `main` made 2;
// unchanged when `main` is no stressed syllable. With `main` -1 the first
// stressed syllable stays the main one (the commoner case in English).
std::vector<int> with_secondary_stress(std::vector<int> stresses, int main);

// Whether more than one syllable has stress 1.
bool stressed_more_than_once(const std::vector<int>& stresses);

} // namespace endata
