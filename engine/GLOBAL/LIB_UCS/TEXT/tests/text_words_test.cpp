// Word cutting, character classes, spelling with its length budget, and the
// list look-ups of the text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sycstd/SycStandard.h"
#include "ucstext/TextNormalize.h"

using namespace ucstext;

namespace {

// Letter names are looked up by position, so both alphabets must keep a letter and its capital at
// the same index; otherwise a capital would be spelled with another letter's name.
TEST(CharSets, CapitalsSitAtTheSamePositionsAsSmallLetters) {
    for (int i = 0; i < kAlphabetSize; ++i) {
        unsigned char cap = static_cast<unsigned char>(kCapitalAlphabet[i]);
        EXPECT_EQ(LowerCharAnsi(cap), static_cast<unsigned char>(kSmallAlphabet[i])) << i;
        EXPECT_EQ(LetterIndex(cap), i);
    }
    EXPECT_EQ(LetterIndex('1'), -1);
    EXPECT_EQ(SymbolIndex('!'), 0);
    // The first and last entries are checked, so a table and its count constant that drift apart
    // show up here.
    EXPECT_EQ(SymbolIndex(0xFE), kSymbolCount - 1);
    EXPECT_EQ(SymbolIndex('A'), -1);
    EXPECT_EQ(MathSymbolIndex(0xF7), kMathSymbolCount - 1);
}

TEST(CharSets, ClassTests) {
    EXPECT_TRUE(IsAllConsonants("bcd\xC7\xDF"));
    EXPECT_FALSE(IsAllConsonants("bad"));
    EXPECT_TRUE(IsAllVowels("aeiouy\xD8\xE9"));
    EXPECT_TRUE(IsAllUpper("ABC\xC9"));
    EXPECT_FALSE(IsAllUpper("ABc"));
    EXPECT_TRUE(IsAllLower("abc\xE9"));
    EXPECT_TRUE(IsAllSymbols("!?\xA7"));
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_TRUE(IsAllLetters("Caf\xE9"));
    EXPECT_FALSE(IsAllLetters("a b"));
    // Empty text passes, since it has no character that breaks the rule.
    EXPECT_TRUE(IsAllLetters(""));
    EXPECT_EQ(GetCase("ABC"), 2);
    // Text without letters has no small one either, so it gets the same answer as text in
    // capitals.
    EXPECT_EQ(GetCase("123"), 2);
    EXPECT_EQ(GetCase("abc"), 1);
    EXPECT_EQ(GetCase("Abc"), 0);
}

// The first word counts even when empty, which is why " a b" gives 3 and "  " gives 1. The second
// check ties the two functions together: CountWordsAfterFirst must stay exactly one below
// CountWords for each text.
TEST(Words, Counting) {
    struct {
        const char* text;
        int count;
    } cases[] = {{"", 1}, {"a", 1}, {"a b c", 3}, {" a b", 3}, {"a  b\t\nc ", 3}, {"  ", 1}};
    for (auto& c : cases) {
        EXPECT_EQ(CountWords(c.text), c.count) << "[" << c.text << "]";
        EXPECT_EQ(CountWordsAfterFirst(c.text), c.count - 1) << "[" << c.text << "]";
    }
}

TEST(Words, FirstWordTokenAndDigits) {
    char b[64];
    // The results are offsets to the start of the next word: 2 blanks, 5 letters and 2 blanks make
    // 9. "{x y}z" gives 5, because the token ends at the bracket even with no separator behind it.
    EXPECT_EQ(GetFirstWord(b, sizeof b, "  hello  world"), 9);
    EXPECT_STREQ(b, "hello");
    EXPECT_EQ(GetToken(b, sizeof b, "  [abc] word"), 8);
    EXPECT_STREQ(b, "[abc]");
    EXPECT_EQ(GetToken(b, sizeof b, "{x y}z"), 5);
    EXPECT_STREQ(b, "{x y}");
    EXPECT_EQ(GetToken(b, sizeof b, "word"), 4);
    EXPECT_STREQ(b, "word");
    // A bracket that is never closed takes the rest of the text.
    EXPECT_EQ(GetToken(b, sizeof b, "[open"), 5);
    EXPECT_STREQ(b, "[open");
    EXPECT_EQ(GetDigits(b, sizeof b, "ab12cd34"), 6);
    EXPECT_STREQ(b, "12");
    // With no later digits the offset is the end of the text, 4.
    EXPECT_EQ(GetDigits(b, sizeof b, "ab12"), 4);
    char tiny[4];
    // Only three characters fit, yet the offset is still 7, past "abcdef" and its blank, so a
    // small buffer does not make a caller lose its place.
    EXPECT_EQ(GetFirstWord(tiny, sizeof tiny, "abcdef gh"), 7);
    EXPECT_STREQ(tiny, "abc");
}

TEST(Words, EditingInPlace) {
    char t[32] = "b c  \t";
    PrependWord(t, sizeof t, "a");
    EXPECT_STREQ(t, "a b c");
    // With no old text the blank that follows the word is trimmed off again.
    char e[8] = "";
    PrependWord(e, sizeof e, "w");
    EXPECT_STREQ(e, "w");
    char cut[8] = "defgh";
    PrependWord(cut, sizeof cut, "abc"); // the tail of the old text is cut
    EXPECT_STREQ(cut, "abc def");
    char p[16] = "mail";
    PrependString(p, sizeof p, "e-");
    EXPECT_STREQ(p, "e-mail");
    char r[32] = "a--b--c-";
    // The single dash at the end is not a full match and stays.
    EXPECT_EQ(RemoveAll(r, "--"), 2);
    EXPECT_STREQ(r, "abc-");
    EXPECT_EQ(RemoveAll(r, ""), 0);
    char d[16];
    CopyTrimRight(d, sizeof d, "abc \r\n");
    EXPECT_STREQ(d, "abc");
    EXPECT_EQ(StrSpan("aab-c", "ab"), 3);
    // Bytes above 0x7F must match in the set as well, whether char is signed or not.
    EXPECT_EQ(StrSpan("\xE9\xE9x", "\xE9"), 2);
    // The literal is split because a hex escape takes every hex digit that follows: "\xC0B" would
    // be read as one escape.
    char lower[] = "\xC0"
                   "B\xC7\x8A\x9F\xDF";
    LowerCaseAnsi(lower);
    // 0x8A and 0x9F map to 0x9A and 0xFF, which are not at the usual distance of 0x20. 0xDF is
    // already small and stays.
    EXPECT_STREQ(lower, "\xE0"
                        "b\xE7\x9A\xFF\xDF");
}

// Seven bytes become quotes, seven become dashes and three become dots; the x shows that other
// bytes are left alone.
TEST(Words, NormalizePunctuationMapsQuotesDashesAndDots) {
    char b[] = "'`\x82\x91\x92\xB4\xB8-_\x96\x97\x98\xAD\xAF.\x95\xB7x";
    int n = static_cast<int>(std::strlen(b));
    EXPECT_EQ(NormalizePunctuation(b, n), n);
    EXPECT_STREQ(b, "'''''''-------...x");
}

// Names carry their own trailing blank.
const char* const* letter_names() {
    // Static, so the returned pointers stay valid after the call; the lists are built on the first
    // call only.
    static std::vector<std::string> names;
    static std::vector<const char*> ptrs;
    if (ptrs.empty()) {
        for (int i = 0; i < kAlphabetSize; ++i)
            names.push_back("L" + std::to_string(i) + " ");
        // Pointers are taken only once all names are stored. A growing vector moves its strings,
        // and pointers taken earlier could then dangle.
        for (auto& s : names)
            ptrs.push_back(s.c_str());
    }
    return ptrs.data();
}

const char* const kDigitNames[] = {"zero ", "one ", "two ",   "three ", "four ",
                                   "five ", "six ", "seven ", "eight ", "nine "};

TEST(Spelling, LettersOfEitherAlphabetByPosition) {
    char line[TEXT_LINE_SIZE] = "";
    // The dash has no letter index and is skipped without using any budget. The capital B gets the
    // name at the same position as b, L8.
    EXPECT_EQ(SpellLetters(line, "aB-\xC9", letter_names()), 3);
    EXPECT_STREQ(line, "L0 L8 L14 ");
}

TEST(Spelling, StopsAtTheFirstNameBeyondTheRunningLimit) {
    // Entries left null are skipped by the speller, so only the two names set here can use the
    // budget.
    const char* names[kAlphabetSize] = {};
    names[0] = "abcde "; // 6 characters
    names[8] = "xy ";    // 3 characters
    char line[TEXT_LINE_SIZE];
    std::memset(line, 'q', 1015);
    line[1015] = 0;
    // The second name would fit by itself, 1,015 + 3 = 1,018, but the refused one stays in the
    // running length and has already stopped the call.
    EXPECT_EQ(SpellLetters(line, "ab", names), 0);
    EXPECT_EQ(std::strlen(line), 1015u); // neither: 1,021 then refused for good
    line[1014] = 0;
    EXPECT_EQ(SpellLetters(line, "b", names), 1); // 1,017 fits
    EXPECT_STREQ(line + 1014, "xy ");
    // Ending the line earlier sets up the next case; the text before that point is still all q.
    line[1013] = 0;
    EXPECT_EQ(SpellLetters(line, "ba", names), 1); // 1,016, then 1,022
    EXPECT_STREQ(line + 1013, "xy ");
}

TEST(Spelling, DigitsCountNamesAndTheBudgetAppliesThere) {
    char line[TEXT_LINE_SIZE] = "";
    // SpellDigits returns the number of names appended, not of words; the letter between the
    // digits has no name here and is skipped.
    EXPECT_EQ(SpellDigits(line, "2a0", kDigitNames), 2);
    EXPECT_STREQ(line, "two zero ");
    std::memset(line, 'q', 1016);
    line[1016] = 0;
    EXPECT_EQ(SpellDigits(line, "1", kDigitNames), 0); // 1,020 is not below the limit
    line[1015] = 0;
    EXPECT_EQ(SpellDigits(line, "11", kDigitNames), 1); // 1,019, then 1,023
    EXPECT_EQ(std::strlen(line), 1019u);
}

TEST(Spelling, MixedTakesDigitThenSymbolThenLetter) {
    const char* symbols[kSymbolCount];
    for (int i = 0; i < kSymbolCount; ++i)
        symbols[i] = "sym ";
    char line[TEXT_LINE_SIZE] = "";
    // 0x8A is both a symbol and a capital letter: the symbol name wins.
    EXPECT_EQ(SpellMixed(line, "a1!\x8A\x01", letter_names(), symbols, kDigitNames), 4);
    EXPECT_STREQ(line, "L0 one sym sym ");
    char s[TEXT_LINE_SIZE] = "";
    EXPECT_EQ(SpellSymbols(s, "a!b?", symbols), 2);
    EXPECT_STREQ(s, "sym sym ");
}

TEST(Spelling, SingleNamesAndPrefixes) {
    const char* math[kMathSymbolCount];
    for (int i = 0; i < kMathSymbolCount; ++i)
        math[i] = "plus or minus ";
    char line[TEXT_LINE_SIZE] = "";
    // The result is the number of words in the name, not of names: "plus or minus " gives 3.
    EXPECT_EQ(AppendMathSymbolName(line, 0xB1, math), 3);
    EXPECT_EQ(AppendMathSymbolName(line, 'a', math), 0);
    EXPECT_STREQ(line, "plus or minus ");
    line[0] = 0;
    // Numbers count from 1, so "3" takes the third entry, which is "two " in a table that starts
    // at zero.
    EXPECT_EQ(AppendByNumber(line, "3", kDigitNames), 1);
    EXPECT_STREQ(line, "two ");

    // Each prefix needs a name, since the first prefix that matches decides which entry is used.
    const char* spoken[kPrefixCount];
    for (int i = 0; i < kPrefixCount; ++i)
        spoken[i] = "p ";
    spoken[3] = "h t t p w w w ";
    char url[32] = "http://www.example";
    line[0] = 0;
    // The prefix is cut from the text and its name goes to the line; the result counts the name's
    // seven words.
    EXPECT_EQ(ReplacePrefix(line, url, spoken), 7);
    EXPECT_STREQ(url, "example");
    EXPECT_STREQ(line, "h t t p w w w ");
    char none[] = "example";
    EXPECT_EQ(ReplacePrefix(line, none, spoken), 0);
    // In memory this starts with two backslashes, which are a prefix of their own.
    char unc[] = "\\\\server";
    EXPECT_EQ(ReplacePrefix(line, unc, spoken), 1);
    EXPECT_STREQ(unc, "server");

    // Appenders without a budget still stop at the line buffer.
    std::memset(line, 'q', TEXT_LINE_SIZE - 3);
    // Two characters are still free before the terminator. The name has 14, so it is refused whole
    // instead of being cut, and the line keeps its length.
    line[TEXT_LINE_SIZE - 3] = 0;
    EXPECT_EQ(AppendMathSymbolName(line, 0xB1, math), 0);
    EXPECT_EQ(std::strlen(line), TEXT_LINE_SIZE - 3);
}

TEST(Lists, PlainAndSortedLookUps) {
    // The empty string ends the list; these look-ups are given no size.
    const char* const list[] = {"km", "kg", ""};
    EXPECT_TRUE(IsInList("kg", list));
    EXPECT_FALSE(IsInList("k", list));
    EXPECT_TRUE(ContainsAnyOf("10kg", list));
    EXPECT_FALSE(ContainsAnyOf("10 g", list));

    // Sorted by unsigned bytes: 0xE9 sorts after every ASCII letter.
    const char* const sorted[] = {"abc", "b", "dr", "mme", "st", "\xE9t\xE9", ""};
    // The size counts the closing empty string too, so the loops over real entries stop at size -
    // 1.
    const int size = 7;
    // Checks the data before the look-ups: a table out of order would make a sorted search miss
    // entries. strcmp compares bytes as unsigned, which is the order wanted here.
    for (int i = 1; i < size - 1; ++i)
        ASSERT_LT(std::strcmp(sorted[i - 1], sorted[i]), 0);
    for (int i = 0; i < size - 1; ++i)
        EXPECT_TRUE(IsInSortedList(sorted[i], sorted, size)) << i;
    // Misses before the first entry, between entries and after the last, plus "mm", which is only
    // the start of an entry.
    for (const char* miss : {"a", "c", "zz", "\xFF", "mm"})
        EXPECT_FALSE(IsInSortedList(miss, sorted, size)) << miss;
    // A size of 1 covers just the closing empty string, so not even the first entry may be found.
    EXPECT_FALSE(IsInSortedList("abc", sorted, 1));

    // Keys and values alternate, sorted by key, and the size counts strings, not pairs. The
    // look-ups check that "sr" is not mistaken for "sra" and that a mere start such as "s" finds
    // nothing.
    const char* const pairs[] = {"dr", "doutor", "sr", "senhor", "sra", "senhora", "", ""};
    EXPECT_STREQ(FindInSortedPairs("sr", pairs, 8), "senhor");
    EXPECT_STREQ(FindInSortedPairs("sra", pairs, 8), "senhora");
    EXPECT_STREQ(FindInSortedPairs("dr", pairs, 8), "doutor");
    EXPECT_EQ(FindInSortedPairs("s", pairs, 8), nullptr);
    // Size 2 leaves room for the closing pair only, so nothing is found.
    EXPECT_EQ(FindInSortedPairs("dr", pairs, 2), nullptr);
}

} // namespace
