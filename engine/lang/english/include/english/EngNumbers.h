// The spoken readings of the English pre-processing task etkz: number words
// (cardinal, ordinal, plural, pairs, figure by figure, decimals, reals) and
// the readings of clock times, durations, telephone numbers, money, roads,
// dates, year ranges, web addresses and street names, plus the English name
// tables of the scanners. Called from the rule actions of the three English
// scanners on the synthesis thread; pure functions of their arguments.
//
// Every routine appends blank-separated tokens (each followed by one blank,
// except "o'", which joins the next word) to `out` and returns the number of
// tokens appended. "( " and ") " are bracket tokens grouping one part. Texts
// are Windows-1252 bytes.
#pragma once

#include <string>

namespace eng {

// Flags of number_words.
constexpr int kNumOrdinal = 1;
constexpr int kNumPlural = 2;
constexpr int kNumHundreds = 4; // four figures in hundreds (nineteen hundred)
constexpr int kNumOh = 8;       // a final zero reads "o'"
constexpr int kNumPairs = 0x10; // no "hundred", as in years

constexpr int kAmerican = 850; // voice variant of American English

int number_words(std::string& out, const char* figures, int count, int flags);
int figure_words(std::string& out, const char* figures, int count, int flags, bool oh);
int cardinal_words(std::string& out, const char* figures);
int ordinal_words(std::string& out, const char* figures);
int decade_words(std::string& out, const char* figures);
int real_words(std::string& out, const char* figures);
int decimal_words(std::string& out, const char* figures);

int clock_words(std::string& out, const char* time, int variant);
int duration_words(std::string& out, const char* time);
int phone_words(std::string& out, const char* number);
int money_words(std::string& out, const char* amount);
int road_words(std::string& out, const char* text, char kind);
int date_words_british(std::string& out, const char* text, const char* format);
int date_words_american(std::string& out, const char* text, const char* format);
int word_date_words(std::string& out, const char* text);
// A day before its month's name, and a year after (1 April 2026): "the
// first of April twenty twenty-six".
int day_first_date_words(std::string& out, const char* text);
int year_range_words(std::string& out, const char* range);
int web_words(std::string& out, const char* address);
int context_abbrev_words(std::string& out, const char* text, int furtherWords);
int foreign_word(std::string& out, const char* word);
// Spells the letters of the text by their English names.
int spell_letters(std::string& out, const char* text);
// Spells any characters: letters, symbols and figures by name.
int spell_mixed(std::string& out, const char* text);
// The name of one symbol ("" when it has none), and of a math sign.
const char* symbol_name(unsigned char c);
const char* math_name(unsigned char c);

// Tokens of a text (blank-separated).
int count_tokens(const std::string& text);

// Name tables in the kernel's orders (symbols, letters, web prefixes).
extern const char* const kEngLetterNames[];  // 61
extern const char* const kEngPrefixNames[];  // 19
extern const char* const kEngDigitNames[];   // 10

} // namespace eng
