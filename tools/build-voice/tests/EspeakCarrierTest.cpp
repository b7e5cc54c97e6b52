// Carrier words: where the pair's phones stand in the carrier the
// synthesiser speaks (context phones, utterance edges, a side of two
// source phones), and the check of the events it reports.
#include <gtest/gtest.h>

#include "buildvoice/EspeakCarrier.h"

namespace {

using buildvoice::Carrier;
using buildvoice::CarrierEdges;
using buildvoice::CarrierRole;
using buildvoice::CarrierSide;
using buildvoice::PhonemeEvent;

constexpr CarrierSide kSilence{"_", CarrierRole::Silence};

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

} // namespace
