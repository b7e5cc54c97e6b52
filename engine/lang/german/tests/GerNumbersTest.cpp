// German number words: cardinals (leading zeros, compounds with their
// caret and joints, thousands, singular powers), ordinals in their four
// inflections, and the year reader of dates with month names.
#include <gtest/gtest.h>

#include <string>

#include "german/GerNumbers.h"
#include "ucstext/TextNormalize.h"

namespace {

using namespace ger;

// Digit strings are read into a line buffer of GER_LINE_SIZE, and the text left there is compared
// whole, trailing blank included. For cardinals and ordinals the returned count is checked too; it
// must equal the blank-separated words, so parts joined by underscores count as one. The
// parameterised tests cover cardinals and ordinals, and plain tests cover the group reader, years
// and overlong input. Each check starts with its own empty line, because the group reader appends
// to what is already there.
struct Case {
    const char* digits;
    const char* words;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failures then name the digits instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.digits;
}

class Cardinal : public ::testing::TestWithParam<Case> {};

TEST_P(Cardinal, ReadsTheNumber) {
    char line[GER_LINE_SIZE] = "";
    const int n = read_cardinal(line, GetParam().digits);
    EXPECT_EQ(std::string(line), GetParam().words);
    EXPECT_EQ(n, ucstext::CountWords(GetParam().words));
}

// Zeros in front are spoken one by one: 007 gives three words. One-digit thousands are joined, as
// in "zwei_t^ausend", but 21000 gives two words, and so does the thousand behind a million in
// 1001000. Periods between groups are skipped. A power is singular after "eine" and plural from
// two on. The case 29 also shows that the reader ends in a blank although that entry of
// kNumberWords has none.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Cardinal,
    ::testing::Values(Case{"0", "n^ull "}, Case{"007", "n^ull n^ull s^ieben "},
                      Case{"1", "^eins "}, Case{"16", "s^ech_zehn "},
                      Case{"21", "^ein_und_zwanzig "}, Case{"29", "n^eun_und_zwanzig "},
                      Case{"100", "ein_hundert "}, Case{"101", "ein_hundert_^eins "},
                      Case{"245", "zwei_hundert_f^\xFCnf_und_vierzig "},
                      Case{"800", "^acht_hundert "},
                      Case{"1001", "ein_t^ausend ^eins "},
                      Case{"1999", "ein_t^ausend neun_hundert_n^eun_und_neunzig "},
                      Case{"2000", "zwei_t^ausend "},
                      Case{"21000", "^ein_und_zwanzig t^ausend "},
                      Case{"1000000", "eine milli^on "}, Case{"1.000.000", "eine milli^on "},
                      Case{"2000000", "zw^ei milli^onen "},
                      Case{"1000000000", "eine milli^arde "},
                      Case{"2500000000", "zw^ei milli^arden f^\xFCnf_hundert milli^onen "},
                      Case{"1001000", "eine milli^on ein t^ausend "}));

struct OrdinalCase {
    const char* digits;
    // The two flags together choose the ending: neither gives -tens, bare alone -ter, dative alone
    // -ten, and both -te.
    bool dative, bare;
    const char* words;
};

// The flags are printed as well, since the digits alone would not tell the four cases of "3"
// apart.
void PrintTo(const OrdinalCase& c, std::ostream* os) {
    *os << c.digits << (c.dative ? " dative" : "") << (c.bare ? " bare" : "");
}

class Ordinal : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(Ordinal, ReadsTheOrdinal) {
    const OrdinalCase& c = GetParam();
    char line[GER_LINE_SIZE] = "";
    const int n = read_ordinal(line, c.digits, c.dative, c.bare);
    EXPECT_EQ(std::string(line), c.words);
    EXPECT_EQ(n, ucstext::CountWords(c.words));
}

// Unlike a cardinal, an ordinal drops its leading zero: "03" reads like "3". The forms change
// after 31, the last entry of kOrdinalWords: 31 is one word from the list, while 32 is built from
// its parts with underscores. In larger numbers only the last part is inflected, so 1003 keeps
// "ein t^ausend" and ends in "dr^itte".
INSTANTIATE_TEST_SUITE_P(
    Inflections, Ordinal,
    ::testing::Values(OrdinalCase{"3", false, false, "dr^ittens "},
                      OrdinalCase{"3", false, true, "dr^itter "},
                      OrdinalCase{"3", true, false, "dr^itten "},
                      OrdinalCase{"3", true, true, "dr^itte "},
                      OrdinalCase{"03", true, false, "dr^itten "},
                      OrdinalCase{"0", false, false, "n^ulltens "},
                      OrdinalCase{"31", false, true, "^einunddrei\xDFigster "},
                      OrdinalCase{"32", false, false, "zw^ei_und_drei\xDFigstens "},
                      OrdinalCase{"99", true, true, "n^eun_und_neunzigste "},
                      OrdinalCase{"100", false, false, "hundertstens "},
                      OrdinalCase{"101", true, false, "hundert^ersten "},
                      OrdinalCase{"200", false, true, "zw^eihundertster "},
                      OrdinalCase{"1000", false, false, "ein t^ausendstens "},
                      OrdinalCase{"1003", true, true, "ein t^ausend dr^itte "},
                      OrdinalCase{"2000000", true, false, "zw^ei milli^onensten "}));

// The calls share one line on purpose, to show that a group is appended with a blank in front and
// none behind. A group of zeros adds nothing and returns 0, but with -1 as the last argument a
// zero is spoken. That argument also picks the form of one: 1 gives "ein" as before thousand, 2
// gives "eine" as before million.
TEST(GerNumbers, GroupReaderWritesOnePartOrNothing) {
    char line[GER_LINE_SIZE] = "";
    EXPECT_EQ(read_group(line, "000", 3, 1), 0);
    EXPECT_EQ(std::string(line), "");
    EXPECT_EQ(read_group(line, "1", 1, 1), 1);
    EXPECT_EQ(std::string(line), "ein");
    EXPECT_EQ(read_group(line, "1", 1, 2), 1);
    EXPECT_EQ(std::string(line), "ein eine");
    EXPECT_EQ(read_group(line, "0", 1, -1), 1);
    EXPECT_EQ(std::string(line), "ein eine n^ull");
}

// The cases sit on both sides of the limits: 1066 and 2000 are cardinals, 1100 and 1999 are read
// in hundreds. The part after the hundreds is a plain number, so 1905 ends in "f^\xFCnf" with no
// zero, and 1900 ends after "hundert".
TEST(GerNumbers, YearsOfDatesReadInHundredsFrom1100To1999AndElseAsCardinals) {
    const Case cases[] = {{"1999", "n^eun_zehn hundert n^eun_und_neunzig "},
                          {"1900", "n^eun_zehn hundert "},
                          {"1905", "n^eun_zehn hundert f^\xFCnf "},
                          {"1100", "^elf hundert "},
                          {"1066", "ein_t^ausend s^echs_und_sechzig "},
                          {"2000", "zwei_t^ausend "},
                          {"2024", "zwei_t^ausend v^ier_und_zwanzig "},
                          {"800", "^acht_hundert "}};
    for (const Case& c : cases) {
        char line[GER_LINE_SIZE] = "";
        read_year(line, c.digits);
        EXPECT_EQ(std::string(line), c.words) << c.digits;
    }
}

// The words for 2000 digits cannot fit in the line, so the reader has to stop early. It must still
// have written something, and the length must stay below GER_LINE_SIZE to leave room for the
// terminator.
TEST(GerNumbers, ALongDigitStringStaysInsideTheLine) {
    char line[GER_LINE_SIZE] = "";
    const std::string digits(2000, '7');
    EXPECT_GT(read_cardinal(line, digits.c_str()), 0);
    EXPECT_LT(std::string(line).size(), GER_LINE_SIZE);
}

} // namespace
