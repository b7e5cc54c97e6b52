// The tagger's constant tables: their row counts, their first and last
// rows, and what every row must hold (known kinds, a to-tag, condition
// positions within three tokens).
#include <gtest/gtest.h>

#include <cstring>

#include "etag/ContextRules.h"
#include "etag/LexicalRules.h"

namespace {

using namespace eng;

TEST(RuleTables, LexicalRulesWhole) {
    const auto rules = lexical_rules();
    ASSERT_EQ(rules.size(), 86u);
    EXPECT_STREQ(rules[0].argument, "iest");
    EXPECT_EQ(rules[0].kind, LexKind::Ends);
    EXPECT_STREQ(rules[0].to, "JJS");
    EXPECT_STREQ(rules[28].argument, "gonna");
    EXPECT_STREQ(rules[28].to, "VBG|TO");
    EXPECT_STREQ(rules[85].argument, "than");
    EXPECT_EQ(rules[85].kind, LexKind::Before);
    EXPECT_STREQ(rules[85].from, "NN");
    for (const LexicalRule& r : rules) {
        EXPECT_GT(std::strlen(r.to), 0u);
        EXPECT_GT(std::strlen(r.argument), 0u);
    }
}

TEST(RuleTables, SuffixTableWhole) {
    const auto rows = unknown_word_suffixes();
    ASSERT_EQ(rows.size(), 272u);
    EXPECT_STREQ(rows[0].suffix, "ographically");
    EXPECT_STREQ(rows[0].tags, "RB");
    EXPECT_STREQ(rows[271].suffix, "ty");
    EXPECT_STREQ(rows[271].tags, "NN/JJ");
    // Longer suffixes are tried first.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(std::strlen(rows[i - 1].suffix), std::strlen(rows[i].suffix)) << rows[i].suffix;
}

TEST(RuleTables, ContextualRulesWhole) {
    const auto rules = context_rules();
    ASSERT_EQ(rules.size(), 202u);
    EXPECT_STREQ(rules[0].from, "SYM/$");
    EXPECT_STREQ(rules[201].from, "NNP|VBZ/NNP|POS");
    EXPECT_STREQ(rules[201].to, "NNP|POS");
    for (const ContextRule& r : rules) {
        EXPECT_TRUE(r.cls == 'n' || r.cls == 'y') << r.from;
        EXPECT_NE(r.groups[0][0].type, ContextCond::None) << r.from;
        for (const auto& g : r.groups)
            for (const ContextCond& c : g) {
                EXPECT_GE(c.pos, -3);
                EXPECT_LE(c.pos, 3);
                if (c.type >= ContextCond::Tag && c.type <= ContextCond::WordExact) {
                    EXPECT_NE(c.value, nullptr);
                }
            }
        // The table uses at most two groups of three conditions.
        EXPECT_EQ(r.groups[2][0].type, ContextCond::None);
        EXPECT_EQ(r.groups[0][3].type, ContextCond::None);
    }
    EXPECT_EQ(rules[98].groups[0][2].pos, -3); // 99: three alternatives
    EXPECT_EQ(rules[86].groups[1][0].pos, 1);  // 87: two groups
}

} // namespace
