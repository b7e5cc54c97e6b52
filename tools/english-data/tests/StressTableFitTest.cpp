// The stress table counted from the lexicon's lines: examples by tag with
// the transcriber's weights, the majority stress of each weight string,
// the most frequent strings first, and the held-out measure.
#include <gtest/gtest.h>

#include <sstream>

#include "StressTableFit.h"

namespace {

class StressTableFit : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(eng::phone_tries_build(t_)); }
    void TearDown() override { eng::phone_tries_free(t_); }
    eng::PhoneTries t_;
};

TEST_F(StressTableFit, TaggedLinesGiveOneExampleATagWithTheAmericanReading) {
    std::istringstream lex("record /NN r * e . k oo d / r * e . k @@ d // VB/VBP r @ . k * oo d / r @ . k * oo r d\n"
                           "quixote k ii . h * ou . t ii\n"
                           "application /NN ~ a . p l i . k * ei . sh @ n\n");
    const auto ex = endata::stress_examples(lex, t_);
    ASSERT_EQ(ex.size(), 4u); // the untagged word is passed over
    EXPECT_EQ(ex[0].tag, "NN");
    EXPECT_EQ(ex[0].weights, "LH"); // as the transcriber weighs r e . k @@ d
    EXPECT_EQ(ex[0].stresses, "*.");
    EXPECT_EQ(ex[1].tag, "VB");
    EXPECT_EQ(ex[2].tag, "VBP");
    EXPECT_EQ(ex[2].stresses, ".*");
    EXPECT_EQ(ex[3].weights, "LLHH");
    EXPECT_EQ(ex[3].stresses, "~.*.");
}

TEST_F(StressTableFit, EachWeightStringTakesItsMajorityStress) {
    std::vector<endata::StressExample> ex;
    // Spellings that are not held out (a tenth is, by spelling).
    int made = 0;
    for (int i = 0; made < 30; ++i) {
        const std::string w = "w" + std::to_string(i);
        if (endata::stress_held_out(w)) continue;
        ex.push_back({w, "JJ", "LLL", made < 20 ? ".*." : "*.."});
        if (made < 5) ex.push_back({w, "JJ", "HH", ".*"});
        ++made;
    }
    const endata::StressFit fit = endata::fit_stress_table(ex);
    ASSERT_EQ(fit.rows.size(), 2u);
    EXPECT_EQ(fit.rows[0].tag, "JJ");
    EXPECT_EQ(fit.rows[0].weights, "LLL"); // the more frequent first
    EXPECT_EQ(fit.rows[0].stresses, ".*.");
    EXPECT_EQ(fit.rows[1].weights, "HH");
}

} // namespace
