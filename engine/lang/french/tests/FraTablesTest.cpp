// The French name tables against what they must hold: the count of every
// table, the symbol names in the order of the text helpers' symbol set,
// the sorted lists for bisection, and the names the spelling routines
// give through them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "french/FraTables.h"
#include "ucstext/TextNormalize.h"

namespace {

template <size_t N> int Count(const char* const (&)[N]) {
    return static_cast<int>(N);
}

TEST(FraTables, SymbolNamesFollowTheSymbolSet) {
    // The codes the names are given for, in the order they are given.
    const char kCodes[] = "\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F\x3A\x3B\x3C\x3D\x3E\x3F\x40\x5B\x5C\x5D\x5E\x5F\x60\x7B\x7C\x7D\x7E\x7F\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9D\x9E\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xD0\xD7\xD8\xDE\xDF\xF0\xF7\xF8\xFE";
    // Checked first and fatally, so a mistyped escape in the literal stops the test here. 103 is
    // also the bound of the loop over kSymbolNames further down.
    ASSERT_EQ(std::strlen(kCodes), 103u);
    EXPECT_STREQ(kCodes, ucstext::kSymbols);
}

TEST(FraTables, ListsAreSortedAndEnded) {
    EXPECT_EQ(fra::kConsonantPairCount, 319);
    EXPECT_EQ(fra::kPairExceptionCount, 12);
    // The bound stops short of the closing empty entry, which would sort before everything: with
    // 319 entries the last pair compared is 316 and 317. Strictly less also rejects duplicates,
    // and strcmp compares bytes as unsigned, so codes above 0x7F must come after the ASCII
    // letters.
    for (int i = 1; i + 1 < fra::kConsonantPairCount; ++i)
        EXPECT_LT(std::strcmp(fra::kConsonantPairs[i - 1], fra::kConsonantPairs[i]), 0) << i;
    for (int i = 1; i + 1 < fra::kPairExceptionCount; ++i)
        EXPECT_LT(std::strcmp(fra::kPairExceptions[i - 1], fra::kPairExceptions[i]), 0) << i;
    EXPECT_STREQ(fra::kConsonantPairs[fra::kConsonantPairCount - 1], "");
    EXPECT_STREQ(fra::kPairExceptions[fra::kPairExceptionCount - 1], "");
    EXPECT_TRUE(ucstext::IsInSortedList("ft", fra::kConsonantPairs, fra::kConsonantPairCount));
    EXPECT_FALSE(ucstext::IsInSortedList("fr", fra::kConsonantPairs, fra::kConsonantPairCount));
    EXPECT_TRUE(ucstext::IsInSortedList("xmas", fra::kPairExceptions, fra::kPairExceptionCount));
    // Unlike the two counts above, this one leaves out the closing empty entry, so index 213 is
    // the end mark and not a word. IsInList is passed no count.
    EXPECT_EQ(fra::kWordAbbreviationCount, 213);
    EXPECT_STREQ(fra::kWordAbbreviations[fra::kWordAbbreviationCount], "");
    EXPECT_TRUE(ucstext::IsInList("d\xE9pt", fra::kWordAbbreviations));
    // The literal is split because d is a hex digit and would be taken into the \xE9 escape; the p
    // in the line above needs no split.
    EXPECT_TRUE(ucstext::IsInList("\xE9" "dit", fra::kWordAbbreviations));
}

TEST(FraTables, EveryNameEndsWithABlankButPercent) {
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(std::string(fra::kLetterNames[i]).back(), ' ') << i;
    for (int i = 0; i < 103; ++i) {
        // The percent name runs straight into the name after it, as the "%a" case below shows with
        // "poursanah ".
        if (ucstext::kSymbols[i] == '%') continue;
        EXPECT_EQ(std::string(fra::kSymbolNames[i]).back(), ' ') << i;
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(std::string(fra::kDigitWords[i]).back(), ' ') << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(std::string(fra::kMonthNames[i]).back(), ' ') << i;
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(std::string(fra::kWebPrefixNames[i]).back(), ' ') << i;
}

struct SpellCase {
    const char* text;
    const char* names;
};

class FraSpelling : public ::testing::TestWithParam<SpellCase> {};

TEST_P(FraSpelling, NamesComeFromTheTables) {
    char line[ucstext::TEXT_LINE_SIZE] = "";
    ucstext::SpellMixed(line, GetParam().text, fra::kLetterNames, fra::kSymbolNames,
                        fra::kDigitWords);
    EXPECT_STREQ(line, GetParam().names);
}

// Both cases of a letter give one name, \xDF and \xFE are named as symbols, and a blank, which is
// not among the 103 symbols, adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FraSpelling,
    ::testing::Values(SpellCase{"aA", "ah ah "}, SpellCase{"\xDF", "b\xE9ta "},
                      SpellCase{"%a", "poursanah "}, SpellCase{"w9", "doublev\xE9 neuf "},
                      SpellCase{"\xA2", "cintt "}, SpellCase{"\xFE", "Thorn "},
                      SpellCase{" ", ""}));

TEST(FraTables, WebPrefixReadingsFollowThePrefixList) {
    char line[ucstext::TEXT_LINE_SIZE] = "";
    char text[] = "http://www.ici";
    ucstext::ReplacePrefix(line, text, fra::kWebPrefixNames);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the reading must open with these words, and whatever follows them is left unchecked.
    EXPECT_EQ(std::string(line).rfind("hachet\xE9t\xE9p\xE9" "deupoin slach-slach doublev\xE9 ", 0),
              0u)
        << line;
}

} // namespace
