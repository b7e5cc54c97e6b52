// The units scanner and the abbreviation scanner's driver on their own:
// the words, word counts and consumed characters of a token, and the
// spelling check.
#include <string>

#include "SpaScanners.h"
#include "spps_harness.h"

namespace {

// One token, passed with the character that follows it, and what the units scanner must make of
// it.
struct UnitCase {
    const char* token;
    // Nonzero asks for the singular: the same "m²" is "metro cuadrado" with 1 and "metros
    // cuadrados" with 0.
    int singular;
    const char* words; // "" when the token is no unit
    int count;
    // Counts only the unit's own characters, so "kg. " gives 2 and the point stays for the caller.
    int consumed;
};

class Units : public ::testing::TestWithParam<UnitCase> {};

// The line is passed uninitialised, so scan_units must empty it itself even when the token is no
// unit. Starting consumed at -1 shows that it is written in that case too, since the expected
// value is 0.
TEST_P(Units, ReadsTheToken) {
    const UnitCase& c = GetParam();
    char line[spa::SPA_LINE_SIZE];
    int consumed = -1;
    EXPECT_EQ(spa::scan_units(line, c.token, c.singular, &consumed), c.count) << c.token;
    EXPECT_EQ(std::string(line), c.words) << c.token;
    EXPECT_EQ(consumed, c.consumed) << c.token;
}

// A unit must account for the whole token: "Pa" is read, but "Pam" is refused although it begins
// with a unit, and "m22" is refused while "m-2" is read as an exponent.
INSTANTIATE_TEST_SUITE_P(
    Tokens, Units,
    ::testing::Values(UnitCase{"km ", 0, "kil\xF3metros ", 1, 2},
                      UnitCase{"km/h ", 0, "kil\xF3metros por hora ", 3, 4},
                      UnitCase{"m\xB2 ", 1, "metro cuadrado ", 2, 2},
                      UnitCase{"m\xB2 ", 0, "metros cuadrados ", 2, 2},
                      UnitCase{"m-2 ", 0, "metros exponente menos dos ", 4, 3},
                      UnitCase{"kWh ", 0, "kilovatios hora ", 2, 3},
                      UnitCase{"\xB0" "C ", 1, "degree Celsius ", 2, 2},
                      UnitCase{"Pa ", 0, "pascales ", 1, 2},
                      UnitCase{"mm ", 0, "mil\xEDmetros ", 1, 2},
                      UnitCase{"m, ", 0, "metros ", 1, 1},
                      UnitCase{"kg. ", 1, "kilogramo ", 1, 2},
                      UnitCase{"abcdefg ", 0, "", 0, 0},
                      UnitCase{"m22 ", 0, "", 0, 0},
                      UnitCase{"Pam ", 0, "", 0, 0},
                      UnitCase{"casa ", 1, "", 0, 0}));

// A return of 0 tells the caller that nothing was taken, and the cell count shows that no
// half-built output is left behind.
TEST(AbbrevScan, WordWithNoRuleConsumesNothing) {
    SppsHarness h;
    EXPECT_EQ(spa::SpaAbbrevScan(h.ctx(), "#abc "), 0);
    EXPECT_EQ(h.ctx()->cellCount, 0);
}

// The return value includes a space after the word but not punctuation: "casa " gives 5, "casa, "
// gives 4. AbbrevPoint reads the context that the scans share, so it is asked right after "Dir. "
// and before the next scan.
TEST(AbbrevScan, PunctuationAfterAWordGoesBack) {
    SppsHarness h;
    EXPECT_EQ(spa::SpaAbbrevScan(h.ctx(), "casa, "), 4);
    EXPECT_EQ(spa::SpaAbbrevScan(h.ctx(), "Dir. "), 3);
    EXPECT_EQ(spa::AbbrevPoint(h.ctx()), 1);
    EXPECT_EQ(spa::SpaAbbrevScan(h.ctx(), "casa "), 5);
    EXPECT_EQ(h.ctx()->newRun, 1);
}

// The same letters give 1 in capitals and 0 in small letters, so case has to reach this check
// unchanged.
TEST(AbbrevScan, SpellCheck) {
    char work[spa::SPA_LINE_SIZE];
    EXPECT_EQ(spa::SpaSpellCheck(work, "ATB"), 1);
    EXPECT_EQ(spa::SpaSpellCheck(work, "atb"), 0);
    EXPECT_EQ(spa::SpaSpellCheck(work, "HOLAAA"), 1);
    EXPECT_EQ(spa::SpaSpellCheck(work, "hola"), 0);
}

} // namespace
