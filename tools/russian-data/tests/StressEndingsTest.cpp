// The ending rule's fit: the place most forms of an ending have, endings
// met too seldom not listed, an ending that says what its shorter ending
// (or the middle vowel) says left out; the rules as the engine reads them.
#include <gtest/gtest.h>

#include "HunspellForms.h"
#include "RussianDataWriter.h"
#include "StressEndings.h"

namespace {

using rudata::FromUtf8;

std::vector<rudata::StressSample> Samples() {
    // Three-vowel verbs: -рить stressed last, -вить on the vowel before.
    return {{FromUtf8("говорить"), 3},  {FromUtf8("повторить"), 3}, {FromUtf8("растворить"), 3},
            {FromUtf8("поставить"), 2}, {FromUtf8("заставить"), 2}, {FromUtf8("отправить"), 2},
            {FromUtf8("молоко"), 3}};
}

TEST(StressEndings, FitKeepsOnlyWhatTheShorterEndingDoesNotSay) {
    const auto rules = rudata::FitStressEndings(Samples(), 2);
    // Four of seven three-vowel words stress the last vowel: the empty
    // ending says so; -вить (three times) says the one before; -ить, -рить
    // and the rest say what their shorter ending says; -ко is met once.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].ending, "");
    EXPECT_EQ(rules[0].vowels, 3);
    EXPECT_EQ(rules[0].fromLast, 0);
    EXPECT_EQ(rules[1].ending, rus_data::ToCp866("вить"));
    EXPECT_EQ(rules[1].fromLast, 1);
    EXPECT_EQ(rudata::StressEndingsText(rules, "made here"),
              "; made here\n# 3 0\n" + rus_data::ToCp866("вить") + " 3 1\n");
}

TEST(StressEndings, PackedRulesStressWordsAsFitted) {
    const auto packed = rudata::PackStressEndings(rudata::FitStressEndings(Samples(), 2));
    struct Case {
        const char* word;
        int vowel;
    } cases[] = {
        {"говорить", 3}, {"поставить", 2},  {"ПОСТАВИТЬ", 2},
        {"молоко", 3},   {"заговорить", 2}, // four vowels: no rule, the middle vowel
        {"дом", 1},      {"вдр", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rudata::EndingRuleVowel(packed, FromUtf8(c.word)), c.vowel) << c.word;
    EXPECT_EQ(rudata::EndingRuleVowel({}, FromUtf8("говорить")), 2);
}

} // namespace
