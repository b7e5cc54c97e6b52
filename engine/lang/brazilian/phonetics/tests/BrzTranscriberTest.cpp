// The Brazilian transcriber on words whose phonemes, stress and syllables
// are known: letter contexts, the boundary rules between words, stress by
// accent and by vowel count, and the syllable cuts with the stress position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brazilian/BrzTranscriber.h"

using namespace brz;

namespace {

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& p : v)
        s += (s.empty() ? "" : " ") + p;
    return s;
}

std::string syllables(const BrzWordEntry& w) {
    std::string s;
    for (const auto& syl : w.syllables)
        s += (s.empty() ? "" : " - ") + joined(syl);
    return s;
}

struct WordCase {
    const char* word;
    const char* phonemes;
    const char* syllables;
    int stress;
};

class Transcribe : public ::testing::TestWithParam<WordCase> {};

TEST_P(Transcribe, WordGetsItsPhonemesSyllablesAndStress) {
    std::vector<BrzWordEntry> words(1);
    words[0].text = GetParam().word;
    ASSERT_EQ(TranscribeWords(words), 0);
    EXPECT_EQ(joined(words[0].phonemes), GetParam().phonemes) << GetParam().word;
    EXPECT_EQ(syllables(words[0]), GetParam().syllables) << GetParam().word;
    EXPECT_EQ(words[0].stressPos, GetParam().stress) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, Transcribe,
    ::testing::Values(WordCase{"casa", "kk 'AA zz aa", "kk 'AA - zz aa", 1},
                      WordCase{"Casa", "kk 'AA zz aa", "kk 'AA - zz aa", 1},
                      WordCase{"cantar", "kk a~ tt 'AA rr", "kk a~ - tt 'AA rr", 0},
                      WordCase{"cama", "kk 'a~ mm aa", "kk 'a~ - mm aa", 1},
                      WordCase{"leite", "ll 'ee ii tS ii", "ll 'ee ii - tS ii", 1},
                      WordCase{"dia", "dZ 'II aa", "dZ 'II - aa", 1},
                      WordCase{"mal", "mm 'AA uu", "mm 'AA uu", 0}, // the final l counts as a vowel
                      WordCase{"filho", "ff 'II l^ uu", "ff 'II - l^ uu", 1},
                      WordCase{"p\xE3o", "pp 'a~ uu", "pp 'a~ uu", 0},
                      WordCase{"sol", "ss 'oo uu", "ss 'oo uu", 0},
                      WordCase{"de", "dZ ii", "dZ ii", 3}, // one vowel: no stress
                      WordCase{"caf\xE9", "kk aa ff 'EE", "kk aa - ff 'EE", 0}));

TEST(Transcribe, FinalSBecomesZBeforeAVowel) {
    std::vector<BrzWordEntry> words(2);
    words[0].text = "os";
    words[1].text = "amigos";
    TranscribeWords(words);
    EXPECT_EQ(joined(words[0].phonemes), "uu zz");
    EXPECT_EQ(joined(words[1].phonemes), "aa mm 'II gg uu ss");
}

TEST(Transcribe, FinalRBecomesATapBeforeAVowel) {
    std::vector<std::string> outputs = {"kk a~ tt 'aa rr", "aa mm oo rr"};
    ApplyBoundaryRules(outputs);
    EXPECT_EQ(outputs[0], "kk a~ tt 'aa r^");
    EXPECT_EQ(outputs[1], "aa mm oo rr"); // the last word keeps its r
}

TEST(Transcribe, OneSyllableWithoutAccentGetsNoStressMark) {
    std::vector<std::string> ph = {"mm", "aa", "rr"};
    EXPECT_EQ(PlaceStress(ph), -1);
    EXPECT_EQ(ph[1], "aa");
}

TEST(Transcribe, WordsOfClass11KeepNoSyllables) {
    std::vector<BrzWordEntry> words(1);
    words[0].text = "casa";
    words[0].gramClass = 11;
    words[0].stressPos = 0;
    TranscribeWords(words);
    EXPECT_TRUE(words[0].syllables.empty());
    EXPECT_EQ(words[0].stressPos, 0);
}

TEST(Transcribe, LongWordIsCutBetweenPhonemes) {
    bool truncated = false;
    const std::string out = ApplyLetterRules(std::string(200, 'b'), &truncated);
    EXPECT_TRUE(truncated);
    EXPECT_LE(out.size(), 250u);
    EXPECT_EQ(out.size() % 3, 2u); // whole "bb" codes only
}

TEST(Transcribe, SentenceOfMoreThan400WordsIsTranscribedWhole) {
    std::vector<BrzWordEntry> words(450);
    for (auto& w : words)
        w.text = "casa";
    ASSERT_EQ(TranscribeWords(words), 0);
    EXPECT_EQ(joined(words[449].phonemes), "kk 'AA zz aa");
}

} // namespace
