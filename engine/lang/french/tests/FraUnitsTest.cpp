// The French units scanner on its own: the words, word count and used
// characters of a unit text after a number, and the texts it refuses.
#include <gtest/gtest.h>

#include <string>

#include "FraScanners.h"
#include "french/FraNumbers.h"

namespace {

// With singular 1 "km " reads "kilom\xE8tre ", with 0 a plural is expected. The used count leaves
// out the blank that ends the unit, so "km/h " gives 4.
struct UnitCase {
    const char* text;
    int singular;
    const char* words; // "" when the text is no unit
    int count;
    int used;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnitCase; it makes a failing case show its text.
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.text;
}

class FraUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(FraUnits, ReadsTheText) {
    const UnitCase& c = GetParam();
    char line[fra::FRA_LINE_SIZE] = "";
    // Starts at a value no case expects, so a refusal passes only if scan_units itself writes 0.
    int used = -1;
    EXPECT_EQ(fra::scan_units(line, c.text, c.singular, &used), c.count);
    EXPECT_EQ(std::string(line), c.words);
    EXPECT_EQ(used, c.used);
}

// In a compound only the first unit takes the plural, as in "newtons m\xE8tre ". An exponent of 3
// has its own word, while 5 and -2 are read out after "exposant"; "m-2 " thus gives four words for
// three characters.
INSTANTIATE_TEST_SUITE_P(
    Readings, FraUnits,
    ::testing::Values(UnitCase{"km/h ", 0, "kilom\xE8tres par heure ", 3, 4},
                      UnitCase{"m\xB2 ", 0, "m\xE8tres carr\xE9 ", 2, 2},
                      UnitCase{"m-2 ", 0, "m\xE8tres exposant moins deux ", 4, 3},
                      UnitCase{"N.m ", 0, "newtons m\xE8tre ", 2, 3},
                      UnitCase{"kWh ", 0, "kilowatts heure ", 2, 3},
                      UnitCase{"\xB0" "C ", 0, "degr\xE9s Celsius ", 2, 2},
                      UnitCase{"\xB5s ", 0, "microsecondes ", 1, 2},
                      UnitCase{"dam ", 0, "d\xE9" "cam\xE8tres ", 1, 3},
                      UnitCase{"m3 ", 0, "m\xE8tres cube ", 2, 2},
                      UnitCase{"m5 ", 0, "m\xE8tres exposant cinq ", 3, 2},
                      UnitCase{"km ", 1, "kilom\xE8tre ", 1, 2},
                      UnitCase{"kg ", 0, "kilogrammes ", 1, 2},
                      UnitCase{"kg ", 1, "kilogramme ", 1, 2},
                      UnitCase{"kmh ", 0, "kilom\xE8tres heure ", 2, 3},
                      UnitCase{"cd ", 0, "cand\xE9las ", 1, 2},
                      UnitCase{"mol ", 0, "moles ", 1, 3},
                      UnitCase{"HRS ", 0, "heures ", 1, 3}));

// A refusal leaves the line empty and both numbers 0. A prefix alone (da), a two-digit exponent
// (m12) and a leading digit are refused, and so is KMH in capitals, although HRS is read.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FraUnits,
    ::testing::Values(UnitCase{"KMH ", 0, "", 0, 0}, UnitCase{"da ", 0, "", 0, 0},
                      UnitCase{"m12 ", 0, "", 0, 0}, UnitCase{"m\x96" "2 ", 0, "", 0, 0},
                      UnitCase{"1km ", 0, "", 0, 0}, UnitCase{"kq ", 0, "", 0, 0},
                      UnitCase{"", 0, "", 0, 0}));

TEST(FraUnitsLimits, LongTextIsNoUnitAndEndsNothing) {
    char line[fra::FRA_LINE_SIZE] = "";
    int used = -1;
    // Refused as a whole, with no characters used, even though k can begin a unit such as kg.
    const std::string text(20000, 'k');
    EXPECT_EQ(fra::scan_units(line, text.c_str(), 0, &used), 0);
    EXPECT_EQ(used, 0);
}

} // namespace
