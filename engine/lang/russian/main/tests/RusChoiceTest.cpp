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
#include "rus_data_fixture.h"
#include "russian/RusCan.h"
#include "russian/RusChoice.h"
#include "russian/RusLetters.h"
#include "russian/RusSentence.h"
#include "russian/RusStages.h"

namespace {

using rus_test::Dos;
using rus_test::FromDos;

struct Reading {
    int stress, cls, code, sub = 0, yo = 0;
};

struct Word {
    const char* text;
    const char* punct;
    std::vector<Reading> readings;
};

class RusChoice : public RusDataFixture {
  protected:
    void SetUp() override {
        RusDataFixture::SetUp();
        words_.assign(rus::kWordSlots * rus::kWordTextSize, 0);
        analyses_.resize(rus::kWordSlots);
        can_.words = reinterpret_cast<char(*)[rus::kWordTextSize]>(words_.data());
        can_.analyses = analyses_.data();
        rus::Stages() = rus::RusStages{};
    }
    void TearDown() override {
        rus::FreeAbz(&can_);
        rus::Stages() = rus::RusStages{};
        RusDataFixture::TearDown();
    }
    // Readings point at no dictionary entry unless `block` is given.
    void Sentence(const std::vector<Word>& words, int block = 255) {
        can_.wordCount = static_cast<int>(words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            const int w = static_cast<int>(i + 1);
            std::snprintf(can_.words[w], rus::kWordTextSize, "%s", Dos(words[i].text).c_str());
            std::snprintf(can_.analyses[w].punct, sizeof can_.analyses[w].punct, "%s",
                          words[i].punct);
            rus::WordAnalysis& a = can_.analyses[w];
            a.count = static_cast<uint8_t>(words[i].readings.size());
            for (size_t e = 0; e < words[i].readings.size(); ++e) {
                const Reading& r = words[i].readings[e];
                a.entries[e + 1] = rus::Analysis{};
                a.entries[e + 1].stress = static_cast<uint8_t>(r.stress);
                a.entries[e + 1].cls = static_cast<uint8_t>(r.cls);
                a.entries[e + 1].code = static_cast<uint8_t>(r.code);
                a.entries[e + 1].subCode = static_cast<uint8_t>(r.sub);
                a.entries[e + 1].yo = static_cast<uint8_t>(r.yo);
                a.entries[e + 1].block = static_cast<uint8_t>(block);
                a.entries[e + 1].entry = 0;
            }
        }
    }
    std::vector<std::string> Words() const {
        std::vector<std::string> w;
        for (int i = 1; i <= can_.wordCount; ++i)
            w.push_back(FromDos(can_.words[i]));
        return w;
    }
    std::vector<char> words_;
    std::vector<rus::WordAnalysis> analyses_;
    rus::RusCan can_;
};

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

// The lookup and the choice installed as the driver's stages.
TEST_F(RusChoice, DriverWritesTheStressOfKnownWords) {
    ASSERT_EQ(Load("ending а 0:3\nending # 0:3\nforms nonverb 3 а ы е у ой е ы #\n"
                   "types sub ++++++++\nstem 0 мам 0300010001f7\nstem 0 как\n"),
              1);
    rus::InstallBuiltStages();
    const std::string s = Dos("как мама.");
    std::snprintf(can_.sentence, sizeof can_.sentence, "%s", s.c_str());
    rus::AnalyseSentence(&can_);
    ASSERT_EQ(can_.wordCount, 2);
    EXPECT_EQ(FromDos(can_.words[1]), "как");
    EXPECT_EQ(FromDos(can_.words[2]), "ма<ма");
}

} // namespace
