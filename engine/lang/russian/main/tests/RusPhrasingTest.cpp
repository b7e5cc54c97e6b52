// Phrasing, accents, sentence types and intonation marks: the links and
// phrase marks of short sentences, the minor phrase end of a long run, the
// phrase and emphatic accents, the type of statements and questions, the
// interpolations and the values a phrase's pitch row puts on the letters.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rus_words_fixture.h"
#include "russian/RusIntonation.h"
#include "russian/RusPhraseLists.h"
#include "russian/RusPhrasing.h"
#include "russian/RusSettings.h"

namespace {

using rus_test::Dos;
using rus_test::FromDos;
using rus_test::Word;

// Puts short sentences through phrasing, accent placement and sentence typing, and reads back what
// these leave in can_: a link and a phrase mark per word, the accents written into the words
// themselves, and the type in tune. Phrase runs the three stages in that order on cleared marks.
// RusIntonation goes on from there, building the letter records from the accented words and then
// laying a pitch row's lengths, energies and pitch targets on the letters. Accent raising, the
// word lists and the interpolations are tested directly, without a sentence.
class RusPhrasing : public rus_test::RusWordsFixture {
  protected:
    void Phrase(const std::vector<Word>& words, const char* end = ".") {
        Sentence(words);
        std::snprintf(can_.endPunct, sizeof can_.endPunct, "%s", end);
        // Words count from 1 and the arrays reach index kMaxWords, so the loop includes it.
        // Clearing all slots and not just the sentence's own keeps marks of an earlier sentence
        // out.
        for (int w = 0; w <= rus::kMaxWords; ++w) {
            can_.linkMark[w] = ' ';
            can_.phraseMark[w][0] = 0;
            can_.tune[w] = 0;
        }
        rus::PhraseSentence(&can_);
        rus::PlaceEmphasis(&can_);
        rus::ClassifySentence(&can_);
    }
    // One character per word, the link between it and the next. The last word has no neighbour and
    // shows the sentence end as ','.
    std::string Links() const {
        std::string s;
        for (int w = 1; w <= can_.wordCount; ++w)
            s += can_.linkMark[w];
        return s;
    }
    // An empty string is a word with no phrase end after it; "/" is a minor end, "//" one at a
    // comma and "///" the sentence end.
    std::vector<std::string> Marks() const {
        std::vector<std::string> m;
        for (int w = 1; w <= can_.wordCount; ++w)
            m.push_back(can_.phraseMark[w]);
        return m;
    }
};

struct LinkCase {
    const char* name;
    std::vector<Word> sentence;
    const char* links;
};

class RusLinks : public RusPhrasing, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(RusLinks, BetweenNeighbours) {
    Phrase(GetParam().sentence);
    EXPECT_EQ(Links(), GetParam().links);
}

// The readings decide between two nouns: a second noun with code 2 is linked by '_', one with code
// 1 is left unlinked. A pronoun is tied by '=' on both sides, an enclitic only to the word before
// it. The conjunction но keeps its '+' in spite of the comma.
INSTANTIATE_TEST_SUITE_P(
    Table, RusLinks,
    ::testing::Values(
        LinkCase{"Preposition", {{"в", " ", {}}, {"до<ме", ".", {}}}, "+,"},
        LinkCase{"Comma", {{"ма<ма", ",", {}}, {"па<па", ".", {}}}, ",,"},
        // A conjunction before a comma is no break.
        LinkCase{"ConjunctionBeforeComma", {{"но", ",", {}}, {"па<па", ".", {}}}, "+,"},
        LinkCase{"Pronoun", {{"ма<ма", " ", {}}, {"я", " ", {}}, {"ви<жу", ".", {}}}, "==,"},
        LinkCase{"Enclitic", {{"ма<ма", " ", {}}, {"же", " ", {}}, {"ви<жу", ".", {}}}, "= ,"},
        LinkCase{"NounAndNoun",
                 {{"ма<мы", " ", {{1, 1, 2}}}, {"па<пы", ".", {{1, 1, 2}}}}, "_,"},
        LinkCase{"NounAndSubject",
                 {{"ма<мы", " ", {{1, 1, 2}}}, {"па<па", ".", {{1, 1, 1}}}}, " ,"},
        LinkCase{"VerbAndObject", {{"ви<жу", " ", {{1, 6, 61}}}, {"ма<му", ".", {}}}, "=,"},
        LinkCase{"VerbAndConjunction", {{"ви<жу", " ", {{1, 6, 61}}}, {"и", ".", {}}}, " ,"}),
    [](const auto& info) { return std::string(info.param.name); });

// Six equal words with no punctuation between them: the minor end falls after the third, leaving
// three words on each side.
TEST_F(RusPhrasing, LongRunGetsAMinorEndNearItsMiddle) {
    Phrase(std::vector<Word>(6, Word{"ма<ма", " ", {}}));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"", "", "/", "", "", "///"}));
}

// As long as the run above, but each word is tied to the next by '+', so there is no place where a
// minor end may fall.
TEST_F(RusPhrasing, BoundRunGetsNoMinorEnd) {
    Phrase(std::vector<Word>(6, Word{"на<", " ", {}}));
    EXPECT_EQ(Links(), "+++++,");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"", "", "", "", "", "///"}));
}

// The comma's phrase has a type of its own, stored at the phrase's last word, here word 1; the
// sentence's type is at word 2.
TEST_F(RusPhrasing, CommaEndsAPhrase) {
    Phrase({{"ма<ма", ",", {}}, {"па<па", ".", {}}});
    EXPECT_EQ(Marks(), (std::vector<std::string>{"//", "///"}));
    EXPECT_EQ(can_.tune[1], 12);
}

// да<же keeps its plain stress and passes "<<<" to the word after it, while the phrase accent "<<"
// still goes to the last word.
TEST_F(RusPhrasing, EmphasisAndPhraseAccent) {
    Phrase({{"да<же", " ", {}}, {"ма<ма", " ", {}}, {"пришла<", ".", {}}});
    EXPECT_EQ(Words(), (std::vector<std::string>{"да<же", "ма<<<ма", "пришла<<"}));
    EXPECT_EQ(can_.tune[3], 2); // an emphatic accent in the last clause
}

// The last word would take the phrase accent, but an object pronoun refuses it: его< stays as it
// is and ви<дел gets "<<".
TEST_F(RusPhrasing, ObjectPronounsPassTheAccentBack) {
    Phrase({{"я", " ", {}}, {"ви<дел", " ", {}}, {"его<", ".", {}}});
    EXPECT_EQ(Words(), (std::vector<std::string>{"я", "ви<<дел", "его<"}));
}

// The new mark replaces the old one whatever its length, so "<<<" can also be cut to "<<". A '>'
// is replaced only when the word has no '<', and a word without a mark is left alone.
TEST(RusRaiseAccent, ReplacesTheStressMarks) {
    const struct {
        const char* word;
        const char* mark;
        const char* raised;
    } cases[] = {{"ма<ма", "<<", "ма<<ма"},       {"ма>ма", "<<", "ма<<ма"},
                 {"мама", "<<", "мама"},          {"са>моле<т", "<<<", "са>моле<<<т"},
                 {"ма<<<ма", "<<", "ма<<ма"}};
    for (const auto& c : cases) {
        // The word is changed in place and may grow, by two characters for са>моле<т, so it is
        // copied to a buffer of full word size first.
        char w[rus::kWordTextSize];
        std::snprintf(w, sizeof w, "%s", Dos(c.word).c_str());
        rus::RaiseAccent(w, c.mark);
        EXPECT_EQ(FromDos(w), c.raised) << c.word;
    }
}

struct TypeCase {
    const char* name;
    std::vector<Word> sentence;
    const char* end;
    int type;
};

class RusSentenceTypes : public RusPhrasing, public ::testing::WithParamInterface<TypeCase> {};

// The sentence's type is read at its last word.
TEST_P(RusSentenceTypes, FromTheEndAndTheWords) {
    Phrase(GetParam().sentence, GetParam().end);
    EXPECT_EQ(can_.tune[can_.wordCount], GetParam().type);
}

// The end mark is weighed before the words: Кто< before another word gives 3 with "?", but 6 with
// "...". Under "?" a verb reading gives 7, and Кто< standing alone falls to 8. Under "!" a
// question word makes the difference between 5 and 4.
INSTANTIATE_TEST_SUITE_P(
    Table, RusSentenceTypes,
    ::testing::Values(
        TypeCase{"Statement", {{"ма<ма", " ", {}}, {"пришла<", ".", {}}}, ".", 1},
        TypeCase{"QuestionWord", {{"Кто<", " ", {}}, {"пришё<л", "?", {}}}, "?", 3},
        // The question word must come before the last word.
        TypeCase{"OneWordQuestion", {{"Кто<", "?", {}}}, "?", 8},
        TypeCase{"QuestionWithAVerb",
                 {{"Он", " ", {}}, {"пришё<л", "?", {{1, 6, 63}}}}, "?", 7},
        TypeCase{"Dots", {{"Кто<", " ", {}}, {"пришё<л", "...", {}}}, "...", 6},
        TypeCase{"Exclamation", {{"ма<ма", " ", {}}, {"пришла<", "!", {}}}, "!", 4},
        TypeCase{"ExclaimedQuestionWord", {{"Как", " ", {}}, {"хорошо<", "!", {}}}, "!", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RusPhraseLists, ListsAreWhole) {
    const struct {
        const char* list;
        int words;
    } lists[] = {{rus::kConjBeforeComma, 14}, {rus::kPrepSet1, 42},        {rus::kPrepSet2, 40},
                 {rus::kEnclitics, 12},       {rus::kPersonalPronouns, 24}, {rus::kConjAfterVerb, 12},
                 {rus::kEmphasisParticles, 6}, {rus::kObjectPronouns, 44},  {rus::kQuestionWords1, 42},
                 {rus::kQuestionWords2, 30},  {rus::kQuestionWords3, 20}};
    for (const auto& l : lists) {
        std::istringstream in(l.list);
        int n = 0;
        for (std::string w; in >> w;)
            ++n;
        EXPECT_EQ(n, l.words) << FromDos(l.list);
        // Reading by words skips leading blanks, so the count would not notice the loss of the
        // list's first space.
        EXPECT_EQ(l.list[0], ' ');
    }
    EXPECT_TRUE(rus::InWordList(Dos("Неужели").c_str(), rus::kQuestionWords3));
    // With the last argument true the stress mark takes part in the comparison: да<же is found and
    // даже is not.
    EXPECT_TRUE(rus::InWordList(Dos("да<же").c_str(), rus::kEmphasisParticles, true));
    EXPECT_FALSE(rus::InWordList(Dos("даже").c_str(), rus::kEmphasisParticles, true));
}

// A point m of k lies m / (k - 1) of the way from start to end: 2 of 5 between 10 and 50 is 10 +
// 40 * 2 / 4 = 30. With k = 1 that would divide by zero, so the start value is returned whatever m
// is. InterpolateTarget adds its first argument to the same level, 5 + 30 = 35.
TEST(RusInterpolation, StartValueAtOneVowelAndTruncation) {
    EXPECT_EQ(rus::InterpolateLevel(10, 50, 0, 1), 10);
    EXPECT_EQ(rus::InterpolateLevel(10, 50, 3, 1), 10);
    EXPECT_EQ(rus::InterpolateTarget(5, 10, 50, 3, 1), 15);
    EXPECT_EQ(rus::InterpolateLevel(10, 50, 2, 5), 30);
    EXPECT_EQ(rus::InterpolateTarget(5, 10, 50, 2, 5), 35);
    EXPECT_EQ(rus::InterpolateLevel(0, -5, 1, 3), -2); // toward zero
    EXPECT_EQ(rus::InterpolateTarget(0, 0, 5, 1, 3), 2);
}

// Row 1: L short 10..14, L long 20..24, E 50 60 70 80 90, T0 30, T1 40,
// T2 -20, T3..T23 1..21; a phrase is long above 3 stressed words; the
// pitch shift 10 lowers the start by 5.
constexpr const char* kRow =
    "tune 1 ST 10 11 12 13 14 20 21 22 23 24 50 60 70 80 90 30 40 -20 "
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21\n"
    "param 24 3\nparam 33 10\n";

class RusIntonation : public RusPhrasing {
  protected:
    // The row must be loaded before MarkIntonation, and the letter records built after Phrase,
    // which changes the stress marks in the words. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void Mark(const std::vector<Word>& words) {
        ASSERT_EQ(Load(kRow), 1);
        rus::InitSettings();
        Phrase(words);
        ASSERT_TRUE(rus::BuildLetterRecords(&can_));
        rus::MarkIntonation(&can_);
    }
    // Words count from 1, letters from 0, and stress marks are not letters: in ма<<ма the vowels
    // are 1 and 3.
    const rus::LetterRecord& Letter(int w, int i) const { return can_.abz[w].par[i]; }
    // Only the first pitchCount entries are targets, so a letter without any gives an empty
    // vector.
    std::vector<int> Pitch(int w, int i) const {
        const rus::LetterRecord& r = Letter(w, i);
        return std::vector<int>(r.pitch, r.pitch + r.pitchCount);
    }
};

TEST_F(RusIntonation, OneStressedWordTakesItsRowsValues) {
    Mark({{"ма<ма", ".", {}}});
    // PlaceEmphasis made the phrase accent "<<": L2 + L4, E2.
    EXPECT_EQ(Letter(1, 1).length, 12 + 14);
    // E2 is the third of the row's five energies, 50 60 70, and stays whole in a phrase of one
    // stressed word.
    EXPECT_EQ(Letter(1, 1).energy, 70);
    // Start 30 - 5; "<<" targets T9, T16, T23 added to it (m = 0).
    EXPECT_EQ(Pitch(1, 1), (std::vector<int>{25 + 7, 25 + 14, 25 + 21}));
    // The last vowel (m = 1 of k = 2) reaches the end level.
    EXPECT_EQ(Pitch(1, 3), (std::vector<int>{-20}));
    // Consonants get no pitch targets.
    EXPECT_TRUE(Pitch(1, 0).empty());
}

// With no '<' in the phrase, the word marked '>' has to carry the accent, and its mark is replaced
// by "<<" in the word itself.
TEST_F(RusIntonation, OnlyWeakStressBecomesThePhraseAccent) {
    Mark({{"ма>ма", ".", {}}});
    EXPECT_EQ(FromDos(can_.words[1]), "ма<<ма");
}

TEST_F(RusIntonation, EnergyFallsOverTheStressedWords) {
    Mark({{"ма<ма", " ", {}}, {"па<па", ".", {}}});
    // Word 1: '<', the first of two: E1 whole; word 2 "<<": E2 * 90 %.
    EXPECT_EQ(Letter(1, 1).energy, 60);
    // Two stressed words are not above the limit of 3, so the short lengths apply. A single '<'
    // takes L1 = 11 alone, where "<<" adds L4 to L2.
    EXPECT_EQ(Letter(1, 1).length, 11);
    // 70 * 90 / 100 = 63.
    EXPECT_EQ(Letter(2, 1).energy, 63);
    EXPECT_EQ(Letter(2, 1).length, 12 + 14);
    // The first single '<' takes T4, T11, T18 on the interpolated start.
    EXPECT_EQ(Pitch(1, 1), (std::vector<int>{2 + 25, 9 + 25, 16 + 25}));
}

} // namespace
