// The ippi task: the SYC_ITA_HLP layout and its two routines, the field
// limits, pauses, garbage cells, user exceptions, items passing while no
// word is pending, other voices, options and the module-table row.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "ippi_harness.h"
#include "libtarch.h"

using namespace tarch;

namespace {

// The 48 sits in the upper half of the 32-bit value. Fed in an SYC_SGM item, it ends the sentence
// as a flush does: the pending words come out, followed by one mark.
constexpr uint32_t kSentenceMark = 48u << 16;

// The item begins with seven 32-bit offsets, 28 bytes in all, and f picks one of them by its
// place. memcpy is used because the bytes need not be aligned for an int32_t.
int32_t Offset(const ItaOut& o, int f) {
    int32_t v = 0;
    std::memcpy(&v, o.data.data() + 4 * f, 4);
    return v;
}

// Offsets count from the byte after the 28-byte head. The byte at 0 holds no field, so offset 0
// can mean that a field is absent.
TEST(IppiTask, OneItemPerWordLaidOutAtItsOffsets) {
    IppiHarness h;
    h.feed_word("casa.");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(IppiHarness::summary(out), "casa . | [125]");
    const ItaOut& w = out[0];
    ASSERT_EQ(w.kind, SYC_ITA_HLP);
    // word at 1, comment after it; no other field.
    EXPECT_EQ(Offset(w, 0), 1);
    // The word starts at 1 and takes five bytes with its terminator, so the comment starts at 1 +
    // 5 = 6.
    EXPECT_EQ(Offset(w, 6), 6);
    for (int f : {1, 2, 3, 4, 5})
        EXPECT_EQ(Offset(w, f), 0);
    // 28 for the offsets, 1 for the reserved byte, 5 for "casa" and 7 for "_WORD_", both with
    // their terminators: 41 bytes.
    EXPECT_EQ(w.data.size(), 28u + 1 + 5 + 7);
    EXPECT_EQ(w.comment(), "_WORD_");
    const ItaOut& dot = out[1];
    EXPECT_EQ(dot.punct(), ".");
    EXPECT_EQ(dot.field(2), "yes");
}

// Once a word is pending, a control item has to wait with it, or it would overtake the word.
// Nothing comes out until the flush, and then SYC_PRO, shown as [20], still stands between "uno"
// and "due".
TEST(IppiTask, ControlItemsStayBetweenTheirWords) {
    IppiHarness h;
    h.feed_word("uno");
    h.feed_inline(SYC_PRO, 7);
    h.feed_word("due");
    EXPECT_TRUE(h.take().empty());
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(IppiHarness::summary(h.take()), "uno [20] due [125]");
}

// With no word pending there is nothing to wait for, so the items come out without a flush. The
// exact count of 120 also shows that no sentence mark was slipped in among them, and the values
// show that the order is kept.
TEST(IppiTask, ManyControlItemsWithoutWordsPassAtOnceWithNoSeparator) {
    IppiHarness h;
    for (int i = 0; i < 120; ++i)
        h.feed_inline(SYC_PRO, static_cast<uint32_t>(i));
    auto out = h.take();
    ASSERT_EQ(out.size(), 120u);
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].kind, SYC_PRO);
        EXPECT_EQ(out[i].value, i);
    }
}

// The exception waits in the sentence like a word. It comes out as an SYC_ITA_HLP item carrying
// its written form, grammar and phonetic form, and right after it the SYC_EXCEPT item itself,
// shown as [79].
TEST(IppiTask, UserExceptionBecomesOneExceptItemThenTheException) {
    IppiHarness h;
    h.feed_word("il");
    h.feed(ExceptMake(h.feeder(), "NOM", "'kaza", "", "Casa", ""));
    h.feed_word("bella");
    h.feed_inline(SYC_SGM, kSentenceMark);
    auto out = h.take();
    ASSERT_EQ(IppiHarness::summary(out), "il Casa [79] bella |");
    const ItaOut& e = out[1];
    EXPECT_EQ(e.word(), "Casa");
    EXPECT_EQ(e.field(4), "'kaza");
    EXPECT_EQ(e.field(3), "NOM");
    EXPECT_EQ(e.comment(), "_EXCEPT_");
    // An SycItem is rebuilt over the captured bytes so that ExceptOrtho can read them. It borrows
    // the storage of out[2], so out must stay unchanged while back is in use.
    SycItem back;
    back.kind = SYC_EXCEPT;
    back.length = static_cast<int16_t>(out[2].data.size());
    back.data = out[2].data.data();
    EXPECT_STREQ(ExceptOrtho(back), "Casa");
}

// With the phonetic form empty, the rule text "casetta" is spoken in place of the written form
// "casa". No [79] follows, so the exception item itself is not passed on in this case.
TEST(IppiTask, ExceptionWithoutPhoneticFormFilesItsRuleText) {
    IppiHarness h;
    h.feed(ExceptMake(h.feeder(), "", "", "casetta", "casa", ""));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(IppiHarness::summary(h.take()), "casetta [125]");
}

// With neither a phonetic form nor a rule text there is nothing to say, so both the word and the
// exception item are absent and the flush comes out alone.
TEST(IppiTask, ExceptionWithOnlyAWrittenFormSaysNothing) {
    IppiHarness h;
    h.feed(ExceptMake(h.feeder(), "", "", "", "casa", ""));
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(IppiHarness::summary(h.take()), "[125]");
}

// Cells filed by hand into the output area, as a scanner would.
struct CellFixture : ::testing::Test {
    IppiHarness h;
    const PpxKeys& k() { return h.ctx()->build->keys; }
    // Takes the next free cell of the task's own array and counts it as used. send() gives it
    // back, so the two calls must be paired.
    cell* fresh() { return h.ctx()->cells[h.ctx()->cellCount++]; }
    // Sends the cell and returns what came out. The cell is cleared before the count goes down,
    // because the next fresh() hands out the same slot and would otherwise find the old fields in
    // it.
    std::vector<ItaOut> send(cell* c) {
        ita::ippi_send_hlp(h.task(), h.ctx(), c);
        cell_clear(c);
        h.ctx()->cellCount--;
        return h.take();
    }
};

TEST_F(CellFixture, GarbageCommentSendsNothing) {
    cell* c = fresh();
    cell_pset(k().punct, "", c);
    cell_pset(k().comment, "_GARBAGE_", c);
    EXPECT_TRUE(send(c).empty());
}

// The text "10" becomes the number 10 in the SYC_SIL item. The cell's comment does not lead to an
// SYC_ITA_HLP item beside it.
TEST_F(CellFixture, PauseCellSendsOneSilenceAndNoItem) {
    cell* c = fresh();
    cell_pset(k().pause, "10", c);
    cell_pset(k().comment, "_PUNCT_", c);
    auto out = send(c);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_SIL);
    EXPECT_EQ(out[0].value, 10u);
}

// The word's length as filed, the length expected in the item, and whether a report is expected.
// The two limits differ: 39 letters go out whole but are already reported, so 38 is the longest
// word that passes silently.
struct LimitCase {
    size_t length, sent;
    bool warned;
};
class WordLimit : public ::testing::TestWithParam<LimitCase> {};
TEST_P(WordLimit, LongWordIsWarnedAndCutTo39) {
    IppiHarness h;
    // The capture has to be in place before the cell is sent, or the report would be missed.
    ReportCapture r;
    cell* c = h.ctx()->cells[h.ctx()->cellCount++];
    const std::string word(GetParam().length, 'a');
    cell_pset(h.ctx()->build->keys.word, word.c_str(), c);
    ita::ippi_send_hlp(h.task(), h.ctx(), c);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].word(), std::string(GetParam().sent, 'a'));
    EXPECT_EQ(r.text().find("MAXCHAR_WORD_LANGUE too small") != std::string::npos,
              GetParam().warned);
}
INSTANTIATE_TEST_SUITE_P(Lengths, WordLimit,
                         ::testing::Values(LimitCase{38, 38, false}, LimitCase{39, 39, true},
                                           LimitCase{45, 39, true}));

// A key that has no place in the Italian item costs only its own field: it is named in the report
// with its value, and the word beside it is still sent.
TEST_F(CellFixture, ForeignKeyIsReportedAndSkipped) {
    static const char kForeign[] = "Ger_HLP_word";
    ReportCapture r;
    cell* c = fresh();
    cell_pset(k().word, "casa", c);
    cell_pset(kForeign, "haus", c);
    EXPECT_EQ(IppiHarness::summary(send(c)), "casa");
    EXPECT_NE(r.text().find("Ger_HLP_word=haus; not in SYC_XXX_HLP item"), std::string::npos);
}

// Text is held back across cells until a closing brace arrives. "{abc " is held, the empty text
// drops it, and "{def}" then goes out alone; without the clearing, the result would still begin
// with "{abc ".
TEST_F(CellFixture, TextCellsAccumulateUntilAClosingBraceAndEmptyClears) {
    cell* a = fresh();
    cell_pset(k().text, "{abc ", a);
    EXPECT_TRUE(send(a).empty());
    cell* e = fresh();
    static const char kEmpty[] = "";
    cell_pset_nocopy(k().text, kEmpty, e); // a copied empty text is not stored
    EXPECT_TRUE(send(e).empty());
    cell* b = fresh();
    cell_pset(k().text, "{def}", b);
    auto out = send(b);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_TXT);
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), "{def}");
}

// Puts a cell into an item and reads it back into a second one. These cells come from cell_new,
// outside the task's array, so the test frees them itself.
TEST_F(CellFixture, ItemPutAndReadBack) {
    cell* c = cell_new();
    cell_pset(k().word, "casa", c);
    cell_pset(k().xsc, "k'aza", c);
    cell_pset(k().comment, "_WORD_", c);
    EXPECT_GT(ita::ita_hlp_put(h.task(), c), 0);
    cell_free(c);
    // The item goes round through the sink's input: read it back.
    SycItem it = SycGet(h.sink());
    ASSERT_EQ(it.kind, SYC_ITA_HLP);
    // The head takes 28 + 1 bytes, and the three strings take 5, 6 and 7 with their terminators,
    // 47 in all. The sign of the length is left out of the comparison.
    EXPECT_EQ(std::abs(it.length), 28 + 1 + 5 + 6 + 7);
    cell* back = cell_new();
    // The result is the number of fields set in the cell; fields whose offset is 0 stay absent, as
    // punct shows below.
    EXPECT_EQ(ita::ita_hlp_read(h.sink(), it, back), 3);
    EXPECT_STREQ(cell_pget(k().word, back), "casa");
    EXPECT_STREQ(cell_pget(k().xsc, back), "k'aza");
    EXPECT_STREQ(cell_pget(k().comment, back), "_WORD_");
    EXPECT_EQ(cell_get_value_type(k().punct, back), TARCH_ABSENT);
    cell_free(back);
}

// The smallest item is the 28 bytes of offsets plus the reserved byte. Reading it must set no key
// at all, not keys with empty texts.
TEST_F(CellFixture, EmptyCellIsA29ByteItemThatSetsNothing) {
    cell* c = cell_new();
    ita::ita_hlp_put(h.task(), c);
    cell_free(c);
    SycItem it = SycGet(h.sink());
    ASSERT_EQ(it.kind, SYC_ITA_HLP);
    EXPECT_EQ(std::abs(it.length), 29);
    cell* back = cell_new();
    EXPECT_EQ(ita::ita_hlp_read(h.sink(), it, back), 0);
    EXPECT_EQ(cell_get_num_keys(back), 0);
    cell_free(back);
}

// Two strings of 501 bytes with their terminators plus the 29-byte head make 1031 bytes, more than
// the area holds. The item is dropped whole, and the caller learns of it from the negative result.
TEST_F(CellFixture, ItemPastItsAreaIsDroppedWithAWarning) {
    ReportCapture r;
    cell* c = cell_new();
    const std::string big(500, 'x');
    cell_pset(k().word, big.c_str(), c);
    cell_pset(k().comment, big.c_str(), c);
    EXPECT_LT(ita::ita_hlp_put(h.task(), c), 0);
    cell_free(c);
    EXPECT_TRUE(h.take().empty());
    EXPECT_NE(r.text().find("ITA_HLP_DATA_SIZE too small - item eliminated"), std::string::npos);
}

// The false makes the harness's voice one of another language. The word keeps its kind
// SYC_PTM_WORD and its bytes, and no sentence mark is added before the flush.
TEST(IppiTask, VoiceOfAnotherLanguagePassesEverythingUnchanged) {
    IppiHarness h({}, false);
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

// A wrong word after /a makes the open return 0 and reports the usage line. "dos" selects input
// code page 0; without the option it is 11.
TEST(IppiTask, OptionAWithAWrongWordFailsTheOpen) {
    ReportCapture r;
    IppiHarness bad({"/a", "x"});
    EXPECT_EQ(bad.opened(), 0);
    EXPECT_NE(r.text().find("Parameter error for ippi: -a { d[os] | i[so] }"), std::string::npos);
    IppiHarness dos({"/a", "dos"});
    ASSERT_EQ(dos.opened(), 1);
    EXPECT_EQ(dos.ctx()->inputCodePage, 0);
    IppiHarness iso;
    EXPECT_EQ(iso.ctx()->inputCodePage, 11);
}

TEST(IppiTask, ReadingModeSwitchItemReachesTheScanner) {
    IppiHarness h;
    h.feed_inline(SYC_SWITCH_TXT, (7u << 16) | 4u); // \P++: all punctuation spoken
    EXPECT_EQ(h.speak("a, casa"), "a , virgola casa [125]");
}

// The 250th word fills the sentence and forces it out with no flush: 250 word items and one
// closing mark make 251, so the last word is at index 249.
TEST(IppiTask, FullSentenceIsForcedOutAt250Cells) {
    IppiHarness h;
    for (int i = 0; i < 249; ++i)
        h.feed_word("casa");
    EXPECT_TRUE(h.take().empty());
    h.feed_word("casa");
    auto out = h.take();
    ASSERT_EQ(out.size(), 251u);
    EXPECT_EQ(out[249].word(), "casa");
    EXPECT_EQ(out.back().kind, SYC_SGM); // the later tasks end their sentence too
}

// Like a flush, SYC_FIN first sends the pending word. It then goes on itself, shown as [127], with
// its code 7 unchanged.
TEST(IppiTask, FinEndsTheRunWithItsCode) {
    IppiHarness h;
    h.feed_word("fine");
    h.feed_inline(SYC_FIN, 7);
    auto out = h.take();
    ASSERT_EQ(IppiHarness::summary(out), "fine [127]");
    EXPECT_EQ(out[1].value, 7u);
}

// constexpr makes the compiler prove that the row can be built at compile time. The two null hooks
// mean that the module has no global init or close step.
TEST(IppiTask, RowCarriesTheNameAndHooks) {
    constexpr SycModule row = ita::IppiRow();
    EXPECT_STREQ(row.name, "ippi   1.0    10/22/99 (pre-processing - ITALIAN)");
    EXPECT_EQ(row.ginit, nullptr);
    EXPECT_EQ(row.gclose, nullptr);
    EXPECT_EQ(row.exec, &ita::IppiExec);
}

} // namespace
