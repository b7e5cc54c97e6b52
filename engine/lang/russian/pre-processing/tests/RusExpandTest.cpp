// The Russian scanner's expansion routines, case by case: decimals,
// exponents, transliteration and the word tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "RusExpand.h"
#include "rus_codepages.h"

namespace {

using rus_test::W1251;

// Calls the expansion routines directly, without a task or harness. The three table-driven suites
// share one shape: Expand runs a routine on an empty line, and the test compares both the line and
// the returned word count with an ExpandCase. Inputs there are ASCII, and expected texts are
// converted from UTF-8 to Windows-1251 first. The remaining tests cover the word predicates,
// lower-casing in place and the limit of the line buffer.
struct ExpandCase {
    const char* in;
    const char* out; // UTF-8
    int words;
};

std::string Expand(int (*f)(char*, const char*), const char* in, int* words) {
    char line[rus::kRusLineSize] = "";
    *words = f(line, in);
    return line;
}

// Drops leading blanks and shrinks each run to one, but keeps a single blank at the end, so
// expected texts end with one.
std::string Squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

class RusDecimal : public ::testing::TestWithParam<ExpandCase> {};
TEST_P(RusDecimal, Reads) {
    int n = 0;
    EXPECT_EQ(Squeeze(Expand(rus::ReadDecimal, GetParam().in, &n)), W1251(GetParam().out));
    EXPECT_EQ(n, GetParam().words);
}
// The number of decimals picks the fraction's name: one gives tenths, two hundredths, three
// thousandths, and the zero of 05 is dropped. Four decimals are read digit by digit after
// запята<я, so 1,2468 makes 1 + 1 + 4 = 6 words. Sixteen digits split into 123 456 789 012 345 6,
// where 012 counts as two words, 7 in all.
INSTANTIATE_TEST_SUITE_P(Table, RusDecimal,
                         ::testing::Values(ExpandCase{"3,14", "3 це<лых 14 со<тых ", 4},
                                           ExpandCase{"2.5", "2 це<лых 5 деся<тых ", 4},
                                           ExpandCase{"1,1", "1 це<лая 1 деся<тая ", 4},
                                           ExpandCase{"0,05", "0 це<лых 5 со<тых ", 4},
                                           ExpandCase{"12,002", "12 це<лых 2 ты<сячных ", 4},
                                           ExpandCase{"1,2468", "1 запята<я 2 4 6 8 ", 6},
                                           ExpandCase{"2345678", "2345678 ", 1},
                                           ExpandCase{"1234567890123456", "123 456 789 0 12 345 6 ", 7}));

class RusExponent : public ::testing::TestWithParam<ExpandCase> {};
TEST_P(RusExponent, Reads) {
    int n = 0;
    EXPECT_EQ(Squeeze(Expand(rus::ReadExponent, GetParam().in, &n)), W1251(GetParam().out));
    EXPECT_EQ(n, GetParam().words);
}
// A minus in the exponent is spoken and counted, a plus is dropped: 4 words for 1,5, then 4 for
// the power phrase, then минус and 3, make 10.
INSTANTIATE_TEST_SUITE_P(
    Table, RusExponent,
    ::testing::Values(
        ExpandCase{"1,5e-3", "1 це<лая 5 деся<тых умноженное на 10 степень минус 3 ", 10},
        ExpandCase{"-2E+7", "минус 2 умноженное на 10 степень 7 ", 7}));

class RusTransliterate : public ::testing::TestWithParam<ExpandCase> {};
TEST_P(RusTransliterate, Maps) {
    int n = 0;
    EXPECT_EQ(Expand(rus::Transliterate, GetParam().in, &n), W1251(GetParam().out));
    EXPECT_EQ(n, GetParam().words);
}
// Letter groups go before single letters: sch, oo and ya turn schoolyard into щулярд. In cisco the
// c is с before i but к before o, and the digit of a1b is dropped.
INSTANTIATE_TEST_SUITE_P(Table, RusTransliterate,
                         ::testing::Values(ExpandCase{"hello", "хэлло ", 1},
                                           ExpandCase{"smith", "смит ", 1},
                                           ExpandCase{"hi", "хай ", 1},
                                           ExpandCase{"bbc", "ббк ", 1},
                                           ExpandCase{"schoolyard", "щулярд ", 1},
                                           ExpandCase{"yoyo", "ёё ", 1},
                                           ExpandCase{"you", "йу ", 1},
                                           ExpandCase{"tsar", "цар ", 1},
                                           ExpandCase{"cisco", "сиско ", 1},
                                           ExpandCase{"a1b", "аб ", 1}));

TEST(RusExpand, WordTests) {
    EXPECT_TRUE(rus::IsConsonantWord("bbc"));
    // Latin capitals do not count as a consonant word, though Cyrillic ones do below; hence the
    // scanner spells bbc but transliterates BBC.
    EXPECT_FALSE(rus::IsConsonantWord("BBC"));
    EXPECT_TRUE(rus::IsConsonantWord(W1251("ВВС").c_str()));
    EXPECT_TRUE(rus::MustSpell("ooo"));
    EXPECT_TRUE(rus::MustSpell("OOO"));
    EXPECT_TRUE(rus::MustSpell(""));
    // These Cyrillic letters look like the Latin ones above but are other bytes, and the scanner
    // keeps them as one word.
    EXPECT_FALSE(rus::MustSpell(W1251("ооо").c_str()));
    EXPECT_TRUE(rus::IsOneLetterWord(W1251("в").c_str()));
    EXPECT_FALSE(rus::IsOneLetterWord(W1251("вв").c_str()));
}

TEST(RusExpand, LowerCaseRusTakesBothAlphabets) {
    // The last two bytes are added raw, since W1251 would give a question mark for their
    // characters. Their small forms lie at different distances: 0xA2 goes to 0xA1, 0x8A to 0x9A.
    std::string s = W1251("ABCЯЁ") + "\xA2\x8A";
    rus::LowerCaseRus(s.data());
    EXPECT_EQ(s, W1251("abcяё") + "\xA1\x9A");
}

TEST(RusExpand, AppendsStayInTheLine) {
    char line[rus::kRusLineSize];
    // Leaves room for one more character before the closing zero, so the six letters spelled next
    // cannot fit.
    std::string full(rus::kRusLineSize - 2, 'x');
    std::snprintf(line, sizeof line, "%s", full.c_str());
    rus::SpellLetters(line, "abcdef");
    EXPECT_EQ(std::strlen(line), rus::kRusLineSize - 1);
}

} // namespace
