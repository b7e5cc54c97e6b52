// The phone tables against their counts and classes, the letter trie over
// each of them (every row found at its number, prefixes, longer strings
// and the empty string not found), and the field splitter.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engcommon/LetterTrie.h"
#include "engcommon/PhoneTables.h"

namespace {

using namespace eng;

// Pairs a table's rows with the enumerator its trie is built from, so one test can hold the two to
// the same names in the same order. The count is written out by hand, so a row added or lost fails
// the test.
struct TableCase {
    const char* name;
    std::span<const StringRow> (*rows)();
    // Takes a zero-based row number and must give null at the row count; trie_build gets no count,
    // so that null has to end the table.
    RowEnumerator names;
    size_t count;
};

class PhoneTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(PhoneTable, TrieFindsEveryRowAtItsNumber) {
    const TableCase& c = GetParam();
    const auto rows = c.rows();
    ASSERT_EQ(rows.size(), c.count);
    EXPECT_EQ(c.names(static_cast<int>(c.count)), nullptr);
    // A name given twice could not be found at both of its numbers, so the set must end up as
    // large as the table.
    std::set<std::string> distinct;
    LetterTrie* trie = trie_build(c.names);
    ASSERT_NE(trie, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        distinct.insert(rows[i].name);
        EXPECT_STREQ(c.names(static_cast<int>(i)), rows[i].name);
        // The trie numbers rows from 1 and keeps 0 for "not found", hence the one added to the
        // index.
        EXPECT_EQ(trie_find(rows[i].name, trie), static_cast<int>(i) + 1) << rows[i].name;
    }
    EXPECT_EQ(distinct.size(), rows.size());
    trie_free(trie);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PhoneTable,
    ::testing::Values(TableCase{"onsets", onset_clusters, onset_name, 52},
                      TableCase{"codas", coda_clusters, coda_name, 181},
                      TableCase{"vowels", vowel_classes, vowel_name, 25},
                      TableCase{"consonants", consonant_classes, consonant_name, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts blanks plus one: "s k l" has two blanks and gives 3. This relies on single blanks between
// phones and none at the ends.
int phones_in(const char* cluster) {
    int n = 1;
    for (const char* p = cluster; *p; ++p)
        n += *p == ' ';
    return n;
}

TEST(PhoneClasses, ClustersCountTheirPhones) {
    // In the two cluster tables cls holds the number of phones, not a sound class as in the vowel
    // and consonant tables.
    for (auto rows : {onset_clusters(), coda_clusters()})
        for (const StringRow& r : rows)
            EXPECT_EQ(r.cls, phones_in(r.name)) << r.name;
}

TEST(PhoneClasses, VowelsAndConsonantsByClass) {
    // Names are joined in table order, each with a blank after it, so the expected strings fix the
    // order within a class as well as its members. The vowel strings hold 1 + 6 + 6 + 8 + 4 = 25
    // names, the whole table.
    std::map<int, std::string> vowels, consonants;
    for (const StringRow& r : vowel_classes())
        vowels[r.cls] += std::string(r.name) + " ";
    for (const StringRow& r : consonant_classes())
        consonants[r.cls] += std::string(r.name) + " ";
    EXPECT_EQ(vowels[1], "@ ");
    EXPECT_EQ(vowels[2], "a e i o u uh ");
    EXPECT_EQ(vowels[3], "@@ aa ii oo uu ah ");
    EXPECT_EQ(vowels[4], "ai au e@ ei i@ oi ou u@ ");
    EXPECT_EQ(vowels[-1], "l= m= n= r= ");
    EXPECT_EQ(consonants[1], "ch f h k p s sh t th ");
    EXPECT_EQ(consonants[2], "b d dh g jh v z zh ");
    EXPECT_EQ(consonants[3], "m n ng ");
    EXPECT_EQ(consonants[4], "w y ");
    EXPECT_EQ(consonants[5], "l r ");
}

TEST(LetterTrieFind, NgIsRow13OfClass3) {
    LetterTrie* trie = trie_build(consonant_name);
    const int row = trie_find("ng", trie);
    EXPECT_EQ(row, 13);
    // The found number is one-based, so row 13 is element 12 of the table.
    EXPECT_EQ(consonant_classes()[static_cast<size_t>(row - 1)].cls, 3);
    trie_free(trie);
}

// The empty name in the middle uses up a number without ending the table, which puts "s" at row 3;
// the null at index 3 ends it.
const char* only_skl(int row) {
    static const char* const names[] = {"s k l", "", "s", nullptr};
    return row >= 0 && row < 4 ? names[row] : nullptr;
}

TEST(LetterTrieFind, OnlyWholeNamesAreFound) {
    LetterTrie* trie = trie_build(only_skl);
    struct Case {
        const char* text;
        // "s k" is a path inside the trie but no row ends there, so it gives 0, and so does the
        // empty string although row 2 bears that name.
        int row;
    } cases[] = {{"s k l", 1}, {"s k", 0}, {"s k l x", 0}, {"", 0}, {"s", 3}, {"k", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(trie_find(c.text, trie), c.row) << '"' << c.text << '"';
    EXPECT_EQ(trie_find(nullptr, trie), 0);
    EXPECT_EQ(trie_find("s", nullptr), 0);
    trie_free(trie);
}

TEST(LetterTrieWalk, APrefixWalkedOnceFindsWhatTheWholeStringFinds) {
    LetterTrie* trie = trie_build(only_skl);
    struct Case {
        const char* prefix;
        const char* rest;
        int row;
    } cases[] = {{"s", " k l", 1}, {"s k", " l", 1}, {"s k l", "", 1}, {"", "s k l", 1},
                 {"s", "", 3},     {"s", " k", 0},  {"s k l", " x", 0}, {"k", "", 0},
                 {"x", " k l", 0}, {"", "", 0}};
    for (const Case& c : cases) {
        const std::string whole = std::string(c.prefix) + c.rest;
        ASSERT_EQ(trie_find(whole.c_str(), trie), c.row) << '"' << whole << '"';
        // The inner walk's position is the start of the outer one, and trie_row_at turns the last
        // position into a row. A failed prefix gives -1, which the second walk must pass on: "x"
        // then " k l" ends at row 0.
        EXPECT_EQ(trie_row_at(trie_walk(c.rest, trie, trie_walk(c.prefix, trie)), trie), c.row)
            << '"' << c.prefix << "\" + \"" << c.rest << '"';
    }
    EXPECT_EQ(trie_walk("x", trie), -1);
    EXPECT_EQ(trie_walk("k", trie, -1), -1);
    EXPECT_EQ(trie_walk(nullptr, trie), -1);
    EXPECT_EQ(trie_walk("s", nullptr), -1);
    EXPECT_EQ(trie_row_at(-1, trie), 0);
    EXPECT_EQ(trie_row_at(0, nullptr), 0);
    trie_free(trie);
}

// A trie built after another was freed (maybe at its address) has a serial
// of its own: what is kept of one trie's answers is known stale by it.
TEST(LetterTrieSerial, EveryBuildHasItsOwnSerial) {
    LetterTrie* a = trie_build(only_skl);
    // The serial is copied out before the free, as the trie cannot be read afterwards.
    const uint64_t first = a->serial;
    trie_free(a);
    LetterTrie* b = trie_build(only_skl);
    EXPECT_NE(first, 0u);
    EXPECT_NE(b->serial, first);
    trie_free(b);
}

// Bytes from 0x80 up are negative where char is signed (0xFF becomes -1), so a lookup must treat
// them as unsigned. "a\xFF" and "ab" share their first letter, which puts a high and a low byte at
// the same branch.
const char* high_letters(int row) {
    static const char* const names[] = {"\xE9t\xE9", "a\xFF", "ab", nullptr};
    return row >= 0 && row < 4 ? names[row] : nullptr;
}

TEST(LetterTrieFind, LettersAboveSevenBitsAreFound) {
    LetterTrie* trie = trie_build(high_letters);
    EXPECT_EQ(trie_find("\xE9t\xE9", trie), 1);
    EXPECT_EQ(trie_find("a\xFF", trie), 2);
    EXPECT_EQ(trie_find("ab", trie), 3);
    EXPECT_EQ(trie_find("a", trie), 0);
    trie_free(trie);
}

} // namespace
