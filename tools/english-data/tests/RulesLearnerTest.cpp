// The learned letter-to-sound rules on a small training set: the file
// reads back through the transcriber's reader, letters are aligned with
// their phones (silent letters, one letter for two phones), and a word
// made of known runs is read with them.
#include <gtest/gtest.h>

#include "EnglishRulesWriter.h"
#include "RulesLearner.h"
#include "exsc/LetterToSound.h"
#include "exsc/Rules.h"

namespace {

std::vector<std::string> Phones(const char* s) {
    return endata::plain_phones(s);
}

TEST(RulesLearner, PlainPhonesDropTheMarks) {
    EXPECT_EQ(Phones("h @ . l * ou"), (std::vector<std::string>{"h", "@", "l", "ou"}));
    EXPECT_EQ(Phones("~ e n d | @ v"), (std::vector<std::string>{"e", "n", "d", "@", "v"}));
}

TEST(RulesLearner, LearnedSetReadsTrainingLikeWords) {
    std::vector<endata::TrainingWord> words;
    // Repeated so that every run passes the counts' bar.
    for (int i = 0; i < 6; ++i)
        for (const auto& [w, p] : std::vector<std::pair<const char*, const char*>>{
                 {"cat", "k a t"}, {"bat", "b a t"}, {"tab", "t a b"}, {"box", "b o k s"},
                 {"fox", "f o k s"}, {"cake", "k ei k"}, {"bake", "b ei k"}, {"take", "t ei k"},
                 {"tax", "t a k s"}, {"cab", "k a b"}, {"fat", "f a t"}})
            words.push_back({w, Phones(p)});
    const engrules::RulesSource src = endata::learn_rules(words, {});
    std::string text, error;
    ASSERT_TRUE(engrules::write_rules_text(src, text, error)) << error;
    eng::RuleSet rules;
    ASSERT_TRUE(eng::parse_rules_text(text, rules));
    eng::PhoneTries tries;
    ASSERT_TRUE(eng::phone_tries_build(tries));
    const std::pair<const char*, const char*> cases[] = {
        {" cat ", "k a t"},   {" fake ", "f ei k"}, {" fax ", "f a k s"},
        {" cax ", "k a k s"},  {" tat ", "t a t"},
    };
    for (const auto& [w, p] : cases)
        EXPECT_EQ(endata::plain_phones(eng::rules_transcription(rules, tries, w, nullptr, 767)), Phones(p)) << w;
    eng::phone_tries_free(tries);
}

} // namespace
