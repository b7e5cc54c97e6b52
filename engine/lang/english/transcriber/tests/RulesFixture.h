// Test helpers of the letter-to-sound rules: a rules file text from a
// description through the rules writer, and the rule set it reads to.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EnglishRulesWriter.h"
#include "exsc/Rules.h"

// A small English-like set: the word boundary says "| ", "ee" beats two
// "e", a final "e" is silent, and c before e says s. In each group the
// context rules come before the context-free default, whose weight-0
// entry takes the best label seen and resets it for the next letter.
inline const char* const kSmallRules =
    "version test-1\n"
    "corr # \" \" \"| \"\n"
    "corr cS c \"s \"\n"
    "corr c c \"k \"\n"
    "corr a a \"a \"\n"
    "corr t t \"t \"\n"
    "corr d d \"d \"\n"
    "corr o o \"o \"\n"
    "corr g g \"g \"\n"
    "corr eE e \"\"\n"
    "corr e e \"e \"\n"
    "corr ee ee \"ii \"\n"
    "rule # 0\n"
    "rule cS 5 right e\n"
    "rule c 0\n"
    "rule a 0\n"
    "rule t 0\n"
    "rule d 0\n"
    "rule o 0\n"
    "rule g 0\n"
    "rule eE 5 right #\n"
    "rule e 0\n"
    "rule ee 10\n";

inline engrules::RulesSource RulesSourceOf(const std::string& description) {
    std::istringstream in(description);
    engrules::RulesSource src;
    std::string error;
    EXPECT_TRUE(engrules::parse_source(in, src, error)) << error;
    return src;
}

inline std::string RulesText(const engrules::RulesSource& src) {
    std::string text, error;
    EXPECT_TRUE(engrules::write_rules_text(src, text, error)) << error;
    return text;
}

inline std::string RulesText(const std::string& description) {
    return RulesText(RulesSourceOf(description));
}
