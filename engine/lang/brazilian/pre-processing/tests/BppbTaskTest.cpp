// The bppb task in its channel position: the 657-byte record, sentence
// ends and the final ".", user exceptions and the marks that follow them,
// unsendable cells (garbage, pauses, words inside an exception), word and
// sentence limits, voices of other languages and the task options.
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "bppb_harness.h"
#include "libtarch.h"

using namespace brz;
using namespace tarch;

namespace {

constexpr uint32_t kSentenceMark = 48u << 16;

TEST(BppbTask, OneRecordPerWordLaidOutAtItsOffsets) {
    BppbHarness h;
    h.feed_word("casa");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(BppbHarness::summary(out), "casa . | [125]");
    const BrzOut& r = out[0];
    ASSERT_EQ(r.kind, SYC_BRZ_HLP);
    ASSERT_EQ(r.data.size(), 657u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data.data())), "casa");
    EXPECT_EQ(r.data[51], 0);   // phonemes empty
    EXPECT_EQ(r.data[302], 0);  // syllables empty
    EXPECT_EQ(r.data[655], 0);  // stress on the last syllable until bfon
    EXPECT_EQ(r.data[656], 13); // no grammatical class yet
    EXPECT_EQ(out[2].kind, SYC_SGM);
}

TEST(BppbTask, QuestionMarkEndsTheSentenceWithoutAnAddedDot) {
    BppbHarness h;
    EXPECT_EQ(h.speak("Vens?"), "Vens ? | [125]");
}

TEST(BppbTask, ControlItemsStayBetweenTheirWords) {
    BppbHarness h;
    h.feed_word("um");
    h.feed_inline(SYC_PRO, 7);
    h.feed_word("dois");
    EXPECT_TRUE(h.take().empty());
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(BppbHarness::summary(h.take()), "um [20] dois . | [125]");
}

TEST(BppbTask, ControlItemsWithoutWordsPassAtOnceWithNoSeparator) {
    BppbHarness h;
    h.feed_inline(SYC_PRO, 7);
    EXPECT_EQ(BppbHarness::summary(h.take()), "[20]");
}

TEST(BppbTask, ExceptionWordIsPassedOnAndTheMarkWaitsBehindADot) {
    BppbHarness h;
    h.feed(ExceptMake(h.feeder(), "", "k a z a", "", "Casa\xE7", ""));
    h.feed_inline(SYC_SGM, kSentenceMark);
    auto first = h.take();
    // The exception goes on unconverted; its own word makes no record (the
    // scanned sentence's end still marks).
    ASSERT_EQ(BppbHarness::summary(first), "[79] |");
    SycItem back;
    back.kind = SYC_EXCEPT;
    back.length = static_cast<int16_t>(first[0].data.size());
    back.data = first[0].data.data();
    EXPECT_STREQ(ExceptOrtho(back), "Casa\xE7");
    h.feed_word("depois");
    h.feed_inline(SYC_SGM, kSentenceMark);
    // "." of the exception, its mark, then the next sentence.
    EXPECT_EQ(BppbHarness::summary(h.take()), ". | | depois . | |");
}

TEST(BppbTask, FlushAfterAnExceptionScansADotFirst) {
    BppbHarness h;
    h.feed(ExceptMake(h.feeder(), "", "k a z a", "", "casa", ""));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(BppbHarness::summary(h.take()), "[79] | [125]");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(BppbHarness::summary(h.take()), ". | [125]");
}

TEST(BppbTask, ExceptionWithoutPhoneTextFilesItsRuleText) {
    BppbHarness h;
    h.feed(ExceptMake(h.feeder(), "", "", "lar", "casa", ""));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(BppbHarness::summary(h.take()), "lar . | [125]");
}

// Cells filed by hand into the output area, as a scanner would.
struct CellFixture : ::testing::Test {
    BppbHarness h;
    const PpxKeys& k() { return h.ctx()->build->keys; }
    cell* fresh() { return h.ctx()->cells[h.ctx()->cellCount++]; }
    std::string send(cell* c) {
        bppb_send_hlp(h.task(), h.ctx(), c);
        cell_clear(c);
        h.ctx()->cellCount--;
        return BppbHarness::summary(h.take());
    }
};

TEST_F(CellFixture, GarbageCommentMakesNoRecord) {
    cell* c = fresh();
    cell_pset(k().word, "x", c);
    cell_pset(k().comment, "_GARBAGE_", c);
    EXPECT_EQ(send(c), "");
}

TEST_F(CellFixture, PauseCellPutsOneSilenceAndNoRecord) {
    cell* c = fresh();
    cell_pset(k().pause, "200", c);
    cell_pset(k().punct, ",", c);
    bppb_send_hlp(h.task(), h.ctx(), c);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_SIL);
    EXPECT_EQ(out[0].value, 200u);
}

TEST_F(CellFixture, WordInsideAnExceptionMakesNoRecord) {
    h.ctx()->suppress = 1;
    cell* c = fresh();
    cell_pset(k().word, "x", c);
    EXPECT_EQ(send(c), "");
}

TEST_F(CellFixture, SixtyCharacterWordIsCutTo49WithAWarning) {
    ReportCapture r;
    cell* c = fresh();
    const std::string word(60, 'a');
    cell_pset(k().word, word.c_str(), c);
    EXPECT_EQ(send(c), std::string(49, 'a'));
    EXPECT_NE(r.text().find("MAXCHAR_WORD_LANGUE too small"), std::string::npos);
}

TEST_F(CellFixture, ForeignKeyIsReportedAndSkipped) {
    static const char kForeign[] = "Ger_HLP_word";
    ReportCapture r;
    cell* c = fresh();
    cell_pset(k().word, "casa", c);
    cell_pset(kForeign, "haus", c);
    EXPECT_EQ(send(c), "casa");
    EXPECT_NE(r.text().find("Ger_HLP_word=haus; not in SYC_XXX_HLP item"), std::string::npos);
}

TEST_F(CellFixture, TextCellsAccumulateUntilAClosingBrace) {
    cell* a = fresh();
    cell_pset(k().text, "{abc ", a);
    EXPECT_EQ(send(a), "");
    cell* b = fresh();
    cell_pset(k().text, "def}", b);
    bppb_send_hlp(h.task(), h.ctx(), b);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_TXT);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "{abc def}");
}

TEST(BppbTask, VoiceOfAnotherLanguagePassesEverythingUnchanged) {
    BppbHarness h({}, false);
    h.feed_word("hello");
    h.feed_inline(SYC_PRO, 3);
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, SYC_PTM_WORD);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "hello");
    EXPECT_EQ(out[1].kind, SYC_PRO);
    EXPECT_EQ(out[2].kind, SYC_FLUSH);
}

TEST(BppbTask, LongSentenceIsFlushedBeforeTheScanBufferOverflows) {
    BppbHarness h;
    const std::string word(200, 'b'); // spelled: no vowel
    const std::string vowel = "a" + std::string(199, 'b');
    for (int i = 0; i < 12; ++i)
        h.feed_word(vowel);
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    int records = 0;
    for (const BrzOut& o : out)
        if (o.kind == SYC_BRZ_HLP && o.word() != ".") records++;
    EXPECT_EQ(records, 12); // no word lost to the 2,048-byte buffer
}

// One sentence past the frame's standard limits (100 held items, 2,048
// scan bytes, 748 cells) but within the Brazilian ones (256, 4,096, 1,022)
// leaves as one sentence: one final "." and one mark, no cut.
struct WholeCase {
    const char* name;
    std::vector<std::string> words; // "[20]" feeds a held control item
    int records;                    // word records, the final "." included
};

class BppbWholeSentence : public ::testing::TestWithParam<WholeCase> {};

TEST_P(BppbWholeSentence, SentencePastTheStandardLimitsStaysWhole) {
    const WholeCase& c = GetParam();
    ReportCapture r;
    BppbHarness h;
    int held = 0;
    for (const std::string& w : c.words) {
        if (w == "[20]")
            h.feed_inline(SYC_PRO, static_cast<uint32_t>(held++));
        else
            h.feed_word(w);
    }
    EXPECT_TRUE(h.take().empty()); // nothing leaves before the sentence ends
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    int records = 0, marks = 0, items = 0;
    for (const BrzOut& o : out) {
        records += o.kind == SYC_BRZ_HLP;
        marks += o.kind == SYC_SGM;
        if (o.kind == SYC_PRO) {
            EXPECT_EQ(o.value, static_cast<uint32_t>(items++)); // in arrival order
        }
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(items, held);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[out.size() - 3].word(), ".");
    EXPECT_EQ(r.text().find("input too complex"), std::string::npos);
}

std::vector<std::string> repeated(std::vector<std::string> piece, int times) {
    std::vector<std::string> words;
    for (int i = 0; i < times; ++i)
        words.insert(words.end(), piece.begin(), piece.end());
    return words;
}

std::vector<std::string> between(const std::string& first, std::vector<std::string> middle,
                                 const std::string& last) {
    middle.insert(middle.begin(), first);
    middle.push_back(last);
    return middle;
}

INSTANTIATE_TEST_SUITE_P(Limits, BppbWholeSentence,
                         ::testing::Values(
                             // 200 held items between two words.
                             WholeCase{"HeldItems", between("um", repeated({"[20]"}, 200), "dois"),
                                       3},
                             // 3,000 bytes of words.
                             WholeCase{"ScanBuffer", repeated({"paralelepipedo"}, 200), 201},
                             // 110 numbers of seven words each: 880 cells with the input.
                             WholeCase{"OutputCells", repeated({"12345"}, 110), 7 * 110 + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BppbTask, OptionAWithAWrongWordFailsTheOpen) {
    ReportCapture r;
    BppbHarness bad({"/a", "x"});
    EXPECT_EQ(bad.opened(), 0);
    EXPECT_NE(r.text().find("Parameter error for bppb: -a { d[os] | i[so] }"), std::string::npos);
    BppbHarness dos({"/a", "dos"});
    ASSERT_EQ(dos.opened(), 1);
    EXPECT_EQ(dos.ctx()->inputCodePage, 0);
}

TEST(BppbTask, RowCarriesTheNameAndHooks) {
    constexpr SycModule row = BppbRow();
    EXPECT_STREQ(row.name, "bppb   1.0     03/02/99 (pre-processing - brazilian)");
    EXPECT_EQ(row.ginit(nullptr, 0, nullptr, nullptr), 1);
    EXPECT_EQ(row.gclose, nullptr);
}

} // namespace
