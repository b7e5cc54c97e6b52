// The expansion routines of the Russian pre-processing scanner: each
// appends spoken words to an expansion line and returns the number of words
// it appended; and the word tests the scanner's word rule asks. Texts are
// Windows-1251. Lines are kRusLineSize bytes; every append is cut at the
// line's end, never past it. Called from the rule actions of rus_main.l
// and by the tests.
#pragma once

#include <cstddef>

namespace rus {

inline constexpr size_t kRusLineSize = 1024;

// The digits of the text (others skipped) and a blank; 1 when a digit was
// appended.
int AppendDigits(char* line, const char* text);
// The text with Ю and Я made small, then a blank; 1.
int AppendWord(char* line, const char* text);
// Integer digits, "и", then the fraction: one or two digits with "десятых"
// or "сотых", more digits one by one.
int ReadDecimal(char* line, const char* number);
// A number with an exponent: mantissa, "умноженное на 10 степень", sign
// and exponent digits.
int ReadExponent(char* line, const char* number);
// Small Latin letters of the word as Cyrillic letters, then a blank; other
// characters dropped.
int Transliterate(char* line, const char* word);
// The names of the letters of the text (either letter string).
int SpellLetters(char* line, const char* text);
int AppendSymbolName(char* line, unsigned char c);
int AppendOperatorName(char* line, unsigned char c);
// Digits as digits, symbols and letters by name.
int SpellMixedRun(char* line, const char* text);
// The symbol names of the characters of a run.
int SpellWebRun(char* line, const char* text);
// A web address after its spoken prefix: letter, digit, symbol and
// percent runs.
int SpellWeb(char* line, const char* text);

// A-Z and А-Я made small, and the other Cyrillic capitals of 1251.
void LowerCaseRus(char* text);
bool IsConsonantWord(const char* text);
bool MustSpell(const char* text);
bool IsOneLetterWord(const char* text);

} // namespace rus
