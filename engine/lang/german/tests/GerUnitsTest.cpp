// The German units scanner on its own: the words, word count and used
// characters of the token after a number, the tokens it refuses, and every
// entry of the unit tables recognised by the scanner's patterns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GerScanners.h"
#include "german/GerNumbers.h"
#include "german/GerTables.h"

namespace {

using namespace ger;

// The scanner gets the text right behind a number and returns the count of words it wrote; the
// words go into the line and the characters used into an out parameter. Two sets of rows check
// accepted and refused tokens with one test body. A further test builds its texts from the unit
// tables themselves, so an entry that the scanner's patterns do not cover fails there.
struct UnitCase {
    const char* text;
    // Non-zero asks for the form after one: "t " gives "tonne" with 1 and "tonnen" with 0.
    int singular;
    const char* words; // "" when the token is no unit
    int count;
    // Characters belonging to the unit, without the blank or period behind it; 0 for a refused
    // token.
    int used;
};

void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.text << (c.singular ? " (singular)" : "");
}

class GerUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(GerUnits, ReadsTheToken) {
    const UnitCase& c = GetParam();
    char line[GER_LINE_SIZE] = "";
    // Starts at -1, a value no row expects, so a refusal passes only if the scanner itself writes
    // 0.
    int used = -1;
    EXPECT_EQ(scan_units(line, c.text, c.singular, &used), c.count);
    EXPECT_EQ(std::string(line), c.words);
    EXPECT_EQ(used, c.used);
}

// A power may be a superscript, a digit or a signed digit: "m\xB2" uses 2 characters, "m-2" uses
// 3. A period inside a unit belongs to it, as in "N.m", but one behind it does not, so "km/h. "
// uses 4.
INSTANTIATE_TEST_SUITE_P(
    Readings, GerUnits,
    ::testing::Values(UnitCase{"km ", 0, "k^ilometer ", 1, 2},
                      UnitCase{"m\xB2 ", 0, "meter zum quadrat ", 3, 2},
                      UnitCase{"kg ", 1, "k^ilogramm ", 1, 2},
                      UnitCase{"km/h ", 0, "k^ilometer pro stunde ", 3, 4},
                      // a sentence's period after the unit is left to the main scanner
                      UnitCase{"km/h. ", 0, "k^ilometer pro stunde ", 3, 4},
                      UnitCase{"kg. ", 1, "k^ilogramm ", 1, 2},
                      UnitCase{"\xB0" "C ", 1, "Grad C^elsius ", 2, 2},
                      UnitCase{"\xB0" "C ", 0, "Grad C^elsius ", 2, 2},
                      UnitCase{"m-2 ", 0, "meter minus zwei ", 3, 3},
                      UnitCase{"cm3 ", 0, "centimeter kubik ", 2, 3},
                      UnitCase{"m5 ", 0, "meter hoch f\xFCnf ", 3, 2},
                      UnitCase{"t ", 0, "tonnen ", 1, 1}, UnitCase{"t ", 1, "tonne ", 1, 1},
                      UnitCase{"ms ", 0, "m^illisekundes ", 1, 2},
                      UnitCase{"dam ", 0, "decameter ", 1, 3},
                      UnitCase{"mol ", 0, "mol ", 1, 3}, UnitCase{"HRS ", 0, "stunden ", 1, 3},
                      UnitCase{"kWh ", 0, "kilowattstunde ", 1, 3},
                      UnitCase{"N.m ", 0, "newton meter ", 2, 3}));

// "km" fails only because nothing follows it: the scanner needs a character behind the unit to see
// its end. "m5 " is a unit, but "m12 " with two digits is not, and the token may not begin with a
// digit.
INSTANTIATE_TEST_SUITE_P(
    Refusals, GerUnits,
    ::testing::Values(UnitCase{"Haus ", 0, "", 0, 0}, UnitCase{"m12 ", 0, "", 0, 0},
                      UnitCase{"kq ", 0, "", 0, 0}, UnitCase{"1km ", 0, "", 0, 0},
                      UnitCase{"km", 0, "", 0, 0}, UnitCase{"", 0, "", 0, 0}));

TEST(GerUnitTables, EveryEntryIsReadByTheScanner) {
    auto read = [](const std::string& text, int* used) {
        char line[GER_LINE_SIZE] = "";
        scan_units(line, text.c_str(), 0, used);
        return std::string(line);
    };
    for (const UnitWord& u : kUnitAbbreviations) {
        int used = 0;
        // The plural is expected because the scan passes 0 as the singular flag. A second word
        // follows if the entry has one, as in "Grad C^elsius ".
        const std::string want = std::string(u.many) + " " + (u.name ? std::string(u.name) + " " : "");
        EXPECT_EQ(read(std::string(u.written) + " ", &used), want) << u.written;
        EXPECT_EQ(used, static_cast<int>(std::strlen(u.written))) << u.written;
    }
    for (const UnitWord& u : kUnitSymbols) {
        int used = 0;
        EXPECT_EQ(read(std::string(u.written) + " ", &used), std::string(u.many) + " ") << u.written;
        EXPECT_EQ(used, static_cast<int>(std::strlen(u.written))) << u.written;
    }
    // A prefix is no unit alone, so each is tried with the metre. The two are joined without a
    // blank, and the m adds one to the characters used: "dam" gives "decameter" and 3.
    for (const UnitWord& u : kUnitPrefixes) {
        int used = 0;
        EXPECT_EQ(read(std::string(u.written) + "m ", &used), std::string(u.one) + "meter ")
            << u.written;
        EXPECT_EQ(used, static_cast<int>(std::strlen(u.written)) + 1) << u.written;
    }
}

} // namespace
