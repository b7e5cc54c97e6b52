// Spanish spoken forms of clock times, durations, dates, year spans,
// decimals, scientific numbers, money, telephone numbers and web
// addresses, and the spoken-form tables of letters, symbols, figures,
// months and web prefixes. Called from the rule actions of the spps main
// and abbreviation scanners. Same line conventions as SpaNumbers.h: each
// routine appends to a line of SPA_LINE_SIZE bytes and returns the words
// appended; `work` buffers hold SPA_LINE_SIZE bytes.
#pragma once

#include "spanish/SpaNumbers.h"

namespace spa {

extern const char* const SpaFigureNames[10];
extern const char* const SpaMonthNames[12];
extern const char* const SpaLetterNames[61];
extern const char* const SpaSymbolNames[103];
extern const char* const SpaMathNames[14];
extern const char* const SpaWebPrefixes[19];

int SpaFoldWord(char* out, const char* word);
int SpaClockTime(char* out, char* work, const char* text);
int SpaDuration(char* out, char* work, const char* text);
int SpaDate(char* out, char* work, const char* text);
int SpaYearSpan(char* out, char* work, const char* text);
int SpaDecimal(char* out, char* work, const char* number, int form, bool withDe);
int SpaScientific(char* out, char* work, char* mantissa, const char* text);
int SpaMoney(char* out, char* work, const char* text, char decimal);
int SpaCurrencyName(char* out, int code, bool plural, bool subUnit);
int SpaWebAddress(char* out, const char* text, const char* const* letters,
                  const char* const* symbols, const char* const* digits);
int SpaTelephone(char* out, char* work, const char* text);

// 1 when the text names a large number (milliones ... billion), after
// writing that word and a blank into `word`; else 0.
int SpaLargeNumberWord(char* word, const char* lowered);

} // namespace spa
