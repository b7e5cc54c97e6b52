// The voice tables: pitch and speed levels from the probed values, voice
// ids and their rows, and the voice menu's items against both.
#include <gtest/gtest.h>

#include <set>

#include "VoiceTable.h"

using namespace clipora;

// Checks the levels computed from a pitch and a speed, then looks voice ids up and compares the
// rows found with those the menu items carry. An id can fail in two ways that the tests keep
// apart: no entry at all, or an entry whose row is -1.
struct LevelCase {
    std::uint32_t p, s;
    Levels want;
};

class LevelTable : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTable, ThreeLevelsEach) {
    const Levels l = computeLevels(GetParam().p, GetParam().s);
    const Levels& w = GetParam().want;
    EXPECT_EQ(l.pitchHigh, w.pitchHigh);
    EXPECT_EQ(l.pitchBase, w.pitchBase);
    EXPECT_EQ(l.pitchLow, w.pitchLow);
    EXPECT_EQ(l.speedFast, w.speedFast);
    EXPECT_EQ(l.speedBase, w.speedBase);
    EXPECT_EQ(l.speedSlow, w.speedSlow);
}

// The expected values are double, same and half for pitch, and four thirds, same and two thirds
// for speed, rounded to the nearest with halves up: 7 gives 14, 7, 4 and 10 gives 13, 10, 7.
INSTANTIATE_TEST_SUITE_P(Values, LevelTable,
                         ::testing::Values(LevelCase{100, 150, {200, 100, 50, 200, 150, 100}},
                                           LevelCase{1, 1, {2, 1, 1, 1, 1, 1}},
                                           LevelCase{0, 0, {0, 0, 0, 0, 0, 0}},
                                           LevelCase{7, 10, {14, 7, 4, 13, 10, 7}}));

TEST(VoiceIds, IdsWithoutAnEntry) {
    for (int id : {0, 16, 18, 20, 22, 99, -1})
        EXPECT_FALSE(findVoiceId(id).has_value()) << id;
    const auto further = findVoiceId(21);
    ASSERT_TRUE(further.has_value());
    EXPECT_EQ(further->row, -1);
    EXPECT_EQ(further->flagBitmap, 0);
}

TEST(VoiceIds, EveryRowButEightHasOneIdAndTheMenuAgrees) {
    std::set<int> rows;
    for (int id = 1; id <= 21; ++id)
        if (auto v = findVoiceId(id); v && v->row >= 0) {
            EXPECT_TRUE(rows.insert(v->row).second) << id;
            EXPECT_GE(v->flagBitmap, 255);
            EXPECT_LE(v->flagBitmap, 264);
        }
    // Ids 16, 18 and 20 have no entry and 21 has row -1, so 17 of the 21 ids remain, each with a
    // row of its own.
    EXPECT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows.count(8), 0u);
    for (const VoiceMenuItem& item : voiceMenuItems()) {
        const auto v = findVoiceId(item.voice);
        ASSERT_TRUE(v.has_value()) << item.command;
        EXPECT_EQ(v->row, item.row) << item.command;
    }
    EXPECT_EQ(voiceMenuItems().back().caption, "Latin American Spanish");
    EXPECT_EQ(voiceEntries()[11].group, 5);
}
