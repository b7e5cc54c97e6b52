// German readings of the texts the main scanner's number rules and the
// abbreviation scanner match: clock times, durations, numeric dates, year
// ranges, dates with month names, telephone numbers, decimals, scientific
// notation, money, mixed strings and web addresses, and the word folder
// that writes a word in plain German letters (GerReadings.cpp).
//
// Same line rules as GerNumbers.h: each appends to a NUL-ended line of
// GER_LINE_SIZE bytes, never past it, and returns the words it appended.
// Texts are matches of the scanners: the readers take their digit groups
// by position and skip what they do not expect.
#pragma once

namespace ger {

int read_clock_time(char* line, const char* text);
int read_duration(char* line, const char* text);
// Day and month as ordinals (bare when neither flag is set), the year.
int read_numeric_date(char* line, const char* text, bool dative, bool bare);
int read_year_range(char* line, const char* text);
// A lower-cased date without commas and periods: "mo 3 mai 1999". The day
// is inflected by the flags (an article before it: "am dritten Mai", "der
// dritte Mai"), bare ("dritter Mai") when the date stands alone.
int read_month_date(char* line, const char* text, bool dative = false, bool bare = true);
int read_phone(char* line, const char* text);
int read_decimal(char* line, const char* text);
int read_scientific(char* line, const char* text);
int read_money(char* line, const char* text, char separator);
// "milli^onen " or "billi^onen " for a magnitude word in the lower-cased
// text, which is removed from it; null when there is none.
const char* magnitude_word(char* text);
// The currency's name (unit or sub-unit, singular or plural); "" for a
// code without one.
const char* currency_name(unsigned char code, bool subunit, bool plural);
int read_mixed(char* line, const char* text);
int fold_word(char* line, const char* text);
// A lower-cased web or e-mail address: its known leading part by its
// spoken form, the rest by read_mixed. `text` is changed.
int read_web(char* line, char* text);

} // namespace ger
