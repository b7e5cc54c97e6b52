// Stress read off the transcriber's phonemes: the vowels matched from the
// end, the primary and secondary marks, ё from a stressed е said o; and
// libespeak-ng's own Russian transcription of a few words.
#include <gtest/gtest.h>

#include "EspeakStress.h"
#include "HunspellForms.h"

namespace {

using rudata::FromUtf8;

TEST(EspeakStress, PhonemesGiveTheStressedVowelLetter) {
    struct Case {
        const char* word;
        const char* phonemes;
        int primary, secondary;
        bool yo;
    } cases[] = {
        {"молоко", "m|V|l|V|k|'o", 3, 0, false},
        {"раму", "@-|r|'A|m|u", 1, 0, false}, // the unwritten schwa is no vowel
        {"все", "f|s;|'8", 1, 0, true},
        {"вьюга", "v|j|'ju|g|a#", 1, 0, false},
        {"ещё", "j|I|S;|'8", 2, 0, false}, // written ё: nothing to mark
        {"самолёт", "s|,a|m|V|l;|'8|t", 3, 1, false},
        // Said unstressed in a sentence, the word keeps its own stress as
        // the only (secondary) mark.
        {"можете", "m|,o|Z|y|t;|i", 1, 0, false},
        {"берет", "b;|i|r|,8|t", 2, 0, true},
    };
    for (const Case& c : cases) {
        const auto s = rudata::StressFromPhonemes(FromUtf8(c.word), c.phonemes);
        ASSERT_TRUE(s) << c.word;
        EXPECT_EQ(s->primary, c.primary) << c.word;
        EXPECT_EQ(s->secondary, c.secondary) << c.word;
        EXPECT_EQ(s->yo, c.yo) << c.word;
    }
}

TEST(EspeakStress, MismatchedOrUnstressedTranscriptionsGiveNothing) {
    EXPECT_FALSE(rudata::StressFromPhonemes(FromUtf8("мама"), "m|'A|m|A|a"));
    EXPECT_FALSE(rudata::StressFromPhonemes(FromUtf8("мама"), "m|A|m|a"));
    EXPECT_FALSE(rudata::StressFromPhonemes(FromUtf8("вдп"), "v|d|p"));
    EXPECT_FALSE(rudata::StressFromPhonemes(FromUtf8("мама"), ""));
}

TEST(EspeakStress, LibespeakNgStressesRussianWords) {
    rudata::Transcriber t;
    ASSERT_TRUE(t.ok());
    struct Case {
        const char* word;
        int primary;
        bool yo;
    } cases[] = {{"молоко", 3, false}, {"мама", 1, false}, {"библиотеке", 4, false},
                 {"платформы", 2, false}, {"ещё", 2, false},
                 {"можете", 1, false}};
    for (const Case& c : cases) {
        const auto s = rudata::StressFromPhonemes(FromUtf8(c.word), t.Phonemes(c.word));
        ASSERT_TRUE(s) << c.word << " " << t.Phonemes(c.word);
        EXPECT_EQ(s->primary, c.primary) << c.word;
        EXPECT_EQ(s->yo, c.yo) << c.word;
    }
}

} // namespace
