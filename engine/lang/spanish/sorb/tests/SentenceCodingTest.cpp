// The first stage of sorb: texts become the code string's words (numbers
// spelled out, punctuation words, joined and split words) with the
// character pass's classes; vowel counts per word.
#include <gtest/gtest.h>

#include "sorb_test_util.h"

namespace {

using sorb_test::List;
using sorb_test::RunText;
using sorb_test::Stage;
using sorb_test::Words;

// Both strings hold code page 437 bytes, so \x82 is é and \xA2 is ó. Most expected strings end in
// a point the text lacks, because RunText calls RepairEndMark before coding; a text ending in ?
// keeps its own mark.
struct CodingCase {
    const char* text; // code page 437
    const char* words;
};

class Coding : public ::testing::TestWithParam<CodingCase> {};

TEST_P(Coding, TextBecomesTheWords) {
    auto s = RunText(GetParam().text, Stage::Coding);
    EXPECT_EQ(Words(s->codes), GetParam().words) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Coding,
    ::testing::Values(
        CodingCase{"1.000", "mil ."}, CodingCase{"16000", "dieciseismil ."},
        CodingCase{"16", "diecis\x82is ."}, CodingCase{"21", "veintiuno ."},
        CodingCase{"100", "cien ."}, CodingCase{"101", "ciento uno ."},
        CodingCase{"2000", "dosmil ."}, CodingCase{"1000000", "un mill\xA2n ."},
        CodingCase{"0", "cero ."}, CodingCase{"3,5", "tres coma cinco ."},
        CodingCase{"523", "quinientos veintitr\x82s ."},
        CodingCase{"2000000", "dos mill\xA2nes ."},
        CodingCase{"\xA8Qu\x82?", "\xA8 qu\x82 ?"}, CodingCase{"a.. b", "a b ."},
        CodingCase{"a... b", "a ... b ."}, CodingCase{"pala-\nbra", "palabra ."},
        CodingCase{"pala-bra", "palabra ."}, CodingCase{"\x90L", "l ."},
        CodingCase{"Hola\n", "hola ."}, CodingCase{"\"s\xA1\" - no -", "\" s\xA1 \" - no - ."},
        CodingCase{"\xC8\xC9" "Kansas\xCA\xC8 y", "kansas y ."}));

TEST(CodingClasses, CapitalsNumbersAndPunctuation) {
    auto s = RunText("Hola Juan y A, 3", Stage::Coding);
    // One class per word after the entry for the sentence-start pseudo-word: Hola, Juan, y, A, the
    // comma, the number, the added point. Hola opens the sentence and gets plain 4000 in spite of
    // its capital, while Juan inside it gets 4305.
    EXPECT_EQ(List(s->wordClasses),
              (std::vector<int32_t>{4003, 4000, 4305, 4000, 120, 4000, 120, 4010}));
}

TEST(CodingClasses, QuotesAndDashesAlternate) {
    auto s = RunText("\"a\" \"b\" - c -", Stage::Coding);
    // The same quote character codes as 4030 and then 4031, and the dash as 4016 and then 4017, so
    // the class depends on how many came before. The second quoted word starts again at 4030.
    EXPECT_EQ(List(s->wordClasses), (std::vector<int32_t>{4003, 4030, 4000, 4031, 4030, 4000,
                                                          4031, 4016, 4000, 4017, 4010}));
}

TEST(CodingHeld, HeldItemsFreezeTheWordCount) {
    auto s = RunText("uno&&dos&& tres", Stage::Coding);
    // The counts include the sentence-start pseudo-word: 2 after uno, 3 after dos.
    EXPECT_EQ(List(s->heldWordCounts), (std::vector<int32_t>{2, 3}));
}

TEST(CodingLimits, CodeStringStopsTakingBytes) {
    std::string text;
    // 200 words of 11 bytes give 2,200 bytes of text. The upper bound below lets the last step run
    // past kCodeStepLimit, but by fewer than 16 codes.
    for (int i = 0; i < 200; ++i)
        text += "abcdefghij ";
    auto s = RunText(text, Stage::Coding);
    const int n = sorb::ListLength(s->codes, sorb::kCodeSlots);
    EXPECT_GE(n, sorb::kCodeStepLimit);
    EXPECT_LT(n, sorb::kCodeStepLimit + 16);
}

TEST(CodingLimits, WordsStopAtTheSentenceLimit) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += ", ";
    auto s = RunText(text, Stage::Coding);
    EXPECT_EQ(sorb::ListLength(s->wordClasses, sorb::kCodeSlots), sorb::kSentenceWords);
}

TEST(CodingLimits, OneLongWordFitsTheCodeString) {
    auto s = RunText(std::string(1500, 'a'), Stage::Coding);
    EXPECT_LT(sorb::ListLength(s->codes, sorb::kCodeSlots), sorb::kCodeSlots);
}

TEST(VowelCounts, DiphthongsAndFinalY) {
    // Each entry is 7000 plus the word's vowel count.
    auto s = RunText("ciudad hoy y muy", Stage::Coding);
    // pseudo-word 0, ciudad 2 (i before u), hoy 2, y 1, muy 2, the point 0.
    EXPECT_EQ(List(s->vowelCounts), (std::vector<int32_t>{7000, 7002, 7002, 7001, 7002, 7000}));
}

TEST(EndMark, RepairKeepsQuestionsAndCutsDoubleDots) {
    // The repair works in place, and "hola" grows by one character, so the buffer needs room
    // beyond its text.
    char a[16] = "hola..";
    sorb::RepairEndMark(a, sizeof a);
    EXPECT_STREQ(a, "hola.");
    char b[16] = "hola?";
    sorb::RepairEndMark(b, sizeof b);
    EXPECT_STREQ(b, "hola?");
    char c[16] = "hola";
    sorb::RepairEndMark(c, sizeof c);
    EXPECT_STREQ(c, "hola.");
}

} // namespace
