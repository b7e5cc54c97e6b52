// spps as a task: the Spanish HLP writer's limits and conversions, pauses,
// exceptions (only the exception item and separators pass until its
// SYC_NOP), and voices of other languages passing unchanged.
#include <string>

#include "APPL/EXCEPT/Except.h"
#include "spps_harness.h"

namespace {

using namespace tarch;

// Sends one cell built by `fill` through the writer; returns the output.
template <class Fill> std::vector<SpaOut> send_cell(SppsHarness& h, Fill fill) {
    cell* c = cell_new();
    fill(c, h.ctx()->build->keys);
    // Calls the writer directly, so a test can give it cells that no scanned text needs to
    // produce.
    send_hlp(h.task(), h.ctx(), c);
    // The helper owns the cell and frees it before the output is taken, so the items must not
    // point into it.
    cell_free(c);
    return h.take();
}

TEST(SppsTask, OpensForSpanishVoicesWithTheSpanishRow) {
    SppsHarness h;
    // Stops the test when the task did not open, since the lines below read its build.
    ASSERT_EQ(h.opened(), 1);
    EXPECT_EQ(h.ctx()->build->language, 5);
    EXPECT_EQ(h.ctx()->build->hlpKind, SYC_SPA_HLP);
    // Compares only the start, because the row's name goes on after "spps ".
    EXPECT_EQ(std::string(spa::SppsRow().name).rfind("spps ", 0), 0u);
}

TEST(SppsTask, LongWordIsCutTo63WithOneWarning) {
    SppsHarness h;
    // Must exist before the cell is sent, or the warning would be given before anything captures
    // it.
    ReportCapture report;
    const std::string word(70, 'a');
    const auto out = send_cell(h, [&](cell* c, const PpxKeys& k) {
        cell_pset(k.word, word.c_str(), c);
        cell_pset(k.comment, "_WORD_", c);
    });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].word(), std::string(63, 'a'));
    const std::string text = report.text();
    EXPECT_NE(text.find("MAXCHAR_WORD_LANGUE too small"), std::string::npos);
    // The first and last positions agree only when the text occurs once. The check above is needed
    // as well, because with no occurrence both searches would return npos and still be equal.
    EXPECT_EQ(text.find("MAXCHAR_WORD_LANGUE"), text.rfind("MAXCHAR_WORD_LANGUE"));
}

// A comment alone carries nothing to say, so the writer must not turn it into an empty word item.
TEST(SppsTask, CommentOnlyCellSendsNothing) {
    SppsHarness h;
    const auto out = send_cell(h, [](cell* c, const PpxKeys& k) { cell_pset(k.comment, "_WORD_", c); });
    EXPECT_TRUE(out.empty());
}

// The pause is text in the cell and a number in the item: "10" becomes the value 10 of a SYC_SIL,
// with no HLP item beside it.
TEST(SppsTask, PauseCellBecomesOneSilence) {
    SppsHarness h;
    const auto out = send_cell(h, [](cell* c, const PpxKeys& k) {
        cell_pset(k.pause, "10", c);
        cell_pset(k.comment, "_PUNCT_", c);
    });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_SIL);
    EXPECT_EQ(out[0].value, 10u);
}

// The euro sign, 0x80 in Windows-1252, has no character in code page 437, and the word ends where
// it stood.
TEST(SppsTask, EuroSignCutsTheWordAfterConversion) {
    SppsHarness h;
    const auto out = send_cell(h, [](cell* c, const PpxKeys& k) {
        // The literal is split because c and d are hex digits and would otherwise be read as part
        // of the \x80 escape.
        cell_pset(k.word, "ab\x80" "cd", c);
        cell_pset(k.comment, "_WORD_", c);
    });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].word(), "ab");
}

// Only the code of the letter changes, from 0xF1 to 0xA4 for ñ; the capitals E and M come through
// as they were.
TEST(SppsTask, WordsKeepTheirCaseInCodePage437) {
    SppsHarness h;
    EXPECT_EQ(h.speak("Espa\xF1" "a Ma\xF1" "ana"), "Espa\xA4" "a Ma\xA4" "ana [125]");
}

// In the summary [79] is the exception item and each "_" a separator. "casa" must not appear,
// while "uno" before it and "dos" after it do.
TEST(SppsTask, ExceptionPassesOnceAndItsWordsAreDropped) {
    SppsHarness h;
    h.feed_text("uno");
    SycItem ex = ExceptMake(h.task(), "N", "k a s a", "", "casa", "");
    h.feed(ex);
    h.feed_text("dos");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(SppsHarness::summary(h.take()), "uno [79] _ _ dos [125]")
        << "the exception's written form is filed by the scanner but dropped";
}

// Here a flush ends the sentence right after the exception. "mesa" in the next sentence shows that
// the dropping of words has ended and does not carry over.
TEST(SppsTask, WordsAfterTheClosingNopPassAgainAcrossSentences) {
    SppsHarness h;
    SycItem ex = ExceptMake(h.task(), "N", "k a s a", "", "casa", "");
    h.feed(ex);
    h.feed_inline(SYC_FLUSH, 0);
    h.feed_text("mesa");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(SppsHarness::summary(h.take()), "[79] _ _ [125] mesa [125]");
}

// Built with false, the harness runs a voice that is not Spanish: "3" must stay a SYC_PTM_WORD
// holding the digit and not become "tres".
TEST(SppsTask, OtherVoicesPassUnchanged) {
    SppsHarness h(false);
    h.feed_text("3 casas");
    h.feed_inline(SYC_FLUSH, 0);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, SYC_PTM_WORD);
    // The string is built from the whole data range, so a stray terminator or extra byte in the
    // item would fail the comparison.
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "3");
    EXPECT_EQ(std::string(out[1].data.begin(), out[1].data.end()), "casas");
    EXPECT_EQ(out[2].kind, SYC_FLUSH);
}

TEST(SppsTask, HeldControlItemIsFollowedByASeparator) {
    SppsHarness h;
    h.feed_text("hola");
    // The value packs two 16-bit halves, 5 above and 3 below, which makes 327683.
    h.feed_inline(SYC_PARAM, (5u << 16) | 3u);
    h.feed_text("adios.");
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(SppsHarness::summary(h.take()), "hola [105] _ adios . | [125]");
}

} // namespace
