// The fixed vocabulary of the Russian pre-processing scanner: the letter
// strings and their spoken names, the symbol and operator names, the
// spoken web prefixes, the consonant set and the one-letter words. All
// texts are Windows-1251 (the scanner's code page); every spoken name ends
// with one blank. Read by the scanner's expansion routines (RusExpand.cpp)
// and by the tests that count the tables.
#pragma once

#include "ucstext/TextNormalize.h"

namespace rus {

inline constexpr int kRusLetterCount = 71;
inline constexpr int kRusSymbolCount = 71;
inline constexpr int kRusOperatorCount = 10;

// A letter's name is kRusLetterNames at its position in either string.
extern const char kRusCapitals[];
extern const char kRusSmalls[];
extern const char* const kRusLetterNames[kRusLetterCount];
extern const char kRusSymbols[];
extern const char* const kRusSymbolNames[kRusSymbolCount];
extern const char kRusOperators[];
extern const char* const kRusOperatorNames[kRusOperatorCount];
// In the order of the frame's prefix list (ucstext::kUrlPrefixes).
extern const char* const kRusWebPrefixNames[ucstext::kPrefixCount];
extern const char* const kRusDigitNames[10]; // "0 " to "9 "
extern const char kRusConsonants[];
extern const char* const kRusOneLetterWords[]; // ended by ""
extern const char* const kRusRomanList[];      // ended by ""

} // namespace rus
