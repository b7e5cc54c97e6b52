// Number words: the case and gender form from a following noun or a
// preceding preposition, the scale words and their ending sets, groups of
// zeros, the punctuation and link marks of the new words, the held items
// and the sentence limit. The digit words are the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rus_words_fixture.h"
#include "russian/RusNumbers.h"
#include "sonaro_test/ReportCapture.h"

namespace {

using rus_test::Dos;
using rus_test::FromDos;
using rus_test::Word;

// Digit words: SECTION (0 units, 1 tens, 2 hundreds, 3 teens) N CASE VARIANT.
constexpr const char* kDigits =
    "zero 1\nzero 2\nzero 3\nzero 4\n"
    "digit 0 1 0 0 оди<н\n"
    "digit 0 1 0 1 оди<н\n"
    "digit 0 1 0 2 одна<\n"
    "digit 0 1 4 2 одно<й\n"
    "digit 0 2 0 0 два<\n"
    "digit 0 2 2 0 два<\n"
    "digit 0 2 2 2 две<\n"
    "digit 0 3 0 0 три<\n"
    "digit 0 3 10 0 трёх\n"
    "digit 0 3 12 0 трёх<\n"
    "digit 0 5 12 0 пяти<\n"
    "digit 0 1 2 2 одно<й\n"
    "digit 1 2 12 0 двадцати<\n"
    "digit 0 5 0 0 пять\n"
    "digit 0 5 11 0 пяти<\n"
    "digit 1 2 0 0 два<дцать\n"
    "digit 1 2 4 0 двадцати<\n"
    "digit 2 1 0 0 сто<\n"
    "digit 3 12 0 0 двена<дцать\n";

class RusNumbers : public rus_test::RusWordsFixture {
  protected:
    void Expand(const std::vector<Word>& words, const char* end = ".") {
        ASSERT_EQ(Load(kDigits), 1);
        Sentence(words);
        std::snprintf(can_.endPunct, sizeof can_.endPunct, "%s", end);
        for (int w = 0; w <= rus::kMaxWords; ++w)
            can_.linkMark[w] = ' ';
        rus::ExpandNumbers(&can_);
    }
};

struct NumberCase {
    const char* name;
    std::vector<Word> sentence;
    std::vector<std::string> words;
};

class RusNumberCases : public RusNumbers, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(RusNumberCases, Words) {
    Expand(GetParam().sentence);
    EXPECT_EQ(Words(), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RusNumberCases,
    ::testing::Values(
        // The noun's reading gives case 4 and variant 2.
        NumberCase{"CaseAndVariantFromTheNoun",
                   {{"21", " ", {}}, {"книге", " ", {{1, 1, 4, 2}}}},
                   {"двадцати<", "одно<й", "книге"}},
        // A noun reading in a case the number cannot govern is passed by.
        NumberCase{"ExcludedCodeIsPassedBy",
                   {{"21", " ", {}}, {"книги", " ", {{1, 1, 9, 2}}}},
                   {"два<дцать", "оди<н", "книги"}},
        // A preposition's genitive is read from case 12: case 10 holds the
        // nominative five takes before a genitive plural.
        NumberCase{"PrepositionBefore", {{"без", " ", {}}, {"3", " ", {}}}, {"без", "трёх<"}},
        NumberCase{"PrepositionGenitiveOfFive",
                   {{"без", " ", {}}, {"5", " ", {}}, {"минут", " ", {{1, 2, 10, 2}}}},
                   {"без", "пяти<", "минут"}},
        NumberCase{"PrepositionGenitiveScaleWords", {{"от", " ", {}}, {"5000", " ", {}}},
                   {"от", "пяти<", "ты<сяч", "", ""}},
        NumberCase{"PrepositionGenitiveOfOneKeepsTheGender",
                   {{"до", " ", {}}, {"21", " ", {}}, {"минуты", " ", {{1, 1, 2, 2}}}},
                   {"до", "двадцати<", "одно<й", "минуты"}},
        NumberCase{"PrepositionK", {{"к", " ", {}}, {"5000", " ", {}}},
                   {"к", "пяти<", "ты<сячам", "", ""}},
        // The preposition governs the word between, not the number.
        NumberCase{"PrepositionBeforeAnotherWordIsNotTheNumbers",
                   {{"к", " ", {}}, {"оплате", " ", {}}, {"5000", " ", {}}},
                   {"к", "оплате", "пять", "ты<сяч", "", ""}},
        NumberCase{"PrepositionBeforeNumbersIsTheNumbers",
                   {{"без", " ", {}}, {"5", " ", {}}, {"5", " ", {}}},
                   {"без", "пяти<", "пяти<"}},
        NumberCase{"Teen", {{"112", " ", {}}}, {"сто<", "двена<дцать"}},
        // Thousands are feminine: две even with no noun after.
        NumberCase{"ThousandsFew", {{"2000", " ", {}}}, {"две<", "ты<сячи", "", ""}},
        NumberCase{"TwoAloneIsMasculine", {{"2", " ", {}}}, {"два<"}},
        NumberCase{"ThousandOne", {{"1000", " ", {}}}, {"одна<", "ты<сяча", "", ""}},
        // No thousands word for a group of zeros.
        NumberCase{"MillionWithoutThousands", {{"1000000", " ", {}}},
                   {"оди<н", "миллио<н", "", "", ""}},
        NumberCase{"NotADigitWord", {{"21-й", " ", {}}}, {"21-й"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RusNumbers, NewWordsLoseThePunctuationButTheSentenceEndReturns) {
    Expand({{"мама", " ", {}}, {"21", ",", {}}, {"папа", " ", {}}, {"5", ".", {}}}, "?");
    ASSERT_EQ(can_.wordCount, 5);
    std::vector<std::string> punct, links;
    for (int w = 1; w <= can_.wordCount; ++w) {
        punct.push_back(can_.analyses[w].punct);
        links.push_back(std::string(1, can_.linkMark[w]));
    }
    EXPECT_EQ(punct, (std::vector<std::string>{" ", " ", " ", " ", "?"}));
    EXPECT_EQ(links, (std::vector<std::string>{" ", "-", "_", " ", "_"}));
}

// No phrase end inside a number, its scale words' neither (две тысячи
// рублей was read with a pause after тысячи).
TEST_F(RusNumbers, ANumbersWordsAreBoundTogether) {
    Expand({{"2000", " ", {}}});
    EXPECT_EQ(can_.linkMark[1], '-');
    EXPECT_EQ(can_.linkMark[2], '-');
}

TEST_F(RusNumbers, HeldItemsGoWithTheLastNewWord) {
    Expand({{"21", " ", {}}, {"мама", " ", {}}});
    // Made again with items held after the number.
    Sentence({{"21", " ", {}}, {"мама", " ", {}}});
    can_.analyses[1].held = 2;
    rus::ExpandNumbers(&can_);
    EXPECT_EQ(can_.analyses[1].held, 0);
    EXPECT_EQ(can_.analyses[2].held, 2);
    EXPECT_EQ(FromDos(can_.words[3]), "мама");
}

TEST_F(RusNumbers, SentencePastEightyWordsKeepsItsFirstEighty) {
    std::vector<Word> words(79, Word{"а", " ", {}});
    words.push_back({"21", " ", {}});
    sonaro_test::ReportCapture report;
    Expand(words);
    EXPECT_EQ(can_.wordCount, rus::kMaxWords);
    EXPECT_EQ(FromDos(can_.words[80]), "два<дцать");
    EXPECT_NE(report.text().find("Error: Too long Sentence!\n 80 words is maximum!\n"), std::string::npos);
}

TEST(RusNumberClass, ByTheLastTwoDigits) {
    using rus::NumberClass;
    const struct {
        const char* digits;
        NumberClass k;
    } cases[] = {{"1", NumberClass::One},       {"21", NumberClass::One},
                 {"11", NumberClass::Other},    {"2", NumberClass::Two},
                 {"3", NumberClass::ThreeFour}, {"104", NumberClass::ThreeFour},
                 {"12", NumberClass::Other},    {"5", NumberClass::Other},
                 {"0", NumberClass::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(rus::ClassOfNumber(c.digits), c.k) << c.digits;
}

TEST(RusScaleWords, TableIsWhole) {
    int words = 0;
    for (int scale = 1; scale <= 4; ++scale)
        for (int set = 0; set < 3; ++set)
            for (int c = 0; c <= 14; ++c)
                words += rus::ScaleWord(scale, set, c) != nullptr;
    EXPECT_EQ(words, 4 * 3 * 15);
    EXPECT_EQ(rus::ScaleWord(1, 0, 15), nullptr);
    const struct {
        int scale, set, c;
        const char* word;
    } cases[] = {{1, 0, 0, "ты<сяча"},       {1, 0, 12, "ты<сячу"},     {1, 0, 6, "ты<сячей"},
                 {1, 1, 10, "ты<сячи"},      {1, 2, 3, "ты<сяч"},       {1, 2, 13, "ты<сячами"},
                 {2, 0, 4, "миллио<ну"},     {2, 2, 12, "миллио<на"},   {2, 2, 0, "миллио<нов"},
                 {3, 0, 8, "миллиа<рде"},    {3, 1, 14, "миллиа<рдах"}, {4, 1, 13, "триллио<нами"},
                 {4, 2, 11, "триллио<нам"}};
    for (const auto& c : cases)
        EXPECT_EQ(FromDos(rus::ScaleWord(c.scale, c.set, c.c)), c.word)
            << c.scale << "/" << c.set << "/" << c.c;
}

} // namespace
