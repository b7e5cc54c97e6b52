// Fixed expressions as idiom entries: the analysis's words of an
// expression, a head's expressions before its other entries and the word
// alone after them, and what cannot be an entry left out with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Expressions.h"

namespace {

TEST(Expressions, WordsAreTheAnalysisOwn) {
    const struct {
        const char* utf8;
        std::vector<std::string> words;
    } cases[] = {
        {"tout \xC3\xA0 fait", {"tout", "\x85", "fait"}},
        {"d'abord", {"diy", "abord"}},
        {"parce qu'il", {"parce", "kiy", "il"}},
        {"vis-\xC3\xA0-vis", {"vis", "\x85", "vis"}},
        {"Pomme de terre", {"pomme", "de", "terre"}},
        {"aujourd'hui", {}}, // glued by the apostrophe pass, no expression
    };
    for (const auto& c : cases)
        EXPECT_EQ(frenchdata::ExpressionWords(c.utf8), c.words) << c.utf8;
}

TEST(Expressions, AHeadsExpressionsComeFirstAndTheWordAloneLast) {
    std::vector<frenchdata::Expression> e;
    std::string error;
    ASSERT_TRUE(frenchdata::ReadExpressions("# a comment\n"
                                            "tout \xC3\xA0 fait = 69\n"
                                            "tout \xC3\xA0 coup pr\xC3\xA8s = 69\n"
                                            "en effet = 69\n"
                                            "en tout cas et pour toujours en somme = 69\n",
                                            &e, &error))
        << error;
    ASSERT_EQ(e.size(), 4u);
    const frenchdata::Transcribe transcribe = [](const std::string& utf8, std::string* internal, std::string*) {
        *internal = utf8.substr(0, 3); // enough to tell them apart
        return true;
    };
    const std::vector<frenchdata::ClosedWord> closed = {{"tout", 69, "tu"}};
    const frenchdata::ExpressionStatements s = frenchdata::MakeExpressionStatements(
        e, "idiom en plus {an}plys 69\nidiom en - {an} 48\n", closed, transcribe, nullptr);
    // The longer expression of «tout» first; «en» has its entry alone already.
    EXPECT_EQ(s.first, "idiom tout \\x85\\x20coup\\x20pr\\x8As tou 69\n"
                       "idiom tout \\x85\\x20fait tou 69\n"
                       "idiom en effet en\\x20 69\n");
    EXPECT_EQ(s.last, "idiom tout - tu 69\n");
    EXPECT_EQ(s.made, 3u);
    ASSERT_EQ(s.misses.size(), 1u);
    EXPECT_NE(s.misses[0].find("longer than an idiom entry holds"), std::string::npos) << s.misses[0];
}

TEST(Expressions, LinesWithoutACategoryAreRefused) {
    std::vector<frenchdata::Expression> e;
    std::string error;
    EXPECT_FALSE(frenchdata::ReadExpressions("tout \xC3\xA0 fait\n", &e, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(frenchdata::ReadExpressions("en effet = 300\n", &e, &error));
    EXPECT_FALSE(frenchdata::ReadExpressions("en fait = 69 {an}f{ee}t x\n", &e, &error));
    // A transcription of its own where espeak-ng's misses the t of «en fait».
    e.clear();
    ASSERT_TRUE(frenchdata::ReadExpressions("en fait = 69 {an}f{ee}t\n", &e, &error)) << error;
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].utf8, "en fait");
    EXPECT_EQ(e[0].transcription, "{an}f{ee}t");
}

} // namespace
