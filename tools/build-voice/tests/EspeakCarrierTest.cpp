// Carrier words: where the pair's phones stand in the carrier the
// synthesiser speaks (context phones, utterance edges, a side of two
// source phones), and the check of the events it reports.
#include <gtest/gtest.h>

#include "buildvoice/EspeakCarrier.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using buildvoice::Carrier;
using buildvoice::CarrierEdges;
using buildvoice::CarrierRole;
using buildvoice::CarrierSide;
using buildvoice::PhonemeEvent;

const CarrierSide kSilence{"_", CarrierRole::Silence};

struct CarrierCase {
    CarrierSide left, right;
    CarrierEdges edges;
    const char* text;
    int left_at, left_count, right_at, right_count;
};

class Carriers : public ::testing::TestWithParam<CarrierCase> {};

TEST_P(Carriers, PhonesAndSidesStandWhereAsked) {
    const CarrierCase& k = GetParam();
    const Carrier c = buildvoice::MakeCarrier(k.left, k.right, "a", "t", k.edges);
    EXPECT_EQ(buildvoice::CarrierText(c), k.text);
    EXPECT_EQ(c.left, k.left_at);
    EXPECT_EQ(c.right, k.right_at);
    if (c.left >= 0) {
        EXPECT_EQ(c.leftCount, k.left_count);
    }
    if (c.right >= 0) {
        EXPECT_EQ(c.rightCount, k.right_count);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Carriers,
    ::testing::Values(
        CarrierCase{{"b", CarrierRole::Consonant}, {"'a", CarrierRole::Vowel}, {}, "[[a|b|'a|t]]",
                    1, 1, 2, 1},
        // A consonant at the edge: no context vowel on that side.
        CarrierCase{{"b", CarrierRole::Consonant}, {"a", CarrierRole::Vowel}, {true, false},
                    "[[b|a|t]]", 0, 1, 1, 1},
        CarrierCase{{"o", CarrierRole::Vowel}, {"b", CarrierRole::Consonant}, {false, true},
                    "[[t|o|b]]", 1, 1, 2, 1},
        // A vowel keeps its context consonant whatever the edges say.
        CarrierCase{{"o", CarrierRole::Vowel}, {"e", CarrierRole::Vowel}, {true, true},
                    "[[t|o|e|t]]", 1, 1, 2, 1},
        CarrierCase{kSilence, {"d", CarrierRole::Consonant}, {}, "[[d|a]]", -1, 1, 0, 1},
        // Two source phones of one side, one segment.
        CarrierCase{{"w+a", CarrierRole::Vowel}, {"l", CarrierRole::Consonant}, {},
                    "[[t|w|a|l|a]]", 1, 2, 3, 1},
        CarrierCase{{"t", CarrierRole::Consonant}, {"'w+a", CarrierRole::Vowel}, {},
                    "[[a|t|'w|a|t]]", 1, 1, 2, 2},
        // Kept apart by a syllable break.
        CarrierCase{{"i", CarrierRole::Vowel}, {"a", CarrierRole::Vowel}, {false, false, true},
                    "[[t|i||a|t]]", 1, 1, 2, 1},
        CarrierCase{kSilence, {"a", CarrierRole::Vowel}, {false, false, true}, "[[a|t]]", -1, 1,
                    0, 1}));

TEST(SideParts, SplitsAtThePlusAndKeepsTheStressOnTheFirst) {
    EXPECT_EQ(buildvoice::SideParts("a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(buildvoice::SideParts("'w+a"), (std::vector<std::string>{"'w", "a"}));
    EXPECT_EQ(buildvoice::SideParts("j+E~"), (std::vector<std::string>{"j", "E~"}));
    EXPECT_EQ(buildvoice::SideParts(""), (std::vector<std::string>{""}));
}

TEST(MatchEvents, ATwoPhoneSideHasOneSpanPerSourcePhone) {
    const Carrier c = buildvoice::MakeCarrier({"w+a", CarrierRole::Vowel},
                                              {"l", CarrierRole::Consonant});
    const std::vector<PhonemeEvent> events = {{"t", 0},   {"w", 100}, {"a", 200},
                                              {"l", 400}, {"a", 500}, {"_:", 700}};
    const auto m = buildvoice::MatchEvents(c, events, 800);
    ASSERT_TRUE(m.error.empty()) << m.error;
    ASSERT_EQ(m.spans.size(), 5u);
    EXPECT_EQ(m.spans[static_cast<size_t>(c.left)].start, 100);
    EXPECT_EQ(m.spans[static_cast<size_t>(c.left + c.leftCount - 1)].end, 400);
}

TEST(MatchEvents, ALinkingRAfterAnRVowelGoesToThatVowelAndNoOtherPhonesR) {
    const Carrier nurse = buildvoice::MakeCarrier({"'3:", CarrierRole::Vowel},
                                                  {"'a", CarrierRole::Vowel});
    const std::vector<PhonemeEvent> linked = {
        {"t", 0}, {"3:", 100}, {"r", 300}, {"a", 400}, {"t", 600}, {"_:", 700}};
    const auto m = buildvoice::MatchEvents(nurse, linked, 800);
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_EQ(m.glidesAbsorbed, 1);
    EXPECT_EQ(m.spans[static_cast<size_t>(nurse.left)].end, 400);
    // A schwa is not linked so: the r is a phone nobody asked for.
    const Carrier schwa = buildvoice::MakeCarrier({"@", CarrierRole::Vowel},
                                                  {"'a", CarrierRole::Vowel});
    const std::vector<PhonemeEvent> intrusive = {
        {"t", 0}, {"@", 100}, {"r-", 300}, {"a", 400}, {"t", 600}, {"_:", 700}};
    EXPECT_FALSE(buildvoice::MatchEvents(schwa, intrusive, 800).error.empty());
    // An r asked for after an r-vowel is the pair's own phone.
    const Carrier asked = buildvoice::MakeCarrier({"'A:", CarrierRole::Vowel},
                                                  {"r", CarrierRole::Consonant});
    const std::vector<PhonemeEvent> own = {
        {"t", 0}, {"A:", 100}, {"r", 300}, {"a", 400}, {"_:", 700}};
    const auto r = buildvoice::MatchEvents(asked, own, 800);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.glidesAbsorbed, 0);
}

TEST(MatchEvents, AGlideOfNoLengthInsideATwoPhoneSideIsKept) {
    const Carrier c = buildvoice::MakeCarrier({"l", CarrierRole::Consonant},
                                              {"w+a", CarrierRole::Vowel});
    const std::vector<PhonemeEvent> events = {{"a", 0}, {"l", 100}, {"w", 200}, {"a", 200},
                                              {"t", 400}};
    const auto m = buildvoice::MatchEvents(c, events, 500);
    ASSERT_TRUE(m.error.empty()) << m.error;
    EXPECT_EQ(m.spans[static_cast<size_t>(c.right)].start, 200);
    EXPECT_EQ(m.spans[static_cast<size_t>(c.right + 1)].end, 400);
    // Between two sides, a phone that does not move on is still refused.
    const auto bad = buildvoice::MatchEvents(c, {{"a", 0}, {"l", 100}, {"w", 100}, {"a", 200},
                                                 {"t", 400}}, 500);
    EXPECT_EQ(bad.error, "phone \"w\" does not move on");
}

TEST(MatchEvents, AnAllophoneTheSynthesiserChoseIsRefused) {
    const Carrier c = buildvoice::MakeCarrier({"a", CarrierRole::Vowel},
                                              {"b", CarrierRole::Consonant});
    const auto m = buildvoice::MatchEvents(c, {{"t", 0}, {"a", 100}, {"B", 300}, {"a", 400}}, 600);
    EXPECT_EQ(m.error, "\"B\" where \"b\" was asked");
}

// A vowel (loud tone), then what comes before the next phone's event, then
// that phone (noise), at 16 kHz: a stop's closure reported with its burst.
struct ClosureCase {
    const char* what;
    float gapLevel;  // of the stretch before the event, against the vowel's 8000
    int gapSamples;  // its length
    long wantStart;  // where the second phone then starts
};

class Closures : public ::testing::TestWithParam<ClosureCase> {};

TEST_P(Closures, ASilenceBeforeAnEventGoesToThePhoneAfterIt) {
    const ClosureCase& k = GetParam();
    std::vector<float> pcm;
    for (int i = 0; i < 2000; ++i)
        pcm.push_back(8000.0f * static_cast<float>(std::sin(i * 0.07)));
    for (int i = 0; i < k.gapSamples; ++i)
        pcm.push_back(k.gapLevel * static_cast<float>(std::sin(i * 0.05)));
    const long event = static_cast<long>(pcm.size());
    uint32_t seed = 1;
    for (int i = 0; i < 800; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pcm.push_back(static_cast<float>(static_cast<int>(seed >> 20) - 2048));
    }
    buildvoice::EventMatch m;
    m.spans = {{0, event}, {event, static_cast<long>(pcm.size())}};
    const int moved = buildvoice::MoveClosures(&m, pcm, 16000);
    EXPECT_EQ(moved, k.wantStart == event ? 0 : 1) << k.what;
    EXPECT_EQ(m.spans[1].start, k.wantStart) << k.what;
    EXPECT_EQ(m.spans[0].end, m.spans[1].start) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Closures,
    ::testing::Values(
        // 50 ms of silence: whole 5 ms frames of it go to the stop.
        ClosureCase{"voiceless closure", 0.0f, 800, 2000 + 800 - 10 * 80},
        ClosureCase{"quiet closure with an echo", 200.0f, 800, 2000 + 800 - 10 * 80},
        // A voiced stop's bar is reported at its start: nothing comes before.
        ClosureCase{"voice bar, 14 dB down", 1600.0f, 800, 2800},
        ClosureCase{"no gap (a fricative)", 0.0f, 0, 2000},
        // One frame is no closure.
        ClosureCase{"5 ms", 0.0f, 80, 2080}));

TEST(Closures, AtLeastAThirdOfThePhoneBeforeIsKept) {
    std::vector<float> pcm(3000, 0.0f);
    for (int i = 0; i < 300; ++i)
        pcm[static_cast<size_t>(i)] = 8000.0f * static_cast<float>(std::sin(i * 0.07));
    for (int i = 2400; i < 3000; ++i)
        pcm[static_cast<size_t>(i)] = 4000.0f * static_cast<float>(std::sin(i * 0.9));
    buildvoice::EventMatch m;
    m.spans = {{0, 2400}, {2400, 3000}};
    ASSERT_EQ(buildvoice::MoveClosures(&m, pcm, 16000), 1);
    EXPECT_GE(m.spans[1].start, 800);
    EXPECT_LT(m.spans[1].start, 800 + 80);
}

} // namespace
