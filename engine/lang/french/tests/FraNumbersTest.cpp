// The French readings against the Part's worked examples: each row names
// the routine, the token, the words appended (blanks made single) and the
// count returned.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "french/FraNumbers.h"
#include "french/FraTables.h"

namespace {

using namespace fra;

// One row: a call to a reading routine and what it must append and return. The callable hides the
// routines' different parameter lists, so a single test body serves them all.
struct ReadingCase {
    const char* label;
    // line receives the words; scratch and work are spare buffers, and each adapter passes on only
    // those its routine needs.
    std::function<int(char* line, char* scratch, char* work)> read;
    // Bytes are Windows-1252 here, \xE8 for è, since these routines run before the conversion to
    // code page 437. The trailing blank is part of the result.
    const char* words;
    // Counts words as the routine does, not blanks: "d'euros" counts as two, so "2 millions
    // d'euros" is 4, while the hyphenated "trois-quarts" is 1.
    int count;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.label;
}

// Drops leading blanks and shrinks each run to one, so a routine may put blanks on both sides of a
// word. One trailing blank survives: "  3  euros  " becomes "3 euros ".
std::string Single(const char* line) {
    std::string s;
    for (const char* p = line; *p; ++p)
        if (!(*p == ' ' && (s.empty() || s.back() == ' '))) s += *p;
    return s;
}

class FraReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(FraReading, AppendsTheWordsAndCountsThem) {
    // Being static, the buffers keep the previous row's text. The routines append, so each buffer
    // must be made empty again before the call.
    static char line[FRA_LINE_SIZE], scratch[FRA_LINE_SIZE], work[FRA_LINE_SIZE];
    line[0] = scratch[0] = work[0] = 0;
    const int count = GetParam().read(line, scratch, work);
    EXPECT_EQ(Single(line), GetParam().words);
    EXPECT_EQ(count, GetParam().count);
}

// The lambda keeps the pointer and not the characters, and runs long after the table is built, so
// the text must be a string literal. The comma passed on is the decimal sign.
auto Money(const char* text) {
    return [text](char* l, char*, char* w) { return money_words(l, w, text, ','); };
}
// Takes scratch as its second buffer, where Money takes work; the time and fraction adapters share
// this shape.
auto Hour(const char* text) {
    return [text](char* l, char* s, char*) { return hour_words(l, s, text); };
}
auto Duration(const char* text) {
    return [text](char* l, char* s, char*) { return duration_words(l, s, text); };
}
auto Fraction(const char* text) {
    return [text](char* l, char* s, char*) { return fraction_words(l, s, text); };
}
auto Web(const char* text) {
    return [text](char* l, char*, char*) {
        return web_words(l, text, kLetterNames, kSymbolNames, kDigitWords);
    };
}

// A round million or milliard needs "de" before the currency, shortened to "d'" before "euros":
// 1000000 gives "d'euros" but 1500000 plain "euros". Before "millions" a trailing zero is dropped,
// so "2,50" reads like "2,5". An unknown currency code appends nothing and returns 0.
INSTANTIATE_TEST_SUITE_P(
    Money, FraReading,
    ::testing::Values(
        ReadingCase{"one_fifty", Money("1,50 \x80"), "un euro et 50 c\xE8ntss ", 5},
        ReadingCase{"two_fifty", Money("2,50 \x80"), "2 euros et 50 c\xE8ntss ", 5},
        ReadingCase{"five_cents", Money("0,05 \x80"), "5 c\xE8ntss ", 2},
        ReadingCase{"one_cent", Money("0,01 \x80"), "un c\xE8ntt ", 2},
        ReadingCase{"zero", Money("0 \x80"), "z\xE9ro euro ", 2},
        ReadingCase{"three", Money("3 \x80"), "3 euros ", 2},
        ReadingCase{"three_decimals", Money("2,125 \x80"), "2 virgule un deux cinq euros ", 6},
        ReadingCase{"millions", Money("2,5 millions \x80"), "2 virgule 5 millions d'euros ", 6},
        ReadingCase{"two_fifty_millions", Money("2,50 millions \x80"),
                    "2 virgule 5 millions d'euros ", 6},
        ReadingCase{"round_million", Money("1000000 \x80"), "1000000 d'euros ", 3},
        ReadingCase{"round_milliard_francs", Money("3000000000 FF"),
                    "3000000000 de francs fran\xE7" "ais ", 4},
        ReadingCase{"million_and_more", Money("1500000 \x80"), "1500000 euros ", 2},
        ReadingCase{"millions_word", Money("2 millions \x80"), "2 millions d'euros ", 4},
        ReadingCase{"french_francs", Money("3 FF"), "3 francs fran\xE7" "ais ", 3},
        ReadingCase{"unknown_code",
                    [](char* l, char*, char*) { return currency_words(l, 7, false, false); }, "",
                    0}));

// Quarter and half are spoken only with noon and midnight: "12h15" is "midi et quart", "14h15"
// keeps the 15. Minute 1 of a clock time is the feminine "une". A duration in two parts is hours
// and minutes, and a third part adds seconds; "01 minute" keeps its zero but takes the singular.
INSTANTIATE_TEST_SUITE_P(
    Times, FraReading,
    ::testing::Values(
        ReadingCase{"midnight", Hour("0h00"), "minuit ", 1},
        ReadingCase{"midnight_thirty", Hour("0h30"), "minuit et demi ", 3},
        ReadingCase{"noon_quarter", Hour("12h15"), "midi et quart ", 3},
        ReadingCase{"afternoon", Hour("14h15"), "14 heures 15 ", 3},
        ReadingCase{"one_oh_one", Hour("1h01"), "1 heure une ", 3},
        ReadingCase{"hour_alone", Hour("8h"), "8 ", 1},
        ReadingCase{"zero_duration", Duration("0:00:00"), "z\xE9ro seconde ", 2},
        ReadingCase{"duration", Duration("1:30"), "1 heure 30 minutes ", 4},
        ReadingCase{"long_duration", Duration("2:01:05"), "2 heures 01 minute 05 secondes ",
                    6}));

// A dot is a group mark and is removed, not a decimal sign: "3.250,75" gives 3250,75 and "1.5E3"
// therefore starts with 15. With an empty order the date is read day first, and day 1 becomes
// "premier". Text that fits no date, such as 45/45/45, appends nothing and returns 0. Folding
// lowers É, and writes the oe ligature as "oe" and ß as "b".
INSTANTIATE_TEST_SUITE_P(
    Numbers, FraReading,
    ::testing::Values(
        ReadingCase{"three_quarters", Fraction("3/4"), "trois-quarts ", 1},
        ReadingCase{"seven_eighths", Fraction("7/8"), "sept-huiti\xE8me ", 1},
        ReadingCase{"one_half", Fraction("1/2"), "un-demi ", 1},
        ReadingCase{"ten_thirds", Fraction("10/3"), "10 tiers ", 2},
        ReadingCase{"two_25ths", Fraction("2/25"), "deux-25-i\xE8me ", 1},
        ReadingCase{"scientific",
                    [](char* l, char* s, char* w) { return real_e_words(l, s, w, "-1,5e-3"); },
                    "moins 1,5 fois dix exposant moins 3 ", 7},
        ReadingCase{"scientific_dot",
                    [](char* l, char* s, char* w) { return real_e_words(l, s, w, "1.5E3"); },
                    "15 fois dix exposant 3 ", 5},
        ReadingCase{"grouped",
                    [](char* l, char* s, char*) { return num_add_number(l, s, "3.250,75"); },
                    "3250,75 ", 1},
        ReadingCase{"digits_de",
                    [](char* l, char*, char*) { return num_add_digits(l, "1 000", true); },
                    "1000 de ", 2},
        ReadingCase{"ordinal",
                    [](char* l, char*, char*) { return num_add_ordinal(l, "1er\xB0"); }, "1er ", 1},
        ReadingCase{"phone",
                    [](char* l, char* s, char*) { return digit_groups_words(l, s, "01.23.45"); },
                    "01 23 45 ", 3},
        ReadingCase{"ratio",
                    [](char* l, char* s, char*) { return division_words("sur", l, s, "3/5"); },
                    "3 sur 5 ", 3},
        ReadingCase{"years",
                    [](char* l, char* s, char*) { return year_pair_words(l, s, "1914-1918"); },
                    "1914 1918 ", 2},
        ReadingCase{"date_first",
                    [](char* l, char*, char*) { return date_words(l, "1/5/2001", ""); },
                    "premier mai 2001 ", 3},
        ReadingCase{"not_a_date",
                    [](char* l, char*, char*) { return date_words(l, "45/45/45", "dmy"); }, "",
                    0},
        ReadingCase{"folded",
                    [](char* l, char*, char*) { return word_add_folded(l, "\xC9t\xE9\x9C\xDF"); },
                    "\xE9t\xE9oeb ", 1}));

// A run of letters may be divided: "ftexe" spells the f and reads the rest as "Texe", while "xmas"
// is kept whole as an exception. Digits are separated from letters, so "abc2" counts as two.
INSTANTIATE_TEST_SUITE_P(
    Web, FraReading,
    ::testing::Values(ReadingCase{"www", Web("www"), "doublev\xE9 doublev\xE9 doublev\xE9 ", 3},
                      ReadingCase{"at", Web("jean@ici"), "Jean ahtt Ici ", 3},
                      ReadingCase{"pair", Web("ftexe"), "h\xE8" "ff Texe ", 2},
                      ReadingCase{"exception", Web("xmas"), "Xmas ", 1},
                      ReadingCase{"digits", Web("abc2"), "Abc 2 ", 2}));

// The plural has to be tried first, since matching "milliard" inside "milliards" would leave a
// stray "s". Both occurrences are cut from the text, but the name is appended once.
TEST(FraNumbers, BigNumberWordIsRemovedPluralFirst) {
    char out[FRA_LINE_SIZE] = "";
    // The routine edits this text in place, so it must be a writable array and not a pointer to a
    // literal.
    char text[] = "3 milliards de milliards";
    EXPECT_EQ(big_number_name(out, text), 1);
    EXPECT_STREQ(out, "milliards ");
    EXPECT_STREQ(text, "3  de ");
    char none[] = "3 euros";
    EXPECT_EQ(big_number_name(out, none), 0);
}

// A length below FRA_LINE_SIZE means that the closing zero still lies inside the buffer, however
// long the token.
TEST(FraNumbers, LongTokenNeverOverrunsTheLine) {
    static char line[FRA_LINE_SIZE], scratch[FRA_LINE_SIZE];
    // Three times the line size, so the digits alone could not fit even before any blanks are
    // added.
    std::string digits(3 * FRA_LINE_SIZE, '7');
    line[0] = 0;
    digit_groups_words(line, scratch, digits.c_str());
    EXPECT_LT(std::strlen(line), FRA_LINE_SIZE);
    // A token of just one line's length is enough here, because a spelled w grows into the whole
    // name "doublevé" and a blank.
    std::string web(FRA_LINE_SIZE, 'w');
    line[0] = 0;
    web_words(line, web.c_str(), kLetterNames, kSymbolNames, kDigitWords);
    EXPECT_LT(std::strlen(line), FRA_LINE_SIZE);
}

} // namespace
