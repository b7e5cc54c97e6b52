// French readings of the tokens the French scanners find: numbers, times,
// durations, dates, money, fractions, ratios, scientific notation and web
// addresses. Numbers mostly stay digit strings (the analysis task reads
// them as words); these routines supply the words around them.
//
// Every routine appends blank-ended Windows-1252 words to a NUL-ended line
// of FRA_LINE_SIZE bytes, never writing past it (what would overflow is
// cut), and returns the number of words it appended (a word joined to the
// previous one by a hyphen does not count). Scratch and work buffers are
// the caller's, FRA_LINE_SIZE bytes each.
#pragma once

#include <cstddef>

namespace fra {

inline constexpr size_t FRA_LINE_SIZE = 4096; // a 2,048-character token and its reading

// Appends text to the line, cut to fit.
void FraAppend(char* line, const char* text);

int num_add_digits(char* line, const char* text, bool with_de);
int num_add_ordinal(char* line, const char* text);
int word_add_folded(char* line, const char* text);
int num_add_number(char* line, char* scratch, const char* text);
int hour_words(char* line, char* scratch, const char* text);
int duration_words(char* line, char* scratch, const char* text);
int date_words(char* line, const char* text, const char* order);
int year_pair_words(char* line, char* scratch, const char* text);
int digit_groups_words(char* line, char* scratch, const char* text);
int real_e_words(char* line, char* scratch, char* work, const char* text);
int money_words(char* line, char* work, const char* text, char separator);
int currency_words(char* line, int code, bool plural, bool subunit);
// The large-number word of the text ("millions " ...) into out (FRA_LINE_SIZE
// bytes), every occurrence removed from the text; 0 when there is none.
int big_number_name(char* out, char* text);
int web_words(char* line, const char* text, const char* const* letter_names,
              const char* const* symbol_names, const char* const* number_words);
int fraction_words(char* line, char* scratch, const char* text);
int division_words(const char* word, char* line, char* scratch, const char* text);

} // namespace fra
