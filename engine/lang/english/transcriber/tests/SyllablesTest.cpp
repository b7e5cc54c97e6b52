// Syllabification and stress of rule-made phone strings: boundaries from
// the phone tables, stress from the pattern table's known runs and the
// default rule for every other tag, and the table's shape.
#include <gtest/gtest.h>

#include <numeric>

#include "exsc/PhoneTries.h"
#include "exsc/StressTable.h"
#include "exsc/Syllables.h"

namespace {

class Syllables : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(eng::phone_tries_build(t_)); }
    void TearDown() override { eng::phone_tries_free(t_); }
    eng::PhoneTries t_;
};

struct Case {
    const char* in;
    const char* out;
};

TEST_F(Syllables, BoundariesBetweenVowels) {
    const Case cases[] = {
        {"h * e l ou", "h * e . l ou"},        // one consonant starts the next syllable
        {"w i n d ou", "w i n . d ou"},        // two, the second not ng: between them
        {"a s t r ii", "a . s t r ii"},        // a legal onset goes whole
        {"e k s t r @", "e k . s t r @"},      // the first cut leaving an onset
        {"s i ng @ r", "s i . ng @ r"},        // a lone ng still starts a syllable
        {"k ei @ s", "k ei @ s"},              // a full vowel before @ stays together
        {"r ii a k t", "r ii . a k t"},        // two vowels are two syllables
        {"@ @ k", "@ . @ k"},                  // @ after @ splits
        {"k a t | d o g", "k a t | d o g"},    // a cluster with a boundary is kept
        {"k a t ", "k a t "},                  // a trailing blank stays
        {"s t", "s t"},                        // no vowel, no boundary
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::syllabify(t_, c.in), c.out) << c.in;
}

TEST_F(Syllables, OverlongTextIsCut) {
    std::string in;
    for (int i = 0; i < 200; ++i)
        in += "k a ";
    const std::string out = eng::syllabify(t_, in);
    EXPECT_EQ(out.size(), eng::SYLL_TEXT_MAX);
    EXPECT_EQ(out.substr(0, 12), "k a . k a . ");
}

TEST_F(Syllables, OverlongClusterDropsWhatDoesNotFit) {
    std::string in = "a ";
    for (int i = 0; i < 60; ++i)
        in += "k ";
    in += "a";
    const std::string out = eng::syllabify(t_, in);
    EXPECT_LT(out.size(), 2 * 60u);
    EXPECT_EQ(out.substr(out.size() - 2), " a");
}

struct StressCase {
    const char* in;
    const char* tag;
    const char* out;
};

TEST_F(Syllables, StressFromRowsAndDefault) {
    const StressCase cases[] = {
        {"k a t", "NN", "k a * t"},                       // one heavy syllable
        {"b i . t ii . t @", nullptr, "b i . t ii * . t @"}, // L H @: the heavy second-last
        {"b i . t i . t i", "NN", "b i * . t i . t i"},     // L L L: the third-last
        {"@ . n=", nullptr, "@ . n="},                     // the last, but no full vowel
        {"h * e . l ou", nullptr, "h e * . l ou"},          // old marks go first
        {"dh @", "DT", "dh @"},                            // DT row (1, "@", ".")
        {"@ . b au t", "IN", "@ . b au * t"},               // IN row (2, "@H", ".*")
        {"@ . b au t", "NN", "@ . b au * t"},               // default: the last, the others reduced
        {"s t", nullptr, "s t"},                            // no vowel: no stress
        {"", nullptr, ""},
    };
    for (const StressCase& c : cases)
        EXPECT_EQ(eng::assign_stress(t_, c.in, c.tag), c.out) << c.in;
}

TEST_F(Syllables, WeightTests) {
    EXPECT_TRUE(eng::is_heavy(t_, "k ii"));   // long vowel
    EXPECT_TRUE(eng::is_heavy(t_, "k a t"));  // consonant after the vowel
    EXPECT_FALSE(eng::is_heavy(t_, "k a"));
    EXPECT_TRUE(eng::is_light(t_, "*k a"));
    EXPECT_FALSE(eng::is_light(t_, "k @"));
}

TEST(StressTable, EightySixTagsInByteOrderWithTheirRuns) {
    const auto tags = eng::stress_tags();
    ASSERT_EQ(tags.size(), 86u);
    EXPECT_EQ(std::accumulate(tags.begin(), tags.end(), 0,
                              [](int n, const eng::StressTag& t) { return n + t.expectedRows; }),
              3181);
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) { EXPECT_LT(std::string(tags[i - 1].tag), std::string(tags[i].tag)); }
        EXPECT_EQ(eng::find_stress_tag(tags[i].tag, tags, 86), static_cast<int>(i));
        // A run is either known whole or left to the default rule.
        EXPECT_TRUE(tags[i].rows.empty() || tags[i].rows.size() == static_cast<size_t>(tags[i].expectedRows))
            << tags[i].tag;
    }
    EXPECT_EQ(tags[static_cast<size_t>(eng::find_stress_tag("IN", tags, 86))].rows.size(), 10u);
    EXPECT_EQ(tags[static_cast<size_t>(eng::find_stress_tag("DT", tags, 86))].rows.size(), 5u);
    EXPECT_EQ(eng::find_stress_tag("XX", tags, 86), -1);
    EXPECT_EQ(eng::find_stress_tag(nullptr, tags, 86), -1);
}

} // namespace
