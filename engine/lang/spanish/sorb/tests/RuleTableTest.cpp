// The rule tables of sorb and their pass: the tables hold all their rows
// (counted here) and sort as the pass needs; the pass picks the longest
// listed match, lets a later duplicate win and drops codes no entry covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sorb/RuleTable.h"
#include "sorb/SorbCodes.h"
#include "sorb/SorbTables.h"

namespace {

using sorb::RuleTable;

RuleTable Letters(std::vector<const char*> rows) {
    std::vector<sorb::RuleRow> parsed;
    int bad = 0;
    sorb::ParseRules(rows, sorb::Side::Letters, sorb::Side::Letters, &parsed, &bad);
    EXPECT_EQ(bad, 0);
    return sorb::BuildTable(parsed, {});
}

std::vector<int32_t> Pass(const std::vector<int32_t>& in, const RuleTable& t) {
    std::vector<int32_t> out(64);
    const int n = sorb::RulePass(in.data(), in.size(), out.data(), out.size(), t);
    EXPECT_EQ(out[static_cast<size_t>(n)], sorb::kEnd);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::vector<int32_t> Codes(const char* notation) {
    int bad = 0;
    sorb::RuleRow r = sorb::ParseRule(std::string(notation) + " >", sorb::Side::Letters,
                                      sorb::Side::Letters, &bad);
    EXPECT_EQ(bad, 0);
    return r.match;
}

TEST(RulePass, TheLongerEntryThatSortsLaterIsApplied) {
    const RuleTable t = Letters({"s e r ] > s e r ]", "s e r ] [ q u e ] > s e r ] [ q u e ]"});
    std::vector<int32_t> in = Codes("[ s e r ] [ q u e ]");
    in.push_back(sorb::kEnd);
    EXPECT_EQ(Pass(in, t), Codes("s e r ] [ q u e ]"));
}

TEST(RulePass, EmptyInputGivesOnlyTheEnd) {
    const RuleTable t = Letters({"a > b"});
    EXPECT_TRUE(Pass({sorb::kEnd}, t).empty());
}

TEST(RulePass, SecondOfTwoEqualMatchPartsCountsAndUncoveredCodesDrop) {
    const RuleTable t = Letters({"a > x", "a > y"});
    EXPECT_EQ(Pass(Codes("a q a"), t), Codes("y y"));
}

TEST(RulePass, InPlaceWhenOutputsAreNoLonger) {
    const RuleTable t = sorb::Tables().context;
    std::vector<int32_t> v = {4141, 4100, 4100, sorb::kEnd};
    const int n = sorb::RulePass(v.data(), v.size(), v.data(), v.size(), t);
    v.resize(static_cast<size_t>(n));
    EXPECT_EQ(v, (std::vector<int32_t>{4141, 4300, 4320}));
}

TEST(RulePass, OutputIsCutAtItsRoom) {
    const RuleTable t = Letters({"a > b b b"});
    std::vector<int32_t> in = Codes("a a");
    std::vector<int32_t> out(4);
    bool cut = false;
    const int n = sorb::RulePass(in.data(), in.size(), out.data(), out.size(), t, &cut);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(cut);
    EXPECT_EQ(out[3], sorb::kEnd);
}

// The tables' sizes. The word-class and context tables were once 1,112
// and 320 entries with rows that later rows of the same match part
// overrode; only the rows that count are kept.
struct TableCount {
    const char* name;
    const RuleTable* table;
    int entries;
};

class Tables : public ::testing::TestWithParam<TableCount> {};

TEST_P(Tables, HoldEveryRowSortedWithoutBadTokens) {
    const RuleTable& t = *GetParam().table;
    EXPECT_EQ(t.entries, GetParam().entries) << GetParam().name;
    EXPECT_EQ(t.badTokens, 0);
    // Entries ascend by match part, so the start index only shortens the walk.
    std::vector<std::vector<int32_t>> parts;
    for (size_t at = 0; t.codes[at] != sorb::kEnd;) {
        std::vector<int32_t> m;
        while (t.codes[at] != sorb::kPartEnd)
            m.push_back(t.codes[at++]);
        ++at;
        while (t.codes[at] != sorb::kPartEnd)
            ++at;
        ++at;
        parts.push_back(m);
    }
    EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
    for (size_t i = 0; i < t.thresholds.size() && t.thresholds[i] != 0; ++i)
        EXPECT_EQ(t.codes[static_cast<size_t>(t.offsets[i])], t.thresholds[i]);
}

const sorb::SorbTables& T = sorb::Tables();
INSTANTIATE_TEST_SUITE_P(
    All, Tables,
    ::testing::Values(TableCount{"word class", &T.wordClass, 1094},
                      TableCount{"context", &T.context, 305}, TableCount{"break", &T.breaks, 406},
                      TableCount{"phrase type", &T.phraseType, 20},
                      TableCount{"letter to sound", &T.letterToSound, 182},
                      TableCount{"phonological", &T.phonological, 306}));

TEST(WordClassTable, ListsAsGiven) {
    // 557 whole words, 466 endings, 70 multiword units and the last entry.
    EXPECT_EQ(sorb::WordClassRowsGiven(), 557 + 466 + 70 + 1);
}

TEST(ClassNames, TableRowsAndNames) {
    // 72 named rows, 106 blank-named codes, the blank second row of 4302.
    EXPECT_EQ(sorb::ClassNameRows(), 72 + 106 + 1);
    EXPECT_STREQ(sorb::ClassName(4330), "VERBO\t ");
    EXPECT_STREQ(sorb::ClassName(4302), "CATEGORIA_NUM  ");
    EXPECT_STREQ(sorb::ClassName(4104), " ");
    EXPECT_STREQ(sorb::ClassName(120), "");
}

struct TagCase {
    const char* tag;
    int32_t cls;
};
class TagClasses : public ::testing::TestWithParam<TagCase> {};
TEST_P(TagClasses, FirstEqualNameWins) {
    EXPECT_EQ(sorb::TagWordClass(GetParam().tag), GetParam().cls);
}
INSTANTIATE_TEST_SUITE_P(All, TagClasses,
                         ::testing::Values(TagCase{"NP", 4305}, TagCase{"VBNF", 4400},
                                           TagCase{"PRP$", 4342}, TagCase{"CC", 4310},
                                           TagCase{"UH", 4395}, TagCase{"MD", 4000},
                                           TagCase{"", 4000}));

} // namespace
