// German number words: the cardinal, group, ordinal and year readers the
// German scanners read numbers aloud with (GerNumbers.cpp).
//
// Every reader appends blank-separated Windows-1252 words to a NUL-ended
// expansion line of GER_LINE_SIZE bytes, never past its 1,023 characters
// (what does not fit is cut), and returns the number of words it appended.
// The words keep the marks the morphology task reads: a caret before the
// stressed vowel and an underscore at the joints of a compound number word
// ("zw^ei_und_zwanzig "). Digit texts are taken as given: characters that
// are not digits are skipped (periods are group separators).
#pragma once

#include <cstddef>

namespace ger {

inline constexpr size_t GER_LINE_SIZE = 1024;

// Appends text to the line, cut to fit; a leading blank is dropped when the
// line is empty or already ends in one.
void ger_append(char* line, const char* text);
// Words appended to `line` since it was `from` characters long.
int ger_words_since(const char* line, size_t from);

int read_cardinal(char* line, const char* digits);
// One group of 1 to 3 digits before the power word of index `power` (-1:
// a number on its own); returns 0 or 1.
int read_group(char* line, const char* digits, int length, int power);
int read_ordinal(char* line, const char* digits, bool dative, bool bare);
int read_year(char* line, const char* digits);

} // namespace ger
