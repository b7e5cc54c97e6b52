// The English units scanner on its own: the token after a number (its end
// character included), the singular flag, the words written, the word
// count and the characters of the token that form the unit.
#include <gtest/gtest.h>

#include <string>

#include "EngScanners.h"
#include "english/EngNumbers.h"

namespace {

// Feeds one token at a time to the units scanner and compares the text, the word count and the
// unit's length with a table, where a refused token leaves the text empty and both numbers 0.
struct UnitCase {
    const char* token;
    // Non-zero asks for the form after "one": "km " gives "kilometre " with 1 and "kilometres "
    // with 0.
    int singular;
    const char* words; // "" for no unit
    int count;
    // Bytes of the unit without the end character: 4 for "km/h ", 3 for "kWh.".
    int consumed;
};

class EngUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(EngUnits, ReadsTheUnit) {
    const UnitCase& c = GetParam();
    std::string line;
    // Starts at -1 so that a refused token passes only if the scanner itself stores 0.
    int consumed = -1;
    const int n = eng::scan_units(line, c.token, c.singular, &consumed);
    EXPECT_EQ(line, c.words) << c.token;
    EXPECT_EQ(n, c.count) << c.token;
    EXPECT_EQ(consumed, c.consumed) << c.token;
}

// The whole token up to its end character must be a unit, so "Pam" is refused although "Pa" is
// one, and "m22" although "m" is. The two spellings of "kms" are expected as they stand:
// "kilometers" in the plural, "kilometres" with the singular flag. The degree sign and its C are
// separate literals because C is a hexadecimal digit and would otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, EngUnits,
    ::testing::Values(UnitCase{"km ", 0, "kilometres ", 1, 2},
                      UnitCase{"km ", 1, "kilometre ", 1, 2},
                      UnitCase{"km/h ", 0, "kilometres per hour ", 3, 4},
                      UnitCase{"m\xB2 ", 0, "metres squared ", 2, 2},
                      UnitCase{"m-2 ", 0, "metres minus two ", 3, 3},
                      UnitCase{"m-\xBA ", 0, "metres minus power zero ", 4, 3},
                      UnitCase{"kmh ", 0, "kilometers hour ", 2, 3},
                      UnitCase{"kms ", 0, "kilometers ", 1, 3},
                      UnitCase{"kms ", 1, "kilometres ", 1, 3},
                      UnitCase{"\xB0" "C ", 1, "degree Celsius ", 2, 2},
                      UnitCase{"abcdefg ", 0, "", 0, 0},
                      UnitCase{"m22 ", 0, "", 0, 0},
                      UnitCase{"mm ", 0, "millimetres ", 1, 2},
                      UnitCase{"Pa ", 0, "Pascals ", 1, 2},
                      UnitCase{"Pam ", 0, "", 0, 0},
                      UnitCase{"m,", 0, "metres ", 1, 1},
                      UnitCase{"kWh.", 0, "kilowatts hour ", 2, 3},
                      UnitCase{"N.m ", 0, "Newtons metre ", 2, 3},
                      UnitCase{"dam ", 0, "decametres ", 1, 3},
                      UnitCase{"\xB5s ", 0, "microseconds ", 1, 2},
                      UnitCase{"m3 ", 0, "metres cubed ", 2, 2},
                      UnitCase{"s4 ", 0, "seconds power four ", 3, 2},
                      UnitCase{"apples ", 0, "", 0, 0},
                      UnitCase{"x ", 0, "", 0, 0}));

} // namespace
