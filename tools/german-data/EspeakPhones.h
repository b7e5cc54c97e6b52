// espeak-ng's German phonemes (voice "de", the mnemonic names that
// espeak_TextToPhonemes gives, one token per phoneme with its stress mark
// in front) turned into the German prosody's codes as the morphology's
// lexicons write them: every code followed by a quote, "^" before the
// vowel of a main stress and "," before that of a secondary one.
// Called by german-data for every word of the list and by its tests.
// The reading of the codes is the prosody's own: a capital vowel is lax
// (short), a lower-case one tense (long); an H form (Hi ... HA, and the
// lower-case diphthongs ai au oy) is a vowel after a glottal onset, which
// espeak-ng writes "_!" (or "_|" inside a word); AR is the r after a vowel
// that espeak-ng writes "r" and R. the syllabic "-er" it writes "3".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace germanwords {

// Splits espeak-ng's output (phonemes separated by blanks) into tokens.
std::vector<std::string> PhonemeTokens(std::string_view espeak);

// The lexicon form of a word's phonemes; false (and `out` undefined) when
// a phoneme has no code (a foreign phoneme, a language switch).
bool MapEspeakPhones(const std::vector<std::string>& tokens, std::string& out);

// Whether a code (without its quote) is one of the vowels the map writes.
bool IsVowelCode(std::string_view code);

// The codes of a lexicon form in order, without stress marks.
std::vector<std::string> CodesOf(std::string_view form);

} // namespace germanwords
