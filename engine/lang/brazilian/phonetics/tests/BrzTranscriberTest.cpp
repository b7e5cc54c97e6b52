// The Brazilian transcriber on words whose phonemes, stress and syllables
// are known: letter contexts, the boundary rules between words, stress by
// accent and by vowel count, and the syllable cuts with the stress position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrzGlideWords.h"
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
                      WordCase{"sol", "ss 'OO uu", "ss 'OO uu", 0}, // open, as Brazilians say it
                      WordCase{"de", "dZ ii", "dZ ii", 3}, // one vowel: no stress
                      WordCase{"caf\xE9", "kk aa ff 'EE", "kk aa - ff 'EE", 0},
                      // qu/gu before e and i: glide in the words that say it, else none.
                      WordCase{"cinquenta", "ss i~ kk uu 'e~ tt aa", "ss i~ - kk uu 'e~ - tt aa", 1},
                      WordCase{"Cinq\xFC" "enta", "ss i~ kk uu 'e~ tt aa", "ss i~ - kk uu 'e~ - tt aa", 1},
                      WordCase{"frequente", "ff r^ ee kk uu 'e~ tS ii", "ff r^ ee - kk uu 'e~ - tS ii", 1},
                      WordCase{"tranquilo", "tt r^ a~ kk uu 'II ll uu", "tt r^ a~ - kk uu 'II - ll uu", 1},
                      WordCase{"aguentar", "aa gg uu e~ tt 'AA rr", "aa - gg uu e~ - tt 'AA rr", 0},
                      WordCase{"quero", "kk 'EE r^ uu", "kk 'EE - r^ uu", 1},
                      WordCase{"guerra", "gg 'EE RR aa", "gg 'EE - RR aa", 1},
                      WordCase{"quinze", "kk 'i~ zz ii", "kk 'i~ - zz ii", 1},
                      // A written accent is the stress, whatever the final -r or -\xE3o.
                      WordCase{"d\xF3lar", "dd 'OO ll aa rr", "dd 'OO - ll aa rr", 1},
                      WordCase{"a\xE7\xFA" "car", "aa ss 'UU kk aa rr", "aa - ss 'UU - kk aa rr", 1},
                      WordCase{"l\xED" "der", "ll 'II dd ee rr", "ll 'II - dd ee rr", 1},
                      WordCase{"\xF3rg\xE3o", "'OO rr gg a~ uu", "'OO rr - gg a~ uu", 1},
                      WordCase{"b\xEAn\xE7\xE3o", "bb 'e~ ss a~ uu", "bb 'e~ - ss a~ uu", 1},
                      WordCase{"voo", "vv 'oo uu", "vv 'oo uu", 0},
                      WordCase{"voos", "vv 'oo uu ss", "vv 'oo uu ss", 0},
                      // Open stressed e and o, from the fitted table; closed ones stay.
                      WordCase{"sete", "ss 'EE tS ii", "ss 'EE - tS ii", 1},
                      WordCase{"nove", "nn 'OO vv ii", "nn 'OO - vv ii", 1},
                      WordCase{"pode", "pp 'OO dZ ii", "pp 'OO - dZ ii", 1},
                      WordCase{"nota", "nn 'OO tt aa", "nn 'OO - tt aa", 1},
                      WordCase{"medo", "mm 'ee dd uu", "mm 'ee - dd uu", 1},
                      // The crase is one open a, not two.
                      WordCase{"\xC0", "'AA", "'AA", 0}, WordCase{"\xE0s", "'AA ss", "'AA ss", 0}));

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

namespace {

// The glide table made from the word list: sorted for the look-up, each
// entry its key with the trema on a u after q or g, and holding the words
// the cheque phrases and office letters use.
TEST(GlideWords, SortedTremaFormsOfTheirKeys) {
    ASSERT_GT(kGlideWordCount, 500u) << "made without the wbrazilian list";
    for (size_t k = 0; k < kGlideWordCount; ++k) {
        std::string plain = kGlideWords[k].trema;
        for (size_t i = 1; i < plain.size(); ++i)
            if (plain[i] == '\xFC' && (plain[i - 1] == 'q' || plain[i - 1] == 'g')) plain[i] = 'u';
        EXPECT_EQ(plain, kGlideWords[k].plain);
        if (k > 0) EXPECT_LT(std::string(kGlideWords[k - 1].plain), std::string(kGlideWords[k].plain));
    }
    for (const char* w : {"cinquenta", "frequente", "tranquilo", "consequ\xEAncia", "sequ\xEAncia",
                          "aguentar", "lingui\xE7" "a", "eloquente", "delinquente"})
        EXPECT_NE(GlideSpelling(w), nullptr) << w;
    for (const char* w : {"quero", "guerra", "quinze", "quilo", "seguinte", "aqui"})
        EXPECT_EQ(GlideSpelling(w), nullptr) << w;
}

} // namespace
