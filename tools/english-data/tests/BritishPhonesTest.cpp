// espeak-ng's British phonemes onto the lexicon's MRPA form, on espeak-ng's
// own en-gb transcriptions of a few words.
#include <gtest/gtest.h>

#include "BritishPhones.h"
#include "exsc/PhoneTries.h"

namespace {

class BritishPhones : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(eng::phone_tries_build(tries_)); }
    void TearDown() override { eng::phone_tries_free(tries_); }
    eng::PhoneTries tries_;
};

TEST_F(BritishPhones, VowelsStressAndSyllables) {
    const std::pair<const char*, const char*> cases[] = {
        {"w_'O:_t_3", "w * oo . t @"},               // water: no r
        {"'0_f_I_s", "* o . f i s"},                 // office: the lot vowel
        {"w_'0_z", "w * o z"},                       // was
        {"k_'A@", "k * aa"},                         // car
        {"b_'aa_T", "b * aa th"},                    // bath
        {"n_j_'u:", "n y * uu"},                     // new: the glide kept
        {"j_'E_s_t_3_d_,eI", "y * e . s t @ . d ~ ei"}, // yesterday
        {"a#_d_'E_l_f_@_r-", "@ . d * e l . f @"},   // a linking r at the end is left out
        {"l_'I_t_@L", "l * i . t @ l"},              // little
        {"f_'aI@", "f * ai @"},                      // fire
    };
    for (const auto& [espeak, mrpa] : cases)
        EXPECT_EQ(endata::british_pron(tries_, espeak), mrpa) << espeak;
}

TEST_F(BritishPhones, UnknownPhonemeGivesNothing) {
    EXPECT_EQ(endata::british_pron(tries_, "k_'Y_t"), "");
    EXPECT_EQ(endata::british_pron(tries_, ""), "");
}

} // namespace
