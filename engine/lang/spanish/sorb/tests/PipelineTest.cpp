// The middle stages of sorb: word classes and their context pass, break
// strengths, phrases and prosodic words, and the transcription with its
// stress and exception phones.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "sorb_test_util.h"

namespace {

using sorb_test::List;
using sorb_test::Phones;
using sorb_test::RunText;
using sorb_test::Stage;

// Strips the two entries the task adds around the typed words, so expectations list only those
// words. The list needs at least two entries, since erase and pop_back on a shorter one would be
// undefined.
std::vector<int32_t> ClassesAfterStart(const sorb::SorbTask& s) {
    std::vector<int32_t> c = List(s.wordClasses);
    c.erase(c.begin());  // the pseudo-word
    c.pop_back();        // the full stop
    return c;
}

TEST(WordClasses, LaCasaBlancaSettlesInThreeRepetitions) {
    auto s = RunText("la casa blanca", Stage::Classes);
    EXPECT_EQ(ClassesAfterStart(*s), (std::vector<int32_t>{4311, 4300, 4320}));
    EXPECT_EQ(s->contextPasses, 3);
}

struct ClassCase {
    const char* text;
    std::vector<int32_t> classes;
};
class Classes : public ::testing::TestWithParam<ClassCase> {};
TEST_P(Classes, FinalClasses) {
    auto s = RunText(GetParam().text, Stage::Classes);
    EXPECT_EQ(ClassesAfterStart(*s), GetParam().classes) << GetParam().text;
}
// In both pairs the second word takes 4901, while the class of the first need not stay what it is
// alone: "si" gives 4370 by itself but 4382 before "bien", and "tal" stays 4342 either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Classes,
    ::testing::Values(ClassCase{"si bien", {4382, 4901}}, ClassCase{"si", {4370}},
                      ClassCase{"tal", {4342}}, ClassCase{"tal vez", {4342, 4901}},
                      ClassCase{"es", {4330}}, ClassCase{"xyzzy", {4300}},
                      ClassCase{"canci\xA2n", {4300}}, ClassCase{"Hola Juan", {4395, 4305}},
                      ClassCase{"21", {120}}, ClassCase{"cantando", {4355}}));

TEST(WordClasses, SerBeforeAnAmbiguityKeepsItsClassOneRepetition) {
    auto s = RunText("es casa", Stage::Classes);
    EXPECT_EQ(ClassesAfterStart(*s), (std::vector<int32_t>{4330, 4320}));
}

TEST(Phrasing, OneWordIsOneIsolatedPhraseOfOneProsodicWord) {
    auto s = RunText("casa", Stage::Phrasing);
    EXPECT_EQ(List(s->phraseTypes), (std::vector<int32_t>{15004}));
    EXPECT_EQ(List(s->groupMarks), (std::vector<int32_t>{10003}));
    // Ends are one past the last word. Here the words are 0 the pseudo-word, 1 "casa" and 2 the
    // full stop, so the single phrase ends at 3.
    EXPECT_EQ(List(s->phraseEnds), (std::vector<int32_t>{3}));
}

TEST(Phrasing, QuestionPhraseType) {
    auto s = RunText("casa?", Stage::Phrasing);
    // The same word without the question mark gives 15004, so the mark alone changes the type.
    EXPECT_EQ(List(s->phraseTypes), (std::vector<int32_t>{15002}));
}

TEST(Phrasing, FunctionWordsJoinTheContentWord) {
    auto s = RunText("la casa blanca", Stage::Phrasing);
    // la casa | blanca . (the point has no vowel: it ends no prosodic word)
    EXPECT_EQ(List(s->groupEnds), (std::vector<int32_t>{3, 5}));
    // There is one mark per group, in the order of groupEnds. The last group carries 10003, as the
    // lone group of "casa" does, and the one before it 10001.
    EXPECT_EQ(List(s->groupMarks), (std::vector<int32_t>{10001, 10003}));
}

TEST(Phrasing, AFirstNameBeforeASurnameKeepsItsOwnProsodicWord) {
    // The task reads its text in the DOS page the front end gives it: í is 0xA1.
    auto s = RunText("firma Antonio Garc\xA1" "a", Stage::Phrasing);
    // Stops here if the classes differ, because the group ends below only test the rule for names
    // when both words really are 4305.
    ASSERT_EQ(ClassesAfterStart(*s), (std::vector<int32_t>{4100, 4305, 4305}));
    // firma | Antonio | García . : each name keeps its stress.
    EXPECT_EQ(List(s->groupEnds), (std::vector<int32_t>{2, 3, 5}));
}

TEST(Phrasing, LongPhraseIsCutAtItsStrongestBreak) {
    // 31 vowels: "casa" x 15 and "a"; 30 vowels stay one phrase.
    std::string text31, text30;
    for (int i = 0; i < 15; ++i)
        text31 += "casa ";
    // The copy is taken before the last word goes in, so it keeps 15 x 2 = 30 vowels.
    text30 = text31;
    // "sal" adds a single vowel, 30 + 1 = 31, which is the first count that makes a second phrase.
    text31 += "sal";
    auto s31 = RunText(text31, Stage::Phrasing);
    auto s30 = RunText(text30, Stage::Phrasing);
    EXPECT_EQ(List(s30->phraseEnds).size(), 1u);
    EXPECT_EQ(List(s31->phraseEnds).size(), 2u);
}

// A long sentence is not cut inside an amount or between an auxiliary and
// its participle.
TEST(Phrasing, ALongPhraseIsNotCutInsideAnAmountOrAVerbGroup) {
    const char* texts[] = {
        "le informamos de que hemos recibido su transferencia de dos mil trescientos cuarenta "
        "euros con ochenta y nueve c\x82ntimos en nuestra cuenta del banco",
        "les comunicamos que todav\xA1""a no hemos recibido el pago de la factura del mes pasado "
        "por importe de mil doscientos euros",
    };
    // Words that may not be the last of a phrase: the auxiliary, and the number words that have
    // more of the amount or its unit after them.
    const std::set<std::string> heads = {"hemos", "dos", "mil", "trescientos", "cuarenta",
                                         "ochenta", "y", "nueve", "doscientos"};
    for (const char* text : texts) {
        auto s = RunText(text, Stage::Phrasing);
        const std::vector<int32_t> ends = List(s->phraseEnds);
        // With a single phrase the loop below would run zero times and the test would pass without
        // checking a cut.
        ASSERT_GE(ends.size(), 2u) << text;
        // The empty entry lines the list up with the task's word numbers. Splitting at spaces is
        // enough because these texts hold no digits or punctuation.
        std::vector<std::string> words = {""}; // the pseudo-word before the first
        std::istringstream in(text);
        for (std::string w; in >> w;)
            words.push_back(w);
        // The final end is left out: it closes the sentence and counts the full stop, which is not
        // in the list. An end of 5 in the first text would mean a cut after words[4], "que", which
        // is allowed.
        for (size_t i = 0; i + 1 < ends.size(); ++i) {
            const size_t end = static_cast<size_t>(ends[i]) - 1;
            ASSERT_LT(end, words.size()) << text;
            EXPECT_EQ(heads.count(words[end]), 0u) << "cut after \"" << words[end] << "\": " << text;
        }
    }
}

TEST(Phrasing, NumberWordsHaveABreakCodeEach) {
    auto s = RunText("21 casas", Stage::Phrasing);
    EXPECT_EQ(List(s->strengths).size(), List(s->wordClasses).size());
}

struct SoundCase {
    const char* text;
    const char* phones;
};
class Transcription : public ::testing::TestWithParam<SoundCase> {};
TEST_P(Transcription, PhonesWithStress) {
    auto s = RunText(GetParam().text, Stage::Transcription);
    EXPECT_EQ(Phones(s->phones), GetParam().phones) << GetParam().text;
}
// A colon marks the stressed vowel, so "la casa" has one and its article none. Several cases
// differ only by context: b is B at the start of "bien" alone but BB after the n of "van", and the
// n of "con" turns into M before the v of "vino".
INSTANTIATE_TEST_SUITE_P(
    Cases, Transcription,
    ::testing::Values(SoundCase{"casa", "K A: S A"}, SoundCase{"canci\xA2n", "K A N Z j O: N"},
                      SoundCase{"ciudad", "Z j U DD A: D"}, SoundCase{"reloj", "RR E L O: X"},
                      SoundCase{"sol", "S O: L"}, SoundCase{"guerra", "GG E: RR A"},
                      SoundCase{"la casa", "L A K A: S A"}, SoundCase{"hola, y", "O: L A I:"},
                      SoundCase{"van bien", "B A: N BB j E: N"},
                      SoundCase{"un beso", "U: N BB E: S O"},
                      SoundCase{"con vino", "K O M B I: N O"}));

TEST(ExceptionPhones, LettersAndPairs) {
    auto s = std::make_unique<sorb::SorbTask>();
    sorb::AddExceptionPhones(*s, "K/A/S/A", 4000);
    std::vector<int32_t> e(s->exceptionPhones, s->exceptionPhones + s->exceptionPhoneCount);
    // The phones sit between 2011 2002 and 2003 2012. Slashes separate them, so K/A/S/A gives four
    // codes, with 5026 twice for A.
    EXPECT_EQ(e, (std::vector<int32_t>{2011, 2002, 5007, 5026, 5013, 5026, 2003, 2012}));
    // The class passed in was 4000, but no vowel is doubled, so the word is stored as unstressed.
    EXPECT_EQ(s->exceptionClasses[0], sorb::kClassUnstressed);
    auto t = std::make_unique<sorb::SorbTask>();
    sorb::AddExceptionPhones(*t, "KA/SA", 4000);
    std::vector<int32_t> f(t->exceptionPhones, t->exceptionPhones + t->exceptionPhoneCount);
    // Without a slash between them "KA" and "SA" are each read as one phone, and both come out as
    // 5061.
    EXPECT_EQ(f, (std::vector<int32_t>{2011, 2002, 5061, 5061, 2003, 2012}));
}

TEST(ExceptionPhones, TwoWordsAndAStressedOne) {
    auto s = std::make_unique<sorb::SorbTask>();
    sorb::AddExceptionPhones(*s, "N/E/W Y/OO/R/K", 4000);
    EXPECT_EQ(s->exceptionClassCount, 2);
    EXPECT_EQ(s->exceptionClasses[0], sorb::kClassUnstressed);
    // The doubled vowel OO marks stress, so this word keeps the class passed in; a space starts a
    // new word with a class of its own.
    EXPECT_EQ(s->exceptionClasses[1], 4000);
}

TEST(ExceptionPhones, ReplaceTheLettersOfTheirSpan) {
    auto s = std::make_unique<sorb::SorbTask>();
    sorb::AddExceptionPhones(*s, "K/AA/N/S/A/S", 4000);
    // The letters between C9 and CA are the span that the stored phones replace. The "y" after it
    // still goes through the letter rules and gives the final I:.
    const std::string text = "\xC8\xC9Kansas\xCA\xC8 y";
    // copy() writes no terminator, and the size less one leaves the last byte of the buffer
    // untouched. The calls that follow must keep their order, as each stage works on what the
    // earlier ones left in the task.
    text.copy(s->workText, sizeof s->workText - 1);
    sorb::RepairEndMark(s->workText, sorb::kWorkTextSize);
    sorb::CodeSentence(*s);
    sorb::CountVowels(s->codes, s->vowelCounts);
    sorb::WordClassPass(*s);
    sorb::PhrasingPass(*s);
    sorb::TranscriptionPass(*s);
    EXPECT_EQ(Phones(s->phones), "K A: N S A S I:");
}

TEST(MarkedText, ApostrophesAccentAndWordsAreWrapped) {
    auto s = std::make_unique<sorb::SorbTask>();
    // The literal is split after C9 because a hex escape would also swallow the "c" that follows.
    // The apostrophe before o becomes the accented letter, and the asterisk comes out as "os"
    // behind the closing mark.
    const std::string want = "\xC8 \xC9" "canci\xA2n\xCA" "os \xC8 \xC9" "'\xCA";
    // The return value is the length of the text written, 19 bytes here.
    EXPECT_EQ(sorb::AddMarkedText(*s, "\xC8 canci'on* \xC8 'x!", 0), static_cast<int>(want.size()));
    EXPECT_EQ(std::string(s->text), want);
    auto t = std::make_unique<sorb::SorbTask>();
    sorb::AddMarkedText(*t, "uno dos", 4320);
    EXPECT_EQ(std::string(t->text), "uno dos");
    // Plain words get no marks in the text, but a nonzero class is stored once for each of them.
    EXPECT_EQ(t->exceptionClassCount, 2);
}

} // namespace
