// Numbers, roman numerals, currency signs and dates of the text helpers, as
// tables of cases.
#include <gtest/gtest.h>

#include <string>

#include "ucstext/TextNormalize.h"

using namespace ucstext;

namespace {

// A value of 0 stands for text that must be refused as a numeral.
struct RomanCase {
    const char* text;
    int value;
};

class Roman : public ::testing::TestWithParam<RomanCase> {};

TEST_P(Roman, ReadsTheNumeralAtTheEndOfTheText) {
    EXPECT_EQ(RomanToInt(GetParam().text), GetParam().value) << GetParam().text;
}

// The rows fix which subtractive forms are accepted. LD (450) and VL (45) pass although they are
// not the usual spellings, while VX, XM and IXX give 0. A fourth repeat is refused, as in IIII,
// CCCC and MMMM, so the largest value here is 3999. After a subtractive pair the rest must be
// small enough: VLI is 45 + 1 = 46, but VLV is refused. "Louis XIV" shows that words before the
// numeral do not disturb it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Roman,
    ::testing::Values(RomanCase{"XIV", 14}, RomanCase{"IIII", 0}, RomanCase{"MCMXCIX", 1999},
                      RomanCase{"VX", 0}, RomanCase{"LD", 450}, RomanCase{"VL", 45},
                      RomanCase{"MMMCMXCIX", 3999}, RomanCase{"MMMM", 0},
                      RomanCase{"Louis XIV", 14}, RomanCase{"", 0}, RomanCase{"IV", 4},
                      RomanCase{"IX", 9}, RomanCase{"XXXIX", 39}, RomanCase{"IVI", 0},
                      RomanCase{"IXX", 0}, RomanCase{"XM", 0}, RomanCase{"CCCC", 0},
                      RomanCase{"DCCC", 800}, RomanCase{"CD", 400}, RomanCase{"XC", 90},
                      // XL and CD take a following part up to
                      // their own size less one.
                      RomanCase{"XLV", 45}, RomanCase{"XLIX", 49}, RomanCase{"MCDL", 1450},
                      RomanCase{"CDXC", 490}, RomanCase{"VLI", 46}, RomanCase{"VLV", 0},
                      RomanCase{"abc", 0}));

// The decimal character decides how the same text reads, so it belongs to each case.
struct OneCase {
    const char* text;
    char decimal;
    bool one;
};

class NumberOne : public ::testing::TestWithParam<OneCase> {};

TEST_P(NumberOne, ReadsAsOne) {
    EXPECT_EQ(IsNumberOne(GetParam().text, GetParam().decimal), GetParam().one) << GetParam().text;
}

// Zeros in front and an all-zero fraction do not matter, so "001" and "1,00" are one. With ',' as
// the decimal sign the point only groups digits: "1.000" is a thousand and fails, while "0.001"
// reads as 0001 and passes. With '.' as the decimal sign "1.00" is one again. A currency sign in
// front and a decimal sign with nothing after it are tolerated; empty text is not one.
INSTANTIATE_TEST_SUITE_P(Cases, NumberOne,
                         ::testing::Values(OneCase{"1", ',', true}, OneCase{"001", ',', true},
                                           OneCase{"1,00", ',', true}, OneCase{"10", ',', false},
                                           OneCase{"1,5", ',', false}, OneCase{"1.000", ',', false},
                                           OneCase{"0,1", ',', false}, OneCase{"1.00", '.', true},
                                           OneCase{"0.001", ',', true}, OneCase{"$1", ',', true},
                                           OneCase{"1,", ',', true}, OneCase{"", ',', false},
                                           OneCase{"2", ',', false}));

// The result is true when the fraction comes out as exactly two digits. "3,5" is padded to "50"
// and "3,500" is shortened to "50", while "3,123" keeps three digits and gives false. Leading
// zeros go from the integer part, so "007" gives "7" and the integer part of "0,5" is empty, not
// "0". A fraction of zeros comes out empty, as in "1.234,00".
TEST(Numbers, SplitDecimalGivesCentsOnTwoDigits) {
    struct {
        const char* text;
        const char* integer;
        const char* fraction;
        bool two;
    } cases[] = {
        {"3,5", "3", "50", true},        {"3,500", "3", "50", true}, {"3,05", "3", "05", true},
        {"3,123", "3", "123", false},    {"0,5", "", "50", true},    {"007", "7", "", false},
        {"1.234,00", "1234", "", false},
    };
    for (auto& c : cases) {
        char i[16], f[16];
        EXPECT_EQ(SplitDecimal(i, sizeof i, f, sizeof f, c.text, ','), c.two) << c.text;
        EXPECT_STREQ(i, c.integer) << c.text;
        EXPECT_STREQ(f, c.fraction) << c.text;
    }
}

TEST(Numbers, ExtractionDropsGroupSeparators) {
    char b[32];
    // The result counts characters of the text, not digits stored: five for "1.234" and one for
    // the decimal sign. The next case likewise returns 1 for the bare comma, and stores "0" as the
    // missing integer part.
    EXPECT_EQ(ExtractInteger(b, sizeof b, "1.234,56", ','), 6);
    EXPECT_STREQ(b, "1234");
    EXPECT_EQ(ExtractInteger(b, sizeof b, ",5", ','), 1);
    EXPECT_STREQ(b, "0");
    // Here the decimal sign and the fraction belong to the number, so all 8 characters of
    // "1.234,56" count and only the point is dropped.
    EXPECT_EQ(ExtractNumber(b, sizeof b, "1.234,56 euros", ','), 8);
    EXPECT_STREQ(b, "1234,56");
    // Four bytes hold three digits and the terminator, so the tail of the number is cut.
    char small[4];
    ExtractNumber(small, sizeof small, "123456", ',');
    EXPECT_STREQ(small, "123");
    // Two ways to stop: after the given count of characters, or earlier at the first one that is
    // not a digit.
    EXPECT_EQ(DigitsToInt("12345", 3), 123);
    EXPECT_EQ(DigitsToInt("12a45", 5), 12);
    EXPECT_TRUE(IsZeroNumber("0,00"));
    // Empty text counts as zero, so a caller that must tell "no number" from "0" has to test for
    // it separately.
    EXPECT_TRUE(IsZeroNumber(""));
    EXPECT_FALSE(IsZeroNumber("0,01"));
}

// The case of a code matters: "ff" gives 'F' but "sfr" gives 'f', and "pf" gives 'P' but "p" gives
// 'p'. 0xE7 shares the code of 0xA2, and empty text falls back to '$'. "r$" has its own code,
// while "us$" gives the plain '$'.
TEST(Numbers, CurrencyByFirstMatchingSign) {
    struct {
        const char* text;
        unsigned char code;
    } cases[] = {
        {"\x80", 0x80}, {"\x83", 0x83}, {"\xA3", 0xA3}, {"\xA5", 0xA5}, {"dm", 'd'},
        {"pf", 'P'},    {"ff", 'F'},    {"sfr", 'f'},   {"p", 'p'},     {"\xA2", 0xA2},
        {"\xE7", 0xA2}, {"r$", 'r'},    {"us$", '$'},   {"", '$'},      {"\x80 dm", 0x80},
    };
    for (auto& c : cases)
        EXPECT_EQ(CurrencyOfSymbol(c.text), c.code) << c.text;
    // The table's signs are in small letters, so "R$" is lowered before the look-up. The text is
    // an array because LowerCaseAnsi writes into it.
    char real[] = "R$";
    LowerCaseAnsi(real);
    EXPECT_EQ(CurrencyOfSymbol(real), 'r');
}

// A part the text does not give is 0 with an empty string; a row of all zeros means that no date
// may be found. Day and month texts lose a leading zero ("03" gives "3"), but year texts keep it
// ("07").
struct DateCase {
    const char* text;
    const char* preferred;
    int day, month, year;
    const char* day_text;
    const char* month_text;
    const char* year_text;
};

class Dates : public ::testing::TestWithParam<DateCase> {};

TEST_P(Dates, ChoosesTheOrder) {
    const DateCase& c = GetParam();
    DateRecord r;
    int ok = ParseDate(r, c.text, c.preferred);
    // The right side is 0 or 1, so ParseDate must return exactly 1 for a date. The fields are
    // compared after a refusal too, so refused text must leave zeros and empty strings in the
    // record.
    EXPECT_EQ(ok, c.day || c.month || c.year) << c.text << " " << c.preferred;
    EXPECT_EQ(r.day, c.day) << c.text << " " << c.preferred;
    EXPECT_EQ(r.month, c.month) << c.text << " " << c.preferred;
    EXPECT_EQ(r.year, c.year) << c.text << " " << c.preferred;
    EXPECT_STREQ(r.day_text, c.day_text) << c.text << " " << c.preferred;
    EXPECT_STREQ(r.month_text, c.month_text) << c.text << " " << c.preferred;
    EXPECT_STREQ(r.year_text, c.year_text) << c.text << " " << c.preferred;
}

// The preferred order settles only what the numbers leave open: "03/04/2023" follows dmy or mdy,
// but "25/12/2023" is 25 December even under mdy. Small changes can switch the reading. Under dmy
// "12/10" is month 12 of year 10, yet "12/11" is 12 November. Under md "07/08/09" is 8 July of 09,
// yet "07/08/19" is 19 August of 07. A change to ParseDate should therefore be checked against all
// rows, not just the one it aims at.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dates,
    ::testing::Values(DateCase{"12.03.99", "dmy", 12, 3, 99, "12", "3", "99"},
                      DateCase{"31/12", "dm", 31, 12, 0, "31", "12", ""},
                      DateCase{"31/12", "md", 12, 31, 0, "12", "31", ""}, // no range check
                      DateCase{"12/31/1999", "mdy", 31, 12, 1999, "31", "12", "1999"},
                      DateCase{"1999-12-31", "dmy", 31, 12, 1999, "31", "12", "1999"},
                      DateCase{"1999-31-12", "dmy", 31, 12, 1999, "31", "12", "1999"},
                      DateCase{"1999-05-06", "ymd", 6, 5, 1999, "6", "5", "1999"},
                      DateCase{"1999-05-06", "dm", 0, 0, 0, "", "",
                               ""}, // two-letter order: no date
                      DateCase{"25/12/2023", "mdy", 25, 12, 2023, "25", "12", "2023"},
                      DateCase{"12/25/2023", "dmy", 25, 12, 2023, "25", "12", "2023"},
                      DateCase{"03/04/2023", "dmy", 3, 4, 2023, "3", "4", "2023"},
                      DateCase{"03/04/2023", "mdy", 4, 3, 2023, "4", "3", "2023"},
                      DateCase{"03/04/2023", "ym", 0, 0, 0, "", "", ""},
                      DateCase{"13/14/15", "dmy", 0, 0, 0, "", "", ""}, // all above 12
                      DateCase{"07/08/09", "ymd", 9, 8, 7, "9", "8", "07"},
                      DateCase{"07/08/09", "md", 8, 7, 9, "8", "7", "09"},
                      DateCase{"07/08/19", "md", 19, 8, 7, "19", "8", "07"},
                      DateCase{"07/08/09", "yr", 0, 0, 0, "", "", ""},
                      DateCase{"05/05/05", "dm", 5, 5, 5, "5", "5", "05"},
                      DateCase{"20/21/05", "ym", 5, 21, 20, "5", "21", "20"},
                      DateCase{"10/20/25", "dm", 10, 20, 25, "10", "20", "25"},
                      DateCase{"20/10/25", "md", 10, 20, 25, "10", "20", "25"},
                      DateCase{"05/1999", "dmy", 0, 5, 1999, "", "5", "1999"},
                      DateCase{"15/1999", "dmy", 0, 0, 0, "", "", ""},
                      DateCase{"05/1999", "ym", 0, 0, 0, "", "", ""},
                      DateCase{"1999/05", "dmy", 0, 5, 1999, "", "5", "1999"},
                      DateCase{"1999/05", "my", 0, 0, 0, "", "", ""},
                      DateCase{"12/10", "dmy", 0, 12, 10, "", "12", "10"},
                      DateCase{"25/10", "dmy", 25, 10, 0, "25", "10", ""},
                      DateCase{"12/11", "dmy", 12, 11, 0, "12", "11", ""},
                      DateCase{"12/99", "dmy", 0, 12, 99, "", "12", "99"},
                      DateCase{"13/05", "ymd", 0, 5, 13, "", "5", "13"},
                      DateCase{"05/13", "ymd", 13, 5, 0, "13", "5", ""},
                      DateCase{"11/13", "mdy", 13, 11, 0, "13", "11", ""},
                      DateCase{"13/11", "mdy", 0, 0, 0, "", "", ""},
                      DateCase{"13/14", "mdy", 0, 13, 14, "", "13", "14"},
                      DateCase{"13/14", "ymd", 0, 14, 13, "", "14", "13"},
                      DateCase{"13/14", "dm", 0, 0, 0, "", "", ""},
                      DateCase{"", "dmy", 0, 0, 0, "", "", ""}));

} // namespace
