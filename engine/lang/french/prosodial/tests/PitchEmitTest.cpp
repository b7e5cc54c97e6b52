// The pitch pass and the items it sends: byte-exact phone payloads, the
// leading "# " and the unsent closing boundary, "^ " before a pause, two
// parts for a long final vowel, split vowels as two items, the schwa sent
// as "EU", ramps from the default pitch after a pause, and the clamped
// pitch change.
#include "prs_fixture.h"

namespace {

using namespace prs_test;

std::vector<uint8_t> Bytes(const SycItem& it) {
    return std::vector<uint8_t>(it.data, it.data + (it.length < 0 ? -it.length : it.length));
}

// Runs the pitch pass again after the durations were changed by hand.
void Repitch(PrsCan& c) {
    for (int k = 0; k < c.outCount; ++k)
        SycRelease(nullptr, &c.out[static_cast<size_t>(k)]);
    c.outCount = 0;
    ComputePitchAndEmit(c);
}

} // namespace

TEST(PitchEmit, OneWordByteExact) {
    Canvas c;
    c.run({{0, 0, "LA"}});
    // "# " of 30 ms; L rises 5 Hz to the vowel's start (82); A falls to 77.
    // The appended closing boundary is not sent.
    EXPECT_EQ(Output(*c), (std::vector<std::string>{"# 0 30/0", "L 77 69/5", "A 82 196/-5"}));
    EXPECT_EQ(Bytes(c->out[0]), (std::vector<uint8_t>{1, 0, '#', ' ', 0, 0, 0, 0, 30, 0, 0, 0}));
    EXPECT_EQ(Bytes(c->out[2]),
              (std::vector<uint8_t>{1, 0, 'A', ' ', 82, 0, 0, 0, 196, 0xFB, 0, 0}));
}

TEST(PitchEmit, PauseWithRisingToneSendsCaretThenSilence) {
    Canvas c;
    c.run({{1, 500, "LA"}});
    const std::vector<std::string> out = Output(*c);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], "# 0 30/0");
    EXPECT_EQ(out[3], "^ 0 70/0");
    EXPECT_EQ(out[4], "SIL 500");
}

TEST(PitchEmit, LongFinalVowelOfARisingWordGoesInTwoParts) {
    Canvas c;
    c.run({{1, 2, "LA"}});
    c->phoneme[2].duration = 300;
    Repitch(*c);
    const std::vector<std::string> out = Output(*c);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], "A 93 150/16 150/17"); // 93 -> (93 + 126) / 2 -> 126
    EXPECT_EQ(Bytes(c->out[2]).size(), 16u);
    EXPECT_EQ(out[3], "# 0 110/0");
}

TEST(PitchEmit, SplitVowelWithDoublingGoesAsTwoItems) {
    Canvas c(Voice(1, 1, 1));
    c.run({{1, 2, "LEU\""}});
    const std::vector<std::string> out = Output(*c);
    ASSERT_EQ(out.size(), 5u);
    const int d = c->phoneme[2].duration;
    EXPECT_EQ(out[2], "EU 93 " + std::to_string(d / 2) + "/18");
    EXPECT_EQ(out[3], "EU 111 " + std::to_string(d / 2) + "/15");
}

TEST(PitchEmit, FemaleVoiceWithTheSchwaOptionSendsEu) {
    for (int schwaEu : {1, 0}) {
        Canvas c(Voice(0, 0, 0, schwaEu, 0));
        c.run({{5, 0, "LAPE"}});
        const std::vector<std::string> out = Output(*c);
        ASSERT_EQ(out.size(), 5u);
        EXPECT_EQ(out[4].substr(0, 3), schwaEu ? "EU " : "E 1") << out[4];
    }
}

TEST(PitchEmit, RunAfterAPauseStartsFromTheDefaultPitch) {
    for (int sex : {1, 0}) {
        Canvas c(Voice(sex));
        c.run({{5, 500, "LA"}, {5, 0, "MSA"}});
        const std::vector<std::string> out = Output(*c);
        ASSERT_GE(out.size(), 7u);
        EXPECT_EQ(out[4], "SIL 500");
        EXPECT_EQ(out[5], "# 0 30/0");
        EXPECT_EQ(out[6].rfind(sex == 1 ? "M 95 " : "M 188 ", 0), 0u) << out[6];
    }
}

TEST(PhonePayload, OneAndTwoPartsByteExact) {
    const PhonePart one[] = {{300, 200}};
    EXPECT_EQ(PhonePayload("CH", 260, one),
              (std::array<uint8_t, 16>{1, 0, 'C', 'H', 4, 1, 0, 0, 255, 127, 0, 0}));
    const PhonePart two[] = {{20, -300}, {40, 12}};
    EXPECT_EQ(PhonePayload("R ", 90, two),
              (std::array<uint8_t, 16>{2, 0, 'R', ' ', 90, 0, 0, 0, 20, 0x80, 0, 0, 40, 12, 0, 0}));
}

// A fall of 200 Hz is written as the steepest fall a byte holds, never as
// a rise.
TEST(PhonePayload, PitchChangeIsClampedNotWrapped) {
    EXPECT_EQ(PitchChangeByte(-200), -128);
    EXPECT_EQ(PitchChangeByte(200), 127);
    EXPECT_EQ(PitchChangeByte(-128), -128);
    EXPECT_EQ(PitchChangeByte(-5), -5);
}

TEST(QueueOutput, FullListReleasesTheItem) {
    Canvas c;
    for (int k = 0; k < PRS_OUTPUT; ++k) {
        SycItem it;
        it.kind = SYC_SIL;
        QueueOutput(*c, it);
    }
    SycItem extra;
    extra.kind = SYC_PHO;
    extra.length = 12;
    ASSERT_EQ(SycTake(nullptr, &extra), 12);
    QueueOutput(*c, extra);
    EXPECT_EQ(c->outCount, PRS_OUTPUT);
    EXPECT_NE(c.report().find("[X7] Buffer prosodeur plein; item ignor\x82\n"), std::string::npos);
}

// With consonant doubling a voiced fricative after a vowel goes in two
// halves, and an R after a T in 20 ms from a fixed low start, then the rest.
TEST(PitchEmit, DoublingSendsTwoPartConsonants) {
    Canvas c(Voice(1, 1, 1));
    c.run({{5, 0, "AVATRA"}});
    const std::vector<std::string> out = Output(*c);
    ASSERT_EQ(out.size(), 7u);
    const int v = c->phoneme[2].duration, r = c->phoneme[5].duration;
    EXPECT_EQ(out[2].substr(0, 2), "V ");
    EXPECT_NE(out[2].find(" " + std::to_string(v / 2) + "/"), std::string::npos) << out[2];
    EXPECT_EQ(Bytes(c->out[2]).size(), 16u);
    EXPECT_EQ(out[4].substr(0, 2), "T ");
    EXPECT_TRUE(out[5].rfind("R 79 20/2 ", 0) == 0 || out[5].rfind("R 88 20/4 ", 0) == 0 ||
                out[5].rfind("R 90 20/10 ", 0) == 0)
        << out[5];
    EXPECT_NE(out[5].find(" " + std::to_string(r - 20) + "/"), std::string::npos) << out[5];
    Canvas plain(Voice(1));
    plain.run({{5, 0, "AVATRA"}});
    EXPECT_EQ(Bytes(plain->out[2]).size(), 12u);
    EXPECT_EQ(Bytes(plain->out[5]).size(), 12u);
}
