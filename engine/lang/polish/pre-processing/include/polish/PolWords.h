// Polish words for the special tokens of the pre-processing scanners:
// money, clock times and durations, dates, years, decimal and exponent
// numbers, telephone numbers, and spelling (letters, symbols, operators,
// web addresses). Called by the rule actions of the Polish main and
// abbreviation scanners.
//
// Like PolNumbers.h every routine appends ISO 8859-2 words, each followed
// by a blank, to `out` (a line of kPolLineSize bytes, never written past)
// and returns the number of words appended. Scratch arguments are lines of
// kPolLineSize bytes that the routine may overwrite.
// Previous categories (of the token before): 0 none, 1 word or title,
// 4 date or month; the previous token is that token's text.
#pragma once

#include "polish/PolNumbers.h"

namespace pol {

// The name tables (each name ends with a blank; some are several words).
extern const char* const kPolLetterNames[68];
extern const char* const kPolSymbolNames[77];
extern const char* const kPolOperatorNames[11];
extern const char* const kPolDigitWords[10];
// The letters in table order: upper case (68) and lower case (67, no ß);
// the symbol characters (77); the operator characters (11).
extern const char* const kPolUpperLetters; // 68 bytes
extern const char* const kPolLowerLetters; // 67 bytes
extern const char* const kPolSymbols;      // 77 bytes
extern const char* const kPolOperators;    // 11 bytes
extern const char* const kPolConsonants;
// Position of c in one of the sets above, or -1 (NUL is in none).
int pol_index(const char* set, unsigned char c);
extern const char* const kPolWeekdays[8];       // "" ends the list
extern const char* const kPolMonthsNom[13];     // "" ends the list
extern const char* const kPolMonthsGen[13];     // "" ends the list
extern const char* const kPolOrdinalHourWords[7];
extern const char* const kPolGenitiveYearWords[9];

int pol_money(char* out, char* scratch1, char* scratch2, const char* token);
int pol_noun_form(char* out, int many, int notOne, const char* singular, const char* nomPlural,
                  const char* genSingular, const char* genPlural);
int pol_hours(char* out, char* scratch, const char* token, int prevCategory,
              const char* prevToken);
int pol_month_date(char* out, char* scratch, const char* token, int prevCategory,
                   const char* prevToken);
int pol_numeric_date(char* out, char* scratch, const char* token, const char* dateFormat,
                     int prevCategory, const char* prevToken);
int pol_year_after_date(char* out, char* scratch, const char* token, int position);
int pol_year(char* out, char* scratch, const char* token, int prevCategory,
             const char* prevToken);
int pol_decimal(char* out, char* scratch, const char* token);
int pol_scientific(char* out, char* scratch1, char* scratch2, const char* token);
int pol_phone_number(char* out, char* scratch, const char* token);

int pol_spell_letters(char* out, const char* text);
int pol_spell_symbols(char* out, const char* text);
int pol_spell_mixed(char* out, const char* text);
int pol_punct_name(char* out, unsigned char c);
int pol_math_name(char* out, unsigned char c);
int pol_web_address(char* out, const char* text);
int pol_must_spell(char* scratch, const char* token);
int pol_all_consonants(const char* text);
void pol_lower_case(char* text);
int pol_append_word(char* out, const char* text);

// Words of a text (blank, tab, CR or LF separated).
int pol_count_words(const char* text);

} // namespace pol
