// Polish cardinal and ordinal number words, inflected for case and gender,
// and the grammatical number class of a count. Called by the Polish
// pre-processing scanners and by the date, time and money readers
// (PolWords.h).
//
// Every routine appends lower-case ISO 8859-2 words, each followed by one
// blank, to `out`, a zero-terminated line of kPolLineSize bytes (never
// written past its end), and returns the number of words appended.
// Case: 0 nominative, 1 genitive, 2 dative, 3 accusative, 4 instrumental,
// 5 locative. Gender: 0 masculine animate, 1 masculine inanimate,
// 2 feminine, 3 neuter, 4 masculine personal.
#pragma once

#include <cstddef>

namespace pol {

constexpr size_t kPolLineSize = 1024;

int pol_cardinal(char* out, const char* digits, int gramCase, int gender);
int pol_ordinal(char* out, const char* digits, int plural, int gramCase, int gender);
// 0 for zero (or no digit), 1 for a lone 1, 2 when the last digit is 2-4
// and not after a 1, 3 otherwise. Leading zeros do not count.
int pol_plural_class(const char* digits);

// Appends within the line; returns false when the text was cut.
bool pol_append(char* out, const char* text);

} // namespace pol
