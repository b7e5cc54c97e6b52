// The letter records of the words: stress distances, the phonetic flags,
// the mark counts and the intonation marks written into the records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rus_can_fixture.h"
#include "russian/RusLetters.h"

namespace {

using rus_test::Dos;

class RusLetters : public RusCanFixture {
  protected:
    // Words count from 1 in the sentence, so utf8[0] goes to words[1]. The text is stored in the
    // DOS code page, one byte per letter, and the records are built only after all words are in
    // place.
    void Words(const std::vector<std::string>& utf8) {
        can_.wordCount = static_cast<int>(utf8.size());
        for (size_t i = 0; i < utf8.size(); ++i)
            std::snprintf(can_.words[i + 1], rus::kWordTextSize, "%s", Dos(utf8[i]).c_str());
        ASSERT_TRUE(rus::BuildLetterRecords(&can_));
    }
    std::vector<int> Distances(int w) {
        std::vector<int> d;
        const rus::AbzEntry& e = can_.abz[w];
        for (int i = 0; i < e.count; ++i)
            if (e.par[i].flags & rus::kLetterVowel) d.push_back(e.par[i].distance);
        return d;
    }
};

struct DistanceCase {
    const char* word;
    std::vector<int> distances;
    uint32_t marks;
};

class RusLetterDistances : public RusLetters, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(RusLetterDistances, AgainstTheStressedVowel) {
    Words({GetParam().word});
    EXPECT_EQ(Distances(1), GetParam().distances);
    EXPECT_EQ(can_.abz[1].marks, GetParam().marks);
}

// The zero goes to the last marked vowel, whichever mark it carries: in сло<во> the second о is 0
// and the first, marked with <, is -1. A word without marks has 0 on each vowel, so only its mark
// count of 0 tells it from a stressed one.
INSTANTIATE_TEST_SUITE_P(Table, RusLetterDistances,
                         ::testing::Values(DistanceCase{"моло<ко", {-1, 0, 1}, 0x01},
                                           DistanceCase{"сло<во>", {-1, 0}, 0x11},
                                           DistanceCase{"молоко", {0, 0, 0}, 0},
                                           DistanceCase{"э>мгэ>-у<", {-2, -1, 0}, 0x31}));

TEST_F(RusLetters, SoftConsonantsAndTheLastLetter) {
    Words({"день"});
    const rus::AbzEntry& e = can_.abz[1];
    ASSERT_EQ(e.count, 4);
    EXPECT_EQ(e.par[0].letter, static_cast<uint8_t>(Dos("Д")[0]));
    EXPECT_TRUE(e.par[0].flags & rus::kLetterSoft);
    EXPECT_TRUE(e.par[0].flags & rus::kLetterVoiced);
    // The flag for the last letter goes to н, not to the ь after it, although ь has its own record
    // and is counted among the four.
    EXPECT_TRUE(e.par[2].flags & rus::kLetterLast);
    EXPECT_TRUE(e.par[2].flags & rus::kLetterSonorant);
    EXPECT_FALSE(e.par[3].flags & rus::kLetterLast);
    EXPECT_EQ(e.par[3].kind, 2);
    EXPECT_EQ(e.par[3].letter, static_cast<uint8_t>(Dos("ь")[0]));
}

TEST_F(RusLetters, KindsAndPositions) {
    Words({"Чаъ"});
    const rus::AbzEntry& e = can_.abz[1];
    ASSERT_EQ(e.count, 3);
    EXPECT_EQ(e.par[0].kind, 4);
    EXPECT_TRUE(e.par[0].flags & rus::kLetterSoft);
    EXPECT_TRUE(e.par[0].flags & rus::kLetterVoiceless);
    EXPECT_EQ(e.par[1].letter, static_cast<uint8_t>(Dos("А")[0]));
    EXPECT_EQ(e.par[2].kind, 8);
    // Positions count from 0 within the word, while word numbers count from 1.
    EXPECT_EQ(e.par[2].position, 2);
    EXPECT_EQ(e.par[2].word, 1);
}

TEST_F(RusLetters, IntonationMarksGoToTheirLetters) {
    Words({"да"});
    // A mark belongs to the letter before it. Pitches are kept in signed bytes, so 200 is stored
    // as 200 - 256 = -56. There is room for three, and the fourth, [t5], is dropped without moving
    // the count past 3.
    const std::string text = Dos("д") + "[e12][l3]" + Dos("а") + "[t120][t200][t1][t5]";
    rus::ParseLetterMarks(&can_, 1, text.c_str());
    const rus::AbzEntry& e = can_.abz[1];
    EXPECT_EQ(e.par[0].energy, 12);
    EXPECT_EQ(e.par[0].length, 3);
    EXPECT_EQ(e.par[1].pitch[0], 120);
    EXPECT_EQ(e.par[1].pitch[1], -56);
    EXPECT_EQ(e.par[1].pitch[2], 1);
    EXPECT_EQ(e.par[1].pitchCount, 3);
    // Marks after no letter, or for a word outside the sentence, go nowhere.
    rus::ParseLetterMarks(&can_, 1, "[e1]");
    rus::ParseLetterMarks(&can_, 5, text.c_str());
    EXPECT_EQ(e.par[0].energy, 12);
}

} // namespace
