// Syllabification: syllable numbers and cluster marks of the words of the
// rules' own examples, the boundaries around a word, and the last
// syllable index.
#include "prs_fixture.h"

namespace {

using namespace prs_test;

struct SyllableCase {
    const char* name;
    std::string phonemes;
    int pause;
    std::string syllables; // per entry of the word, boundaries included
    std::string clusters;  // per entry: '.' none, '2' 0x0800, '3' 0x0800|0x1000
    int last;
};

class Syllables : public ::testing::TestWithParam<SyllableCase> {};

std::string Clusters(const PrsCan& c, int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
        const int32_t k = c.phoneme[static_cast<size_t>(i)].cls & (PRS_CLUSTER2 | PRS_CLUSTER3);
        s += k == 0                               ? '.'
             : k == PRS_CLUSTER2                  ? '2'
             : k == (PRS_CLUSTER2 | PRS_CLUSTER3) ? '3'
                                                  : '?';
    }
    return s;
}

} // namespace

TEST_P(Syllables, NumbersAndMarksTheWord) {
    Canvas c;
    ASSERT_EQ(c.read({5, GetParam().pause, GetParam().phonemes}), 1);
    const PrsWord& w = c->words[0];
    // The sentence's first word starts at the leading boundary.
    EXPECT_EQ(Syllabify(*c, 0, w.end), GetParam().last);
    EXPECT_EQ(c.syllables(0, w.end), GetParam().syllables);
    EXPECT_EQ(Clusters(*c, 0, w.end), GetParam().clusters);
}

INSTANTIATE_TEST_SUITE_P(
    Words, Syllables,
    ::testing::Values(
        // Obstruent plus liquid opens the syllable.
        SyllableCase{"Patri", "PATRI", 0, "000111", "...22.", 1},
        // Final consonants and schwa join the last syllable as one run.
        SyllableCase{"ArbreFinalSchwa", "ARBRE", 0, "000000", "..3333", 0},
        SyllableCase{"ArtiSplitsOneAndOne", "ARTI", 0, "00011", "..22.", 1},
        SyllableCase{"AkstraKeepsTwo", "AKSTRA", 0, "0000111", "..3333.", 1},
        SyllableCase{"SchwaBetweenConsonantsClosesTheSyllable", "APETI", 0, "000011", "......", 1},
        SyllableCase{"ClosingBoundaryLeftOut", "PAPA", 2, "000110", "......", 1},
        SyllableCase{"OneVowel", "A", 0, "00", "..", 0},
        SyllableCase{"SemivowelOpensWithItsConsonant", "APWA", 0, "00111", "..22.", 1},
        SyllableCase{"SchwaBetweenVowelsClosesTheFirst", "AEA", 0, "0001", "....", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Syllables, WordWithoutVowelIsReported) {
    Canvas c;
    PrsPushPhone(*c, 0); // P
    PrsPushPhone(*c, 1); // T
    EXPECT_EQ(Syllabify(*c, 0, 2), 0);
    EXPECT_NE(c.report().find("[X10]erreur interne prosodeur, ABORT probable\n"),
              std::string::npos);
    EXPECT_NE(c.report().find("\a\afichier SYLLAB1, ligne"), std::string::npos);
}
