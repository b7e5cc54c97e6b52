// The Russian code sets against their definitions: every listed set, the
// empty ones, and the indices outside every table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rus_codepages.h"
#include "russian/RusCodeSets.h"

namespace {

using rus::CodeSetTable;

// A set is a counted byte string: s[0] holds how many codes follow from s[1]. The copy into a
// vector of int lets a failed comparison print numbers instead of raw bytes. CodeSet has to give a
// readable set even for an index outside the table, because s[0] is read unchecked.
std::vector<int> Codes(CodeSetTable t, int i) {
    const uint8_t* s = rus::CodeSet(t, i);
    std::vector<int> v;
    for (int k = 1; k <= s[0]; ++k)
        v.push_back(s[k]);
    return v;
}

class RusCodeSets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(rus::AllocCodeSets());
        rus::BuildCodeSets();
    }
    void TearDown() override { rus::FreeCodeSets(); }
};

using V = std::vector<int>;

TEST_F(RusCodeSets, NounToAdjective) {
    const V expected[15] = {{},         {20, 27, 33}, {21, 28, 34}, {21, 28, 34},
                            {22, 29, 35}, {23, 24, 30, 36}, {25, 31, 37}, {26, 32, 38},
                            {26, 32, 38}, {39},         {40},         {41},
                            {42, 43},   {44},         {45}};
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(Codes(CodeSetTable::NounToAdjective, k), expected[k]) << k;
}

TEST_F(RusCodeSets, AdjectiveToNoun) {
    // Rows 20 to 45 are the inverse of NounToAdjective, filled in runs. Codes 23 and 24 take
    // first[3] and first[4], both {5}, which matches noun row 5 listing 23, 24, 30 and 36. Rows 27
    // to 32 and 33 to 38 share one pattern. The rows left untouched, 0 to 6 and 14 to 19, must be
    // empty.
    std::vector<V> expected(46);
    const V six[6] = {{1}, {2, 3}, {4}, {5}, {6}, {7, 8}};
    const V first[7] = {{1}, {2, 3}, {4}, {5}, {5}, {6}, {7, 8}};
    for (int i = 0; i < 7; ++i)
        expected[20 + i] = first[i];
    for (int i = 0; i < 6; ++i)
        expected[27 + i] = expected[33 + i] = six[i];
    const V last[7] = {{9}, {10}, {11}, {12}, {12}, {13}, {14}};
    for (int i = 0; i < 7; ++i)
        expected[39 + i] = last[i];
    const V low[7] = {{82}, {82, 83, 85, 86}, {84}, {85}, {86}, {87}, {88}};
    for (int i = 0; i < 7; ++i)
        expected[7 + i] = low[i];
    for (int k = 0; k < 46; ++k)
        EXPECT_EQ(Codes(CodeSetTable::AdjectiveToNoun, k), expected[k]) << k;
}

TEST_F(RusCodeSets, NounToNumeralAndGovernment) {
    std::vector<V> numeral(15);
    numeral[2] = numeral[10] = {82, 83, 85};
    numeral[11] = {84};
    numeral[13] = {87};
    numeral[14] = {88};
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(Codes(CodeSetTable::NounToNumeral, k), numeral[k]) << k;
    std::vector<V> gov(97);
    for (int i : {5, 12, 31, 37, 38, 51, 55, 68})
        gov[i] = {6};
    gov[35] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int i : {42, 54, 86, 92})
        gov[i] = {1, 5};
    gov[43] = gov[93] = {1};
    gov[44] = gov[56] = {1, 6};
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(Codes(CodeSetTable::GovernmentSets, i), gov[i]) << i;
}

TEST_F(RusCodeSets, SecondClassYoForms) {
    std::vector<V> yo(103);
    yo[6] = yo[48] = yo[59] = {2};
    yo[28] = {1, 2, 3, 4, 5, 6};
    yo[60] = {2, 4};
    for (int i = 0; i < 103; ++i)
        EXPECT_EQ(Codes(CodeSetTable::Class2YoForms, i), yo[i]) << i;
}

TEST_F(RusCodeSets, IndexOutsideEveryTableIsEmpty) {
    EXPECT_TRUE(Codes(CodeSetTable::GovernmentSets, 97).empty());
    EXPECT_TRUE(Codes(CodeSetTable::NounToAdjective, -1).empty());
    // Row 200 lies past the 46 rows of this table, so the answer must be false. Row 35 holds the
    // codes 1 to 8, which puts 8 inside and 9 just outside.
    EXPECT_FALSE(rus::InCodeSet(CodeSetTable::AdjectiveToNoun, 200, 1));
    EXPECT_TRUE(rus::InCodeSet(CodeSetTable::GovernmentSets, 35, 8));
    EXPECT_FALSE(rus::InCodeSet(CodeSetTable::GovernmentSets, 35, 9));
}

TEST_F(RusCodeSets, MakeCodeSetKeepsNineteen) {
    uint8_t set[rus::kCodeSetSize];
    // The argument list ends at the 0. Of the 21 codes given, the first 19 are kept behind the
    // count byte, while 20 and 21 are dropped.
    rus::MakeCodeSet(set, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                     21, 0);
    EXPECT_EQ(set[0], 19);
    EXPECT_EQ(set[19], 19);
}

// No fixture is needed, so the lists work without AllocCodeSets. The blanks at both ends let a
// word be searched for together with its blanks, which keeps о from being found inside по.
TEST(RusPrepositions, ListsByCase) {
    using rus_test::Dos;
    EXPECT_EQ(std::string(rus::PrepositionList(4)), Dos(" к К по По ко Ко "));
    EXPECT_EQ(std::string(rus::PrepositionList(11)), Dos(" к К по По ко Ко "));
    EXPECT_EQ(std::string(rus::PrepositionList(7)), Dos(" о О при При "));
    EXPECT_EQ(std::string(rus::PrepositionList(14)), Dos(" в В во Во на На о О при При "));
    EXPECT_NE(std::string(rus::PrepositionList(3)).find(Dos(" из-под Из-под ")), std::string::npos);
    EXPECT_EQ(std::string(rus::PrepositionList(13)), std::string(rus::PrepositionList(6)));
    for (int k : {0, 1, 9, 15, -1})
        EXPECT_STREQ(rus::PrepositionList(k), "");
}

} // namespace
