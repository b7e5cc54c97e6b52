// The ARPAbet to MRPA conversion of dictionary pronunciations: the phone
// map, syllables cut by the transcriber's syllabifier, stress marks from
// the given stresses or, without them, from the stress rules.
#include <gtest/gtest.h>

#include "ArpabetPhones.h"

namespace {

class Arpabet : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(eng::phone_tries_build(tries_)); }
    void TearDown() override { eng::phone_tries_free(tries_); }
    eng::PhoneTries tries_;
};

TEST(ArpabetMap, EveryPhoneOfTheSet) {
    const std::pair<const char*, const char*> cases[] = {
        {"AA", "aa"}, {"AE", "a"},  {"AH", "uh"}, {"AO", "oo"}, {"AW", "au"}, {"AY", "ai"}, {"B", "b"},
        {"CH", "ch"}, {"D", "d"},   {"DH", "dh"}, {"EH", "e"},  {"ER", "@@"}, {"EY", "ei"}, {"F", "f"},
        {"G", "g"},   {"HH", "h"},  {"IH", "i"},  {"IY", "ii"}, {"JH", "jh"}, {"K", "k"},   {"L", "l"},
        {"M", "m"},   {"N", "n"},   {"NG", "ng"}, {"OW", "ou"}, {"OY", "oi"}, {"P", "p"},   {"R", "r"},
        {"S", "s"},   {"SH", "sh"}, {"T", "t"},   {"TH", "th"}, {"UH", "u"},  {"UW", "uu"}, {"V", "v"},
        {"W", "w"},   {"Y", "y"},   {"Z", "z"},   {"ZH", "zh"},
    };
    for (const auto& [a, m] : cases) {
        ASSERT_NE(endata::mrpa_of(a, false), nullptr) << a;
        EXPECT_STREQ(endata::mrpa_of(a, false), m) << a;
    }
    EXPECT_STREQ(endata::mrpa_of("AH", true), "@");
    EXPECT_EQ(endata::mrpa_of("AX", false), nullptr);
    EXPECT_EQ(endata::mrpa_of("ah", false), nullptr);
}

TEST_F(Arpabet, PronunciationsWithTheirStresses) {
    struct Case {
        const char* arpabet;
        std::vector<int> stresses;
        const char* out;
    } cases[] = {
        {"K AE T", {1}, "k * a t"},
        {"HH AH L OW", {0, 1}, "h @ . l * ou"},
        {"M AH N IY", {1, 0}, "m * uh . n ii"},
        {"AH B AW T", {0, 1}, "@ . b * au t"},
        {"K AA N V ER S EY SH AH N", {2, 0, 1, 0}, "k ~ aa n . v @@ . s * ei . sh @ n"},
        {"S T R IY T", {1}, "s t r * ii t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(endata::lexicon_pron(tries_, c.arpabet, c.stresses, nullptr), c.out) << c.arpabet;
}

TEST_F(Arpabet, WithoutStressesTheRulesPlaceThem) {
    // No stresses, or a count that does not match the vowels: schwa for
    // AH in longer words, and the stress rules' mark.
    const std::string a = endata::lexicon_pron(tries_, "AH B AW T", {}, "IN");
    EXPECT_EQ(a.substr(0, 6), "@ . b ");
    EXPECT_NE(a.find('*'), std::string::npos) << a;
    const std::string cut = endata::lexicon_pron(tries_, "K AE T", {0, 1}, "NN");
    EXPECT_NE(cut.find('*'), std::string::npos) << cut;
    EXPECT_NE(endata::lexicon_pron(tries_, "B AH T", {}, "CC").find("uh"), std::string::npos);
}

TEST_F(Arpabet, PhonesOutsideTheSetGiveNothing) {
    EXPECT_EQ(endata::lexicon_pron(tries_, "K AX T", {1}, nullptr), "");
    EXPECT_EQ(endata::lexicon_pron(tries_, "", {}, nullptr), "");
}

} // namespace
