// The vowel table keeps its fixed (telling) rows and their equalities,
// and clamps every index to its rows; the consonant and pause tables.
#include <gtest/gtest.h>

#include <vector>

#include "sorb/ProsodyTables.h"

namespace {

// The indices e, c and d choose a block of 25 values, and b picks one row of five within it.
struct Telling {
    int e, c, d;
    std::vector<int32_t> rows; // b = 1..5, five values each
};

class VowelTable : public ::testing::TestWithParam<Telling> {};

TEST_P(VowelTable, TellingRowsAreKept) {
    const Telling& t = GetParam();
    std::vector<int32_t> got;
    for (int b = 1; b <= 5; ++b)
        got.insert(got.end(), sorb::VowelRow(t.e, t.c, t.d, b), sorb::VowelRow(t.e, t.c, t.d, b) + 5);
    EXPECT_EQ(got, t.rows);
}

// Each list runs through b in order: in the first block b = 1 is 86 77 108 113 113 and b = 2
// starts at 65. In the last block the rows for b = 3, 4 and 5 are identical.
INSTANTIATE_TEST_SUITE_P(
    Rows, VowelTable,
    ::testing::Values(
        Telling{1, 1, 1, {86, 77, 108, 113, 113, 65, 56, 99, 98, 95, 64, 56, 104, 101, 96,
                          39, 30, 103, 102, 101, 30, 30, 106, 105, 102}},
        Telling{4, 3, 2, {86, 91, 87, 82, 85, 85, 82, 100, 95, 89, 65, 61, 107, 103, 98,
                          54, 47, 109, 106, 104, 61, 57, 111, 109, 104}},
        Telling{2, 3, 2, {92, 75, 125, 141, 154, 65, 75, 100, 101, 101, 63, 57, 94, 90, 88,
                          47, 39, 97, 93, 93, 63, 54, 95, 94, 95}},
        Telling{2, 3, 1, {109, 109, 103, 118, 142, 64, 60, 88, 89, 87, 53, 35, 89, 89, 90,
                          53, 35, 89, 89, 90, 53, 35, 89, 89, 90}}));

// Compares values rather than addresses, so two separately stored blocks with the same numbers
// count as equal.
bool SameBlock(int e1, int e2, int c, int d) {
    for (int b = 1; b <= 5; ++b)
        for (int k = 0; k < 5; ++k)
            if (sorb::VowelRow(e1, c, d, b)[k] != sorb::VowelRow(e2, c, d, b)[k]) return false;
    return true;
}

TEST(VowelTableEqualities, TypesOneAndThreeAndTheOnesThatDifferOnlyInPlaces) {
    for (int c = 1; c <= 3; ++c)
        for (int d = 1; d <= 3; ++d) {
            EXPECT_TRUE(SameBlock(1, 3, c, d)) << c << d;
            // Type 4 is held equal to type 1 for c = 1 and 3 only; nothing is asserted for c = 2.
            if (c != 2) {
                EXPECT_TRUE(SameBlock(1, 4, c, d)) << c << d;
            }
            // Type 5 is held equal for c = 1 and 2 only.
            if (c != 3) {
                EXPECT_TRUE(SameBlock(1, 5, c, d)) << c << d;
            }
        }
}

// These compare pointers, so an index out of range must land on the very row at the limit, not
// just on equal numbers.
TEST(VowelTableIndex, ClampedToItsRows) {
    EXPECT_EQ(sorb::VowelRow(1, 1, 1, 0), sorb::VowelRow(1, 1, 1, 1));
    EXPECT_EQ(sorb::VowelRow(1, 1, 1, -7), sorb::VowelRow(1, 1, 1, 1));
    EXPECT_EQ(sorb::VowelRow(1, 1, 1, 7), sorb::VowelRow(1, 1, 1, 5));
    // Three indices are clamped at once: 12 down to 9, 0 up to 1 and 9 down to 3.
    EXPECT_EQ(sorb::VowelRow(12, 0, 9, 3), sorb::VowelRow(9, 1, 3, 3));
    // The highest indices give the last row, whose five values end exactly where the table ends.
    EXPECT_EQ(sorb::VowelRow(9, 3, 3, 5) + 5, sorb::VowelTable() + sorb::kVowelTableSize);
}

TEST(ConsonantAndPauseTables, Values) {
    EXPECT_EQ(sorb::ConsonantDuration(5001), 85);
    EXPECT_EQ(sorb::ConsonantDuration(5016), 128);
    EXPECT_EQ(sorb::ConsonantDuration(5025), 80);
    EXPECT_EQ(sorb::ConsonantDuration(5031), 73);
    EXPECT_EQ(sorb::ConsonantDuration(5033), 100);
    // A code without a consonant duration gives 0; 5026 is the vowel A.
    EXPECT_EQ(sorb::ConsonantDuration(5026), 0);
    EXPECT_EQ(sorb::PauseDuration(15002), 440);
    EXPECT_EQ(sorb::PauseDuration(15009), 92);
    EXPECT_EQ(sorb::PauseCode(15002), 5041);
    EXPECT_EQ(sorb::PauseCode(15004), 5000);
}

} // namespace
