// German readings of clock times, durations, dates, year ranges,
// telephone numbers, decimals, scientific notation, money, folded words,
// mixed strings and web addresses, as tables of text and words.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "german/GerNumbers.h"
#include "german/GerReadings.h"
#include "ucstext/TextNormalize.h"

namespace {

using namespace ger;

// One parameterised test drives readers with different signatures. Each row carries a callable of
// the form int(line, text), and the lambdas below adapt a reader to it by fixing its extra
// arguments. The test hands over an empty line, then compares the text written and the word count
// returned. A new kind of reading therefore needs a lambda and some rows, but no new test body.
// Magnitude words and currency names return strings instead of filling a line, so they are checked
// apart at the end.
struct Case {
    const char* name;
    std::function<int(char*, const char*)> read;
    const char* text;
    const char* words;
};

// A std::function has no readable form, so a failure shows the name and the text; name serves no
// other purpose.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " " << c.text;
}

class Reading : public ::testing::TestWithParam<Case> {};

TEST_P(Reading, GivesTheWords) {
    const Case& c = GetParam();
    char line[GER_LINE_SIZE] = "";
    const int n = c.read(line, c.text);
    EXPECT_EQ(std::string(line), c.words);
    EXPECT_EQ(n, ucstext::CountWords(c.words));
}

const auto kClock = [](char* l, const char* t) { return read_clock_time(l, t); };
const auto kDuration = [](char* l, const char* t) { return read_duration(l, t); };
// With the third argument false, day and month end in -ter; with true, as in kDativeDate, they end
// in -ten.
const auto kDate = [](char* l, const char* t) { return read_numeric_date(l, t, false, false); };
const auto kDativeDate = [](char* l, const char* t) { return read_numeric_date(l, t, true, false); };
const auto kYears = [](char* l, const char* t) { return read_year_range(l, t); };
const auto kMonthDate = [](char* l, const char* t) { return read_month_date(l, t); };
const auto kPhone = [](char* l, const char* t) { return read_phone(l, t); };
const auto kDecimal = [](char* l, const char* t) { return read_decimal(l, t); };
const auto kScientific = [](char* l, const char* t) { return read_scientific(l, t); };
// The comma is passed as the decimal sign, so "12,5 DM" splits into 12 and 5.
const auto kMoney = [](char* l, const char* t) { return read_money(l, t, ','); };
const auto kFold = [](char* l, const char* t) { return fold_word(l, t); };
const auto kMixed = [](char* l, const char* t) { return read_mixed(l, t); };
// The reader is given a writable buffer, which a string literal is not; the copy lives until the
// call has returned.
const auto kWeb = [](char* l, const char* t) {
    std::string copy(t);
    return read_web(l, copy.data());
};

// A clock time drops minutes of zero and speaks "Uhr" once, even when the text has it too.
// Durations take the first field as hours: 25:30 is hours and minutes, and 0:05 leaves out the
// zero hours but speaks the zero of 05. Fields that are zero are left out, "und" stands before the
// last of several, and 0:00:00 has a reading of its own.
INSTANTIATE_TEST_SUITE_P(
    Times, Reading,
    ::testing::Values(Case{"clock", kClock, "12:30", "zw^\xF6lf Uhr dr^ei\xDFig "},
                      Case{"clock", kClock, "00:05", "null Uhr f^\xFCnf "},
                      Case{"clock", kClock, "9:00", "n^eun Uhr "},
                      Case{"clock", kClock, "14h05 Uhr", "v^ier_zehn Uhr f^\xFCnf "},
                      Case{"duration", kDuration, "0:05", "n^ull f^\xFCnf Minuten "},
                      Case{"duration", kDuration, "1:00:00", "^eins Stunden "},
                      Case{"duration", kDuration, "0:00:00", "Null Uhr "},
                      Case{"duration", kDuration, "1:30:00", "^eins Stunden und dr^ei\xDFig Minuten "},
                      Case{"duration", kDuration, "25:30",
                           "f^\xFCnf_und_zwanzig Stunden und dr^ei\xDFig Minuten "},
                      Case{"duration", kDuration, "2:05:10",
                           "zw^ei Stunden n^ull f^\xFCnf Minuten und z^ehn Sekunden "}));

// A year of four digits in a date follows the year reader, so 1999 is read in hundreds, while 99
// is a plain number. Periods and slashes both separate the fields, and the year may be missing. In
// a range each year is read by its own rule: 1999 in hundreds, 2001 as a cardinal. Month dates
// accept a short weekday in front, and day and month with no blank between them.
INSTANTIATE_TEST_SUITE_P(
    Dates, Reading,
    ::testing::Values(
        Case{"date", kDate, "3.5.1999",
             "dr^itter f^\xFCnfter n^eun_zehn hundert n^eun_und_neunzig "},
        Case{"date", kDativeDate, "03.05", "dr^itten f^\xFCnften "},
        Case{"date", kDate, "24/12/99", "v^ierundzwanzigster zw^\xF6lfter n^eun_und_neunzig "},
        Case{"years", kYears, "1999-2001",
             "n^eun_zehn hundert n^eun_und_neunzig zwei_t^ausend ^eins "},
        Case{"month", kMonthDate, "mo 3 mai 1999",
             "Montag dr^itter Mai n^eun_zehn hundert n^eun_und_neunzig "},
        Case{"month", kMonthDate, "3mai", "dr^itter Mai "},
        Case{"month", kMonthDate, "1 m\xE4rz 2000", "^erster M\xE4rz zwei_t^ausend "},
        Case{"date", kDate, "15.02.2024", "f^\xFCnfzehnter zw^eiter zwei_t^ausend v^ier_und_zwanzig "},
        Case{"month", kMonthDate, "12 dezember", "zw^\xF6lfter Dezember "}));

// Telephone digits are read singly, zeros included, but the short "12" is read as one number.
// Decimals are split in the same way: the fraction of 3,141 is read digit by digit, whereas the 75
// of 3,75E-3 is read as one number. A plus in the exponent is not spoken, a minus is.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Reading,
    ::testing::Values(
        Case{"phone", kPhone, "089 5678", "n^ull ^acht n^eun f^\xFCnf s^echs s^ieben ^acht "},
        Case{"phone", kPhone, "12", "zw^\xF6lf "},
        Case{"phone", kPhone, "00 05", "n^ull n^ull n^ull f^\xFCnf "},
        Case{"decimal", kDecimal, "12,5", "zw^\xF6lf komma f^\xFCnf "},
        Case{"decimal", kDecimal, "3,141", "dr^ei komma ^eins v^ier ^eins "},
        Case{"scientific", kScientific, "3,75E-3",
             "dr^ei komma f^\xFCnf_und_siebzig mal z^ehn hoch minus dr^ei "},
        Case{"scientific", kScientific, "-2e+5", "minus zw^ei mal z^ehn hoch f^\xFCnf "}));

// One decimal counts as tens, so 12,5 gives fifty Pfennige, and two are taken as they stand, so
// 1,01 gives one Pfennig in the singular. Three decimals do not fit the small unit, and 1,234 is
// read with "komma" before the currency. A main amount of zero or none is left out, as in 0,05 and
// ",50". A sign in front of the number is still spoken after it.
INSTANTIATE_TEST_SUITE_P(
    Money, Reading,
    ::testing::Values(
        Case{"money", kMoney, "12,5 DM", "zw^\xF6lf Mark und f^\xFCnfzig Pfennige "},
        Case{"money", kMoney, "1,01 DM", "^eins Mark und ^eins Pfennig "},
        Case{"money", kMoney, "1 DM", "^eins Mark "},
        Case{"money", kMoney, "5 Pf", "f^\xFCnf Pfennige "},
        Case{"money", kMoney, "\xA3 3", "dr^ei Pfund "},
        Case{"money", kMoney, "0,05 DM", "f^\xFCnf Pfennige "},
        Case{"money", kMoney, ",50 \x80", "f^\xFCnfzig s\xE4nnt "},
        Case{"money", kMoney, "1,234 DM", "^eins komma zw^ei dr^ei v^ier Mark "},
        Case{"money", kMoney, "1,5 Mio $", "^eins Dollar und f^\xFCnfzig s\xE4nnt "},
        Case{"money", kMoney, "US$ 2 million", "zw^ei milli^onen Dollar "},
        Case{"money", kMoney, "R$ 1", "^eins R\xE9-al "},
        Case{"money", kMoney, "3,10 FF", "dr^ei Franc und z^ehn centimes "}));

// Folding keeps a capital first letter and lowers the rest, turns a hyphen into a blank, and
// writes out ligatures: \xC6 becomes \xE4 and e. \xE9 is kept, but \xEF becomes a plain i. Mixed
// strings switch between words, letters and numbers: 123 after abc is one number, yet the 20 of
// a%20b is read as two digits. In the web address "abc" is a word, while "www" and the ending "de"
// are spelled.
INSTANTIATE_TEST_SUITE_P(
    Words, Reading,
    ::testing::Values(Case{"fold", kFold, "Haus", "Haus "}, Case{"fold", kFold, "GROSS", "Gross "},
                      Case{"fold", kFold, "\xC6rger", "\xE4" "erger "},
                      Case{"fold", kFold, "e-mail", "e mail "},
                      Case{"fold", kFold, "Caf\xE9", "Caf\xE9 "},
                      Case{"fold", kFold, "\x8C" "uvre", "\xF6" "euvre "},
                      Case{"fold", kFold, "na\xEFve", "naive "},
                      Case{"fold", kFold, "\xC4rger", "\xE4rger "},
                      Case{"mixed", kMixed, "abc123", "abc ein_hundert_dr^ei_und_zwanzig "},
                      Case{"mixed", kMixed, "xy", "^iks ^ypsilon "},
                      Case{"mixed", kMixed, "a%20b", "^aa Prozent zw^ei n^ull b^eh "},
                      Case{"web", kWeb, "www.abc.de", "w^eh w^eh w^eh punkt abc Punkt d^eh ^eh "},
                      Case{"web", kWeb, "http://xyz",
                           "h^ah te te p^eh doppelpunkt doppel sl\xE4sch xyz "}));

TEST(GerReadings, MagnitudeWordsAreTheEnglishAndSpanishSpellingsOnly) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"2 million $", "milli^onen "}, {"2 billions $", "billi^onen "},
        {"2 milliones", "milli^onen "}, {"1,5 mio", nullptr}};
    // Taking the pair by value gives a writable copy of the text, although the list is const. The
    // whole amount is passed in, and the function finds the word behind the number itself; a null
    // result means it found none.
    for (auto [text, want] : cases) {
        const char* got = magnitude_word(text.data());
        if (want)
            EXPECT_STREQ(got, want) << text;
        else
            EXPECT_EQ(got, nullptr) << text;
    }
    // Both flags true give the plural of the small unit, both false the singular of the main one.
    EXPECT_STREQ(currency_name('d', true, true), "Pfennige ");
    EXPECT_STREQ(currency_name('f', false, false), "Franc ");
    EXPECT_STREQ(currency_name('?', false, false), "");
}

} // namespace
