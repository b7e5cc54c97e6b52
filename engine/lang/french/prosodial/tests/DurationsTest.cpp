// Segment durations: the rhythm groups' tempo factors, the boundary and
// pause durations, a whole word worked by hand, and the cap of the
// pre-pause lengthening.
#include "prs_fixture.h"

namespace {

using namespace prs_test;

struct TempoCase {
    const char* name;
    std::vector<Word> words;
    int group;
    double tempo;
};

class Tempo : public ::testing::TestWithParam<TempoCase> {};

std::string Syllables(int n) {
    std::string s;
    for (int k = 0; k < n; ++k)
        s += "PA";
    return s;
}

} // namespace

TEST_P(Tempo, FactorOfTheGroup) {
    Canvas c;
    for (const Word& w : GetParam().words)
        ASSERT_EQ(c.read(w), 1);
    PrsRunSentence(*c);
    EXPECT_DOUBLE_EQ(PrsTempoFactor(*c, GetParam().group), GetParam().tempo);
}

// Marker 5: group type 0 (no group end); 0: type 1, ends on marker 0; 1:
// type 1 (a later group follows).
INSTANTIATE_TEST_SUITE_P(
    Groups, Tempo,
    ::testing::Values(
        TempoCase{"OneWordOneSyllable", {{0, 0, "PA"}}, 0, 1.1},
        TempoCase{"EightSyllablesEndingOnMarkerZeroRaised",
                  {{5, 0, Syllables(4)}, {0, 0, Syllables(4)}},
                  0,
                  1.04},
        TempoCase{"EightSyllablesWithoutMarkerZero",
                  {{5, 0, Syllables(4)}, {1, 0, Syllables(4)}},
                  0,
                  0.98},
        TempoCase{"ElevenSyllablesEndingOnMarkerZero",
                  {{5, 0, Syllables(5)}, {0, 0, Syllables(6)}},
                  0,
                  1.02},
        TempoCase{"FirstGroupOfFifteen", {{1, 0, Syllables(15)}}, 0, 0.96},
        TempoCase{"FirstGroupOfMoreIsFifteen", {{1, 0, Syllables(20)}}, 0, 0.96},
        TempoCase{
            "LaterGroupOfFifteen", {{1, 0, "PA"}, {1, 0, Syllables(15)}, {5, 0, "PA"}}, 1, 0.98},
        TempoCase{
            "LaterGroupOfTwelve", {{1, 0, "PA"}, {1, 0, Syllables(12)}, {5, 0, "PA"}}, 1, 0.96},
        TempoCase{"FirstGroupOfFour", {{1, 0, Syllables(4)}}, 0, 1.04},
        TempoCase{"LaterGroupOfFour", {{1, 0, "PA"}, {1, 0, Syllables(4)}, {5, 0, "PA"}}, 1, 1.02}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Durations, OneWordWorkedByHand) {
    // | L A, closing boundary appended; tempo 1.1. L: context 2, 140 x
    // (30 + 60) / 200 = 63; A: context 0, 170 x (65 + 145) / 200 = 178.5.
    Canvas c;
    c.run({{0, 0, "LA"}});
    EXPECT_EQ(c.codes(), "|,L,A,|");
    EXPECT_EQ(c->phoneme[0].duration, 30);
    EXPECT_EQ(c->phoneme[1].duration, 69);  // 63 x 1.1
    EXPECT_EQ(c->phoneme[2].duration, 196); // 178.5 x 1.1
}

TEST(Durations, BoundariesAndPauses) {
    Canvas c;
    c.run({{5, 500, "PA"}, {45, 0, "LA"}, {5, 2, "MA"}, {5, 0, "PA"}});
    EXPECT_EQ(c.codes(), "|,P,A,|,PA,|,L,A,|,M,A,|,P,A,|");
    EXPECT_EQ(c->phoneme[0].duration, 30);   // the sentence's leading boundary
    EXPECT_EQ(c->phoneme[3].duration, 70);   // closing, before a pause
    EXPECT_EQ(c->phoneme[4].duration, 500);  // the pause
    EXPECT_EQ(c->phoneme[5].duration, 30);   // leading, after the pause
    EXPECT_EQ(c->phoneme[8].duration, 120);  // leading, after a marker-45 word
    EXPECT_EQ(c->phoneme[11].duration, 110); // closing, pause 2
}

// Marker 54 (final context 1), pause 2 (closing boundary): the lengthening
// and the +50 of marker 54 pass 250 ms; the vowel is set to 240 (male) or
// 230 (female), then scaled by the tempo factor 1.1.
TEST(Durations, PrePauseLengtheningIsCapped) {
    for (int sex : {1, 0}) {
        Canvas c(Voice(sex));
        c.run({{54, 2, "OI\""}});
        EXPECT_EQ(c->phoneme[1].duration, sex == 1 ? 264 : 253) << sex;
    }
}
