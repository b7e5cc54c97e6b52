// The Russian tables against their definitions: every entry of the
// Windows-1251 to CP866 output map, and the sizes and a few fixed entries
// of the scanner's vocabulary.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "RusTables.h"
#include "ppx/PpxContext.h"
#include "rus_codepages.h"

namespace {

// The output map as the module defines it, rule by rule.
int ExpectedDos(int b) {
    // Holds the single characters outside the letter runs; a byte from 0x80 to 0xBF that is
    // missing here maps to 0.
    static const std::map<int, int> kOthers = {
        {0xA8, 0xF0}, {0xB8, 0xF1}, {0xAA, 0xF2}, {0xBA, 0xF3}, {0xAF, 0xF4},
        {0xBF, 0xF5}, {0xA1, 0xF6}, {0xA2, 0xF7}, {0xB0, 0xF8}, {0x95, 0xF9},
        {0xB7, 0xFA}, {0xB9, 0xFC}, {0xA4, 0xFD}};
    if (b < 0x80) return b;
    if (b >= 0xC0 && b <= 0xDD) return b - 0x40;
    // These two capitals break the run: minus 0x40 would make them 0x9E and 0x9F, but the map
    // passes them through unchanged.
    if (b == 0xDE || b == 0xDF) return b;
    if (b >= 0xE0 && b <= 0xEF) return b - 0x40;
    // CP866 splits the small letters: 0xEF goes to 0xAF, but 0xF0 goes on at 0xE0, so the distance
    // changes here.
    if (b >= 0xF0) return b - 0x10;
    auto it = kOthers.find(b);
    return it == kOthers.end() ? 0 : it->second;
}

TEST(RusTables, OutputMapMatchesEveryEntry) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(kPpx1251To866[b], ExpectedDos(b)) << "byte " << b;
}

TEST(RusTables, OutputMapKeepsYuAndYaAndCutsTheNoBreakSpace) {
    EXPECT_EQ(kPpx1251To866[0xDE], 0xDE);
    EXPECT_EQ(kPpx1251To866[0xDF], 0xDF);
    EXPECT_EQ(kPpx1251To866[0xA0], 0);
    // The small letters map as the tests' own CP866 conversion says.
    EXPECT_EQ(kPpx1251To866[static_cast<unsigned char>(rus_test::W1251("я")[0])],
              static_cast<unsigned char>(rus_test::Dos("я")[0]));
}

TEST(RusTables, VocabularySizes) {
    // A character's position in its string is the index of its name, so each length must equal the
    // size of the name array; one character too many would index past its end.
    EXPECT_EQ(std::strlen(rus::kRusCapitals), 71u);
    EXPECT_EQ(std::strlen(rus::kRusSmalls), 71u);
    EXPECT_EQ(std::strlen(rus::kRusSymbols), 71u);
    EXPECT_EQ(std::strlen(rus::kRusOperators), 10u);
    // Reading the last character needs a name that is not empty, because strlen - 1 would wrap
    // round at zero.
    for (const char* n : rus::kRusLetterNames)
        EXPECT_EQ(n[std::strlen(n) - 1], ' ');
    for (const char* n : rus::kRusSymbolNames)
        EXPECT_EQ(n[std::strlen(n) - 1], ' ');
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(rus::kRusWebPrefixNames[i][std::strlen(rus::kRusWebPrefixNames[i]) - 1], ' ');
}

struct NameCase {
    unsigned char c;
    const char* utf8;
};

class RusSymbolNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RusSymbolNames, NameAtTheCharactersPosition) {
    // The member is an unsigned char, so 0xA0 and 0xB9 are passed as positive values, and strchr
    // converts them back to char for the search.
    const char* at = std::strchr(rus::kRusSymbols, GetParam().c);
    // Stops the case before the subtraction below, which has no meaning with a null pointer.
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(rus::kRusSymbolNames[at - rus::kRusSymbols], rus_test::W1251(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RusSymbolNames,
    ::testing::Values(NameCase{'!', "восклицательный знак "}, NameCase{',', "ударение "},
                      NameCase{'@', "ат "}, NameCase{0x7F, "неизвестное "},
                      NameCase{0xA0, "пространство "}, NameCase{0xB9, "номер "},
                      NameCase{0xBB, "закрыть кавычки "},
                      // Spoken correctly where the word list had typing slips.
                      NameCase{'%', "процентов "}, NameCase{';', "точка с запятой "},
                      NameCase{0x89, "процент "}));

TEST(RusTables, LetterNamesFollowBothStrings) {
    const char* c = std::strchr(rus::kRusCapitals, '\xC9'); // Й
    const char* s = std::strchr(rus::kRusSmalls, '\xE9');   // й
    ASSERT_TRUE(c && s);
    // One name array serves both cases, so a capital and its small letter must stand at the same
    // position.
    EXPECT_EQ(c - rus::kRusCapitals, s - rus::kRusSmalls);
    EXPECT_EQ(rus::kRusLetterNames[c - rus::kRusCapitals], rus_test::W1251("и короткое "));
    // Indexes count from 0: 25 is the 26th name and 70 the last of the 71.
    EXPECT_EQ(rus::kRusLetterNames[25], rus_test::W1251("зэд "));
    EXPECT_EQ(rus::kRusLetterNames[70], rus_test::W1251("се "));
}

} // namespace
