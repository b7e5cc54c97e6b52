// Italian words for numbers, ordinals, clock times, durations, dates, year
// spans, decimals, exponent numbers, sums of money, telephone numbers and
// web addresses, written as expansion texts for put_hlp_words. Called from
// the rule actions of the Italian main and abbreviation scanners.
//
// Every routine appends to `out`, a line of ucstext::TEXT_LINE_SIZE bytes,
// never past its end, and returns the tokens it appended: blank-separated
// tokens except tag tokens in braces ("{FW}"); "( ", ") " and "(FW " count.
// Numbers are plain ASCII digits; "." inside a number is a group separator,
// "," the decimal separator. Texts are Windows-1252.
#pragma once

#include <cstddef>

namespace ita {

constexpr size_t kLineSize = 1024;
constexpr size_t kNumberMax = 39; // longest number text read; longer ones are cut

// Article types: how a final "uno" agrees with the word after the number.
enum ArticleType { kUna = 0, kUno = 1, kUnApostrophe = 2, kUn = 3, kUnoFunction = 4 };

int CountTokens(const char* text);
int cardinal_words(char* out, const char* digits, bool ordinal);
int cardinal_phrase(char* out, const char* digits, int articleType, bool addDe);
int ordinal_phrase(char* out, const char* digits, bool masculine, bool plural);
int article_type(char* work, const char* word);
int hour_phrase(char* out, char* work, const char* text);
int duration_phrase(char* out, char* work, const char* text);
int date_phrase(char* out, char* work, const char* text);
int year_span_phrase(char* out, char* work, const char* text);
int telephone_phrase(char* out, char* work, const char* text);
int decimal_phrase(char* out, char* work, const char* text, int articleType, bool addDe);
int exponent_phrase(char* out, char* work1, char* work2, const char* text);
int money_phrase(char* out, char* work, const char* text, char decimal);
int web_phrase(char* out, const char* text, const char* const* letters, const char* const* symbols,
               const char* const* digits);
int currency_word(char* out, unsigned char code, bool plural, bool cents);
int italianize_letters(char* out, const char* word);
int large_number_word(char* wordOut, char* text); // wordOut: 11 bytes

// Appends text within the line; returns false when it was cut.
bool Append(char* out, const char* text);

} // namespace ita
