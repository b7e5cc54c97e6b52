// The fppf task: the 24-character word limit, user exceptions (YORK, the
// exception held at a clause end), separators after passed-through items,
// pauses, punctuation with its SYC_NIP_F2S, garbage cells, the item layout
// and the module-table row.
#include <cstring>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "fppf_harness.h"
#include "libtarch.h"
#include "modules/SonaroModules.h"

using namespace tarch;

namespace {

// The search restarts one character after each hit, so overlapping matches count too: "aa" is
// found twice in "aaa". The report text searched for below cannot overlap itself, which makes the
// result one per report.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The word is the alphabet plus "abcd", 30 letters, so the expected output stops at "x", the 24th.
TEST(FppfTask, ThirtyLetterWordIsCutToTwentyFourWithOneReport) {
    // Declared before the harness, the capture is also destroyed after it, and so spans the
    // harness's whole life.
    ReportCapture reports;
    FppfHarness h;
    const std::string word = "abcdefghijklmnopqrstuvwxyzabcd";
    h.feed_word(word);
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out[0].word(), word.substr(0, 24));
    EXPECT_EQ(Count(reports.text(), "MAXCHAR_WORD_LANGUE too small"), 1);
}

// This pins the boundary: a word of exactly 24 letters loses nothing yet is already reported, so
// the report starts at the limit and not one letter beyond it.
TEST(FppfTask, TwentyFourLetterWordIsReportedButKept) {
    ReportCapture reports;
    FppfHarness h;
    const std::string word = "abcdefghijklmnopqrstuvwx";
    h.feed_word(word);
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out[0].word(), word);
    EXPECT_EQ(Count(reports.text(), "MAXCHAR_WORD_LANGUE too small"), 1);
}

// The exception's first two strings come back as fields 3 and 4 of the item, and "YORK" is recased
// to "York".
TEST(FppfTask, YorkExceptionGoesOutAsYorkThenASeparator) {
    FppfHarness h;
    h.feed_word("New");
    h.feed(ExceptMake(h.feeder(), "NP", "jORk", "", "YORK", ""));
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(h.summary(out), "New/_WORD_ York/_EXCEPT_  /_SEPR_ [125]");
    EXPECT_EQ(out[1].field(4), "jORk");
    EXPECT_EQ(out[1].field(3), "NP");
    EXPECT_EQ(out[2].kind, SYC_FRA_HLP);
    // 38 is 28 + 1, then 2 for the blank with its closing zero and 7 for "_SEPR_" with its own.
    EXPECT_EQ(out[2].data.size(), 38u);
    EXPECT_EQ(out[2].punct(), " ");
}

// No flush comes before the first take, so it is the exception's arrival after the comma that
// sends the pending sentence. The exception must not be in that output, or it would be spoken on
// the wrong side of the clause.
TEST(FppfTask, ExceptionAfterAClauseEndOpensTheNextSentence) {
    FppfHarness h;
    h.feed_word("Bonjour,");
    h.feed(ExceptMake(h.feeder(), "NP", "pari", "", "Paris", ""));
    // The sentence before the exception went out at once; the exception
    // waits in the next one.
    EXPECT_EQ(h.summary(h.take()), "Bonjour/_WORD_ ,/_PUNCT_ [123]");
    h.feed_word("ici");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "Paris/_EXCEPT_  /_SEPR_ ici/_WORD_ [125]");
}

// The counterpart of the comma case: the text also ends in a punctuation mark, but here the period
// belongs to the title. The empty take proves that nothing is sent until the flush, which keeps
// title and name in one sentence.
TEST(FppfTask, TitleWithItsPeriodIsNoClauseEnd) {
    FppfHarness h;
    h.feed_word("M.");
    h.feed(ExceptMake(h.feeder(), "NP", "dypS", "", "Dupont", ""));
    EXPECT_TRUE(h.take().empty());
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "Hh\x8Amm/_TITLE_ Dupont/_EXCEPT_  /_SEPR_ [125]");
}

// With the phonetic string empty, the fourth string, "maison", is scanned as ordinary text. It
// therefore gets _WORD_ instead of _EXCEPT_, and no separator follows.
TEST(FppfTask, ExceptionWithoutPhoneticFormIsReadAsItsWord) {
    FppfHarness h;
    h.feed(ExceptMake(h.feeder(), "", "", "maison", "Maison", ""));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "maison/_WORD_ [125]");
}

// Pending words leave before an item that passes through, so the input order is kept: "un"
// precedes the SYC_PRO item [20]. The SYC_PHO item [40] is followed directly by "deux".
TEST(FppfTask, PassedItemsTakeASeparatorButPhoneticItemsDoNot) {
    FppfHarness h;
    h.feed_word("un");
    h.feed_inline(SYC_PRO, 7);
    h.feed_inline(SYC_PHO, 3);
    h.feed_word("deux");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "un/_WORD_ [20]  /_SEPR_ [40] deux/_WORD_ [125]");
}

// Nothing is flushed here, so the items must come out as they are fed.
TEST(FppfTask, ItemsWithoutPendingWordsPassAtOnce) {
    FppfHarness h;
    h.feed_inline(SYC_PRO, 7);
    h.feed_inline(SYC_PHO, 3);
    EXPECT_EQ(h.summary(h.take()), "[20]  /_SEPR_ [40]");
}

// Cells filed by hand, as a scanner would.
struct CellFixture : ::testing::Test {
    FppfHarness h;
    const PpxKeys& k() { return h.ctx()->build->keys; }
    // Takes the next cell and counts it as in use. It is not cleared here; send() does that before
    // giving it back.
    cell* fresh() { return h.ctx()->cells[h.ctx()->cellCount++]; }
    // Sends one cell straight to the HLP sender, bypassing the scanners, then clears and uncounts
    // it. The count simply drops by one, so the cell must be the last one taken by fresh().
    std::vector<FraOut> send(cell* c) {
        fra::fppf_send_hlp(h.task(), h.ctx(), c);
        cell_clear(c);
        h.ctx()->cellCount--;
        return h.take();
    }
};

// The text "10" becomes the numeric value of the silence item, and the _PAUSE_ comment produces no
// SYC_FRA_HLP item.
TEST_F(CellFixture, PauseGivesSilenceAndAnEmptyNipItemOnly) {
    cell* c = fresh();
    cell_pset(k().pause, "10", c);
    cell_pset(k().comment, "_PAUSE_", c);
    auto out = send(c);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, SYC_SIL);
    EXPECT_EQ(out[0].value, 10u);
    EXPECT_EQ(out[1].kind, SYC_NIP_F2S);
}

// A punct key otherwise yields an item and its SYC_NIP_F2S; this cell must yield neither.
TEST_F(CellFixture, GarbageCellGivesNothing) {
    cell* c = fresh();
    cell_pset(k().punct, "", c);
    cell_pset(k().comment, "_GARBAGE_", c);
    EXPECT_TRUE(send(c).empty());
}

// The sender converts to code page 437, so \xE9 leaves as \x82. In the size, 5 is the four letters
// of "café" with a closing zero and 7 is "_WORD_" with its own.
TEST_F(CellFixture, WordItemLaidOutAtItsOffsets) {
    cell* c = fresh();
    cell_pset(k().word, "caf\xE9", c);
    cell_pset(k().comment, "_WORD_", c);
    auto out = send(c);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].word(), "caf\x82");
    EXPECT_EQ(out[0].comment(), "_WORD_");
    EXPECT_EQ(out[0].data.size(), 28u + 1 + 5 + 7);
}

// Only the unknown key is dropped; the word in the same cell is still sent.
TEST_F(CellFixture, UnknownKeyIsReportedAndSkipped) {
    ReportCapture reports;
    cell* c = fresh();
    cell_pset(k().word, "mot", c);
    cell_pset("autre", "x", c);
    auto out = send(c);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(reports.text().find("autre=x; not in SYC_XXX_HLP item"), std::string::npos);
}

TEST(FppfTask, OtherVoicesPassUnchanged) {
    FppfHarness h({}, false);
    h.feed_word("hello");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(h.summary(h.take()), "[64] [125]");
}

// The index counts from zero, so a row inserted anywhere above shifts this entry and fails the
// test.
TEST(FppfTask, RowNineOfTheModuleTable) {
    const auto table = SonaroModuleTable();
    EXPECT_STREQ(table[9].name, "fppf   1.0    05/27/99 (pre-processing - french)");
    EXPECT_EQ(table[9].init, fra::FppfInit);
    EXPECT_EQ(table[9].exec, fra::FppfExec);
}

} // namespace
