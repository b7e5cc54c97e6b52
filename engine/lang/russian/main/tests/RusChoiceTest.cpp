// The choice of readings: which reading of a word wins by its context
// (readings that agree on stress are not scored, ties keep the first, the
// prepositions, pronouns and person forms), how the winner is written into
// the word (dictionary form, ё, stress counted over vowels, Й and Ь), the
// transfer tables' one- and two-word replacements, and the lookup and the
// choice together through the sentence driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rus_codepages.h"
#include "rus_words_fixture.h"
#include "russian/RusChoice.h"
#include "russian/RusSentence.h"
#include "russian/RusStages.h"

namespace {

using rus_test::Dos;
using rus_test::FromDos;

using rus_test::Reading;
using rus_test::Word;

class RusChoice : public rus_test::RusWordsFixture {};

struct ChoiceCase {
    const char* name;
    std::vector<Word> sentence;
    std::vector<std::string> words;
};

class RusChoiceCases : public RusChoice, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RusChoiceCases, BestReadingIsWritten) {
    ASSERT_EQ(Load(), 1);
    Sentence(GetParam().sentence);
    rus::ChooseAnalyses(&can_);
    EXPECT_EQ(Words(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RusChoiceCases,
    ::testing::Values(
        // Same stress in both readings: no scoring, the first is written.
        ChoiceCase{"SameStressNotScored", {{"замок", " ", {{2, 1, 1}, {2, 1, 4}}}}, {"замо<к"}},
        ChoiceCase{"TieKeepsTheFirst", {{"замок", " ", {{1, 8, 0}, {2, 8, 0}}}}, {"за<мок"}},
        // при takes the prepositional case (7) of the next noun, in
        // either order of the readings; not across a noun that takes it.
        ChoiceCase{"Preposition",
                   {{"при", " ", {}}, {"замке", " ", {{1, 1, 1}, {2, 1, 7}}}},
                   {"при", "замке<"}},
        ChoiceCase{"PrepositionReadingFirst",
                   {{"при", " ", {}}, {"замке", " ", {{1, 1, 7}, {2, 1, 1}}}},
                   {"при", "за<мке"}},
        ChoiceCase{"PrepositionTakenBetween",
                   {{"при", " ", {}}, {"нем", " ", {{1, 2, 7}}},
                    {"замке", " ", {{1, 1, 1}, {2, 1, 7}}}},
                   {"при", "не<м", "за<мке"}},
        // он agrees with the third person (63), not the first (61).
        ChoiceCase{"PronounAgreement",
                   {{"он", " ", {}}, {"несет", " ", {{1, 6, 61}, {2, 6, 63}}}},
                   {"он", "несе<т"}},
        ChoiceCase{"FirstPersonWithIt",
                   {{"я", " ", {}}, {"несет", " ", {{2, 6, 63}, {1, 6, 61}}}},
                   {"я", "не<сет"}},
        // Й is counted with the vowels.
        ChoiceCase{"ShortICounts", {{"САРАЙ", " ", {{3, 8, 0}}}}, {"САРАЙ<"}},
        ChoiceCase{"YoAndStress", {{"все", " ", {{1, 8, 0, 0, 3}}}}, {"всё<"}},
        ChoiceCase{"SecondaryStress", {{"самолет", " ", {{3, 8, 0}}}}, {"самоле<т"}},
        ChoiceCase{"FigureKeepsItsText", {{"25", " ", {{1, 12, 0}}}}, {"25"}},
        ChoiceCase{"NoReadings", {{"кот", " ", {}}}, {"кот"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RusChoice, SecondaryStressGetsItsMark) {
    ASSERT_EQ(Load(), 1);
    Sentence({{"самолет", " ", {{3, 8, 0}}}});
    can_.analyses[1].entries[1].secondary = 1;
    rus::ChooseAnalyses(&can_);
    EXPECT_EQ(Words(), (std::vector<std::string>{"са>моле<т"}));
}

TEST_F(RusChoice, DictionaryFormIsCopiedOverTheWord) {
    ASSERT_EQ(Load("stem 0 Москв\n"), 1);
    Sentence({{"москва", " ", {{2, 1, 1}}}}, 0);
    rus::ChooseAnalyses(&can_);
    EXPECT_EQ(Words(), (std::vector<std::string>{"Москва<"}));
}

TEST_F(RusChoice, YoOfTheFormKeepsTheWordsLetter) {
    ASSERT_EQ(Load("stem 0 всё\n"), 1);
    Sentence({{"все", " ", {{1, 8, 0}}}}, 0);
    rus::ChooseAnalyses(&can_);
    EXPECT_EQ(Words(), (std::vector<std::string>{"все<"}));
}

struct PhraseCase {
    const char* name;
    std::vector<Word> sentence;
    std::vector<std::string> words;
};

class RusPhrases : public RusChoice, public ::testing::WithParamInterface<PhraseCase> {};

TEST_P(RusPhrases, TransferTablesReplaceWords) {
    const std::string rows = "line tr_file1.lst в течение\nline tr_file1.lst в тече<ние\n"
                             "line tr_file1.lst сорок\nline tr_file1.lst со<рок\n";
    std::string both = rows;
    for (size_t p; (p = both.find("tr_file1")) != std::string::npos;)
        both.replace(p, 8, "tr_file2");
    ASSERT_EQ(Load(rows + both), 1);
    Sentence(GetParam().sentence);
    rus::ChooseAnalyses(&can_);
    EXPECT_EQ(Words(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RusPhrases,
    ::testing::Values(
        PhraseCase{"TwoWords", {{"в", " ", {}}, {"течение", " ", {}}}, {"в", "тече<ние"}},
        PhraseCase{"CommaBetween", {{"в", ",", {}}, {"течение", " ", {}}}, {"в", "течение"}},
        PhraseCase{"OneWord", {{"сорок", " ", {{2, 0, 82}}}}, {"со<рок"}},
        PhraseCase{"CapitalFirstLetter", {{"Сорок", " ", {}}}, {"со<рок"}},
        PhraseCase{"OtherWord", {{"сорока", " ", {{2, 1, 1}}}}, {"соро<ка"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RusChoice, MarkedWordIsNotReplaced) {
    ASSERT_EQ(Load("line tr_file1.lst сорок\nline tr_file1.lst со<рок\n"
                   "line tr_file2.lst сорок\nline tr_file2.lst со<рок\n"),
              1);
    Sentence({{"сорок", " ", {}}});
    can_.userMarks[1][1] = 2;
    rus::ChooseAnalyses(&can_);
    EXPECT_EQ(Words(), (std::vector<std::string>{"сорок"}));
}

// The built stages installed in the driver: the lookup, the choice and the
// phrasing together.
TEST_F(RusChoice, DriverWritesTheStressOfKnownWords) {
    ASSERT_EQ(Load("ending а 0:3\nending # 0:3\nforms nonverb 3 а ы е у ой е ы #\n"
                   "types sub ++++++++\nstem 0 мам 0300010001f7\nstem 0 как\n"),
              1);
    rus::InstallBuiltStages();
    // No task here to put phone items to.
    rus::Stages().startOutput = nullptr;
    rus::Stages().phones = nullptr;
    const std::string s = Dos("как мама.");
    std::snprintf(can_.sentence, sizeof can_.sentence, "%s", s.c_str());
    rus::AnalyseSentence(&can_);
    ASSERT_EQ(can_.wordCount, 2);
    EXPECT_EQ(FromDos(can_.words[1]), "как");
    EXPECT_EQ(FromDos(can_.words[2]), "ма<<ма"); // and the phrase accent
}

} // namespace
