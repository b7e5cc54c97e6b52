// The main stress among festival's stressed syllables from espeak-ng's
// marks, on espeak-ng's own transcriptions of a few words, and the
// homograph groups the converter makes from festival's entries.
#include <gtest/gtest.h>

#include "LexiconConverter.h"
#include "SecondaryStress.h"
#include "exsc/PhoneTries.h"

namespace {

struct MainCase {
    const char* espeak;
    std::vector<int> stresses;
    int main;
};

TEST(SecondaryStress, MainStressFromEspeakMarks) {
    const MainCase cases[] = {
        {",a_p_l_I2_k_'eI_S_@_n", {1, 0, 1, 0}, 2},    // application: as many vowels
        {"j_'E_s_t_3_d_,eI", {1, 0, 1}, 0},            // yesterday
        {"t_@_m_'A:_r_oU", {0, 1, 1}, 1},              // tomorrow: the unmarked one is secondary
        {",aa_f_t_3_n_'u:_n", {1, 0, 1}, 2},           // afternoon
        {",I_n_f_3_m_'eI_S_@_n_z", {1, 0, 1, 0}, 2},   // by the marks' order
        {"'a_b_s_t_r_a_k_t", {1, 0}, 0},               // one stress only
        {"k_@_n_t_'E_n_t", {1, 0}, -1},                // main on a syllable we leave alone: no answer
        {"'E_k_s_t_r_@_@_r_d_I_n_E_r_i", {1, 0, 1}, -1}, // neither count fits
    };
    for (const MainCase& c : cases)
        EXPECT_EQ(endata::main_stress_syllable(c.espeak, c.stresses), c.main) << c.espeak;
}

TEST(SecondaryStress, OtherStressesBecomeSecondary) {
    EXPECT_EQ(endata::with_secondary_stress({1, 0, 1, 0}, 2), (std::vector<int>{2, 0, 1, 0}));
    EXPECT_EQ(endata::with_secondary_stress({1, 0, 1}, -1), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(endata::with_secondary_stress({1, 0, 1}, 1), (std::vector<int>{1, 0, 1})); // not stressed
    EXPECT_TRUE(endata::stressed_more_than_once({1, 0, 1}));
    EXPECT_FALSE(endata::stressed_more_than_once({2, 0, 1}));
}

class Homographs : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(eng::phone_tries_build(tries_)); }
    void TearDown() override { eng::phone_tries_free(tries_); }
    eng::PhoneTries tries_;
};

TEST_F(Homographs, EachTagTakesItsEntrysPronunciation) {
    endata::WordNetTags wordnet;
    wordnet.add_base("record", 'n', 40);
    wordnet.add_base("record", 'v', 10);
    wordnet.add_base("read", 'v', 50);
    wordnet.add_base("yesterday", 'n', 5);
    endata::LexiconSources festival;
    festival.entries["record"] = {{"n", "R EH K ER D", {1, 0}}, {"v", "R AH K AO R D", {0, 1}}};
    festival.entries["read"] = {{"red", "R EH D", {1}}, {"riid", "R IY D", {1}}};
    festival.mainStress["yesterday"] = 0;
    const std::vector<endata::DictWord> dict = {
        {"record", "R EH K ER D"}, {"read", "R IY D"}, {"yesterday", "Y EH S T ER D EY"}, {"cat", "K AE T"}};
    const std::map<std::string, std::vector<int>> stresses = {
        {"record", {1, 0}}, {"read", {1}}, {"yesterday", {1, 0, 1}}, {"cat", {1}}};
    endata::ConversionCounts counts;
    const auto lines = endata::convert_lexicon(dict, stresses, wordnet, tries_, counts, &festival);
    EXPECT_EQ(endata::lexicon_source_text(lines),
              "record /NN r * e . k @@ d // VB/VBP r @ . k * oo d / r @ . k * oo r d\n" // British without the r
              "read /VB/VBP r * ii d // VBD/VBN r * e d\n"
              "yesterday /NN y * e . s t @@ . d ~ ei\n"
              "cat k * a t\n");
    EXPECT_EQ(counts.homographs, 2u);
    EXPECT_EQ(counts.secondary, 1u);
}

} // namespace
