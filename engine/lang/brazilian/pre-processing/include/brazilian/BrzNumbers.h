// Brazilian number words and spoken names: the routines by which the
// Brazilian scanners turn numbers, amounts, times, dates, telephone numbers,
// web addresses, letters and symbols into Portuguese words, and the word
// tables behind them. Called from the rule actions of the main, units and
// abbreviations scanners (bppb).
//
// Every routine appends to the caller's line (a NUL-terminated buffer of
// `size` bytes), ends each word with one blank, never writes past the buffer
// (a word that does not fit is left out whole), and returns the number of
// words it appended. Texts are Windows-1252.
#pragma once

#include <cstddef>

namespace brz {

inline constexpr size_t BRZ_LINE_SIZE = 2000; // lines of the scanners, NUL included

// Name tables (each name with its trailing blank), in the positions of the
// text helpers' character sets (ucstext::kCapitalAlphabet, kSymbols).
extern const char* const kLetterNames[61];
extern const char* const kSymbolNames[103];
extern const char* const kMathNames[14];   // ucstext::kMathSymbols
extern const char* const kDigitNames[10];  // "zero " ... "nove "
extern const char* const kPrefixNames[19]; // ucstext::kUrlPrefixes
extern const char* const kMonthNames[12];  // no blank

// The digits of a number, zero-padded to groups of three (at most 16
// significant digits kept); "" for zero.
void PadDigits(char* out, size_t size, const char* text);

int SayCardinal(char* line, size_t size, const char* digits, bool feminine, bool beforeNoun);
int SayOrdinal(char* line, size_t size, const char* digits, bool feminine);
// 1 when the noun is feminine by its ending.
int GuessFeminine(const char* word);
// The gender of a noun its ending does not tell (1 feminine, 0 masculine),
// -1 for the others (BrzNounGender.cpp).
int KnownNounGender(const char* word);
int SayDecimal(char* line, size_t size, const char* number, bool feminine, bool beforeNoun);
int SayClockTime(char* line, size_t size, const char* text);
int SayDuration(char* line, size_t size, const char* text);
int SayNumericDate(char* line, size_t size, const char* text);
// form 0: weekday, day, month, year; 1: day, month, year; 2: month, year.
int SayWordDate(char* line, size_t size, const char* text, int form);
int SayYearPair(char* line, size_t size, const char* text);
int SayMoney(char* line, size_t size, const char* text);
int SayScientific(char* line, size_t size, const char* text);
int SayPhoneNumber(char* line, size_t size, const char* text);
int SayWebAddress(char* line, size_t size, const char* text);
int FoldWordLetters(char* line, size_t size, const char* word);

// Spelling with the tables above (letters, digits and symbols).
int SpellText(char* line, size_t size, const char* text);
int SpellLettersOf(char* line, size_t size, const char* text);
int SayDigitsOneByOne(char* line, size_t size, const char* text);

// Appends one word (or several separated by blanks) and a blank; returns
// the words appended, 0 when it does not fit.
int AppendWords(char* line, size_t size, const char* words);

} // namespace brz
