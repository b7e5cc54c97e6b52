// The pppp task: the SYC_POL_HLP layout and its two routines, the field
// limits, pauses, garbage cells, user exceptions, items passing while no
// word is pending, other voices, the open options and the module-table row.
#include <cstring>
#include <string>
#include <vector>

#include "APPL/EXCEPT/Except.h"
#include "PolScanners.h"
#include "libtarch.h"
#include "pppp_harness.h"

using namespace tarch;

namespace {

// The upper 16 bits carry the mark's value; 48 is the lowest one at which the prosody task pprp
// ends a sentence.
constexpr uint32_t kSentenceMark = 48u << 16;

// The payload begins with seven 4-byte offsets, one per field. They are copied out because a byte
// vector's data should not be read through an int32_t pointer.
int32_t Offset(const PolOut& o, int f) {
    int32_t v = 0;
    std::memcpy(&v, o.data.data() + 4 * f, 4);
    return v;
}

TEST(PpppTask, PolishLettersLeaveAsTheirBytes) {
    PpppHarness h;
    const auto items = h.items("żółć");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].word(), "\xBF\xF3\xB3\xE6");
    EXPECT_EQ(items[0].comment(), "_WORD_");
    // Offset 0 means an absent field, so the first string starts at 1, behind one empty byte.
    EXPECT_EQ(Offset(items[0], 0), 1);
    // 28 bytes of offsets, the empty byte, four letters with their terminator, and "_WORD_" with
    // its own: 41 in all.
    EXPECT_EQ(items[0].data.size(), 28u + 1 + 5 + 7);
}

// The warning starts at 49, one step before anything is lost: a word of 49 still goes out whole,
// and one of 60 loses its last 11 letters.
TEST(PpppTask, LongWordsAreCutTo49WithAWarning) {
    struct Case {
        size_t length, sent;
        bool warned;
    } cases[] = {{48, 48, false}, {49, 49, true}, {60, 49, true}};
    for (const Case& c : cases) {
        PpppHarness h;
        // A fresh capture for each length keeps the warning of one case from counting in the next.
        ReportCapture reports;
        std::string word;
        while (word.size() < c.length)
            word += word.size() % 2 ? 'b' : 'a';
        const auto items = h.items(word);
        ASSERT_EQ(items.size(), 1u) << c.length;
        EXPECT_EQ(items[0].word().size(), c.sent) << c.length;
        EXPECT_EQ((reports.text().find("MAXCHAR_WORD_LANGUE too small") != std::string::npos), c.warned) << c.length;
    }
}

// Two limits act in turn. The 55 letters are filed as 50 in the cell, and the sender then takes
// one more off and warns.
TEST(PpppTask, ExpansionTokensAreCutTo50ThenTheSenderCutsTo49) {
    PpppHarness h;
    ReportCapture reports;
    pol::FileWords(h.ctx(), "_WORD_", (std::string(55, 'b') + " ").c_str(), 1, 0);
    // FileWords adds its cells at the end of the context, so the last one holds the token.
    cell* c = h.ctx()->cells[h.ctx()->cellCount - 1];
    EXPECT_EQ(std::strlen(cell_pget(h.ctx()->build->keys.word, c)), 50u);
    pol::pppp_send_hlp(h.task(), h.ctx(), c);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].word().size(), 49u);
    EXPECT_TRUE((reports.text().find("MAXCHAR_WORD_LANGUE too small") != std::string::npos));
}

// The pause text "300" arrives as the number 300 in a SYC_SIL item, with no HLP item beside it.
// Both cells go through before the output is taken, so the single item also proves that the
// garbage cell sent nothing.
TEST(PpppTask, PauseCellSendsOnlyAPauseAndGarbageNothing) {
    PpppHarness h;
    const PpxKeys& k = h.ctx()->build->keys;
    cell* pause = cell_new();
    cell_pset(k.pause, "300", pause);
    cell_pset(k.comment, "_PUNCT_", pause);
    pol::pppp_send_hlp(h.task(), h.ctx(), pause);
    cell* garbage = cell_new();
    cell_pset(k.punct, "", garbage);
    cell_pset(k.comment, "_GARBAGE_", garbage);
    pol::pppp_send_hlp(h.task(), h.ctx(), garbage);
    const auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_SIL);
    EXPECT_EQ(out[0].value, 300u);
    // Sending does not take the cells over; the test made them and frees them.
    cell_free(pause);
    cell_free(garbage);
}

// With no strings the payload is just the 28 bytes of offsets and the one empty byte.
TEST(PpppTask, EmptyCellIsAnItemOf29BytesAndReadsBackEmpty) {
    PpppHarness h;
    cell* c = cell_new();
    EXPECT_GT(pol::pol_hlp_put(h.task(), c), 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_POL_HLP);
    ASSERT_EQ(out[0].data.size(), 29u);
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(Offset(out[0], f), 0);
    SycItem item;
    item.kind = SYC_POL_HLP;
    item.length = -29;
    // The item only points into the captured output, so that vector must live until the read is
    // done.
    item.data = out[0].data.data();
    cell* back = cell_new();
    EXPECT_EQ(pol::pol_hlp_get(h.task(), item, back), 0);
    EXPECT_EQ(cell_get_num_keys(back), 0);
    cell_free(c);
    cell_free(back);
}

TEST(PpppTask, ItemRoutinesCarryEveryFieldAndRefuseAnOverfullArea) {
    PpppHarness h;
    const PpxKeys& k = h.ctx()->build->keys;
    cell* c = cell_new();
    cell_pset(k.word, "kot", c);
    cell_pset(k.xsc, "k 'o t", c);
    cell_pset(k.tag, "@", c);
    cell_pset(k.comment, "_WORD_", c);
    ASSERT_GT(pol::pol_hlp_put(h.task(), c), 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    SycItem item;
    item.kind = SYC_POL_HLP;
    item.length = -static_cast<int16_t>(out[0].data.size());
    item.data = out[0].data.data();
    cell* back = cell_new();
    // The return value is the number of fields found, here the four set above.
    EXPECT_EQ(pol::pol_hlp_get(h.task(), item, back), 4);
    EXPECT_STREQ(cell_pget(k.word, back), "kot");
    EXPECT_STREQ(cell_pget(k.xsc, back), "k 'o t");
    EXPECT_STREQ(cell_pget(k.tag, back), "@");
    // Offsets outside the payload name nothing.
    std::vector<uint8_t> bad = out[0].data;
    // The whole payload is 49 bytes, so 5000 lies far outside it. It overwrites the first offset,
    // the word's, and the other three fields must still be read.
    const int32_t far = 5000;
    std::memcpy(bad.data(), &far, 4);
    item.data = bad.data();
    cell* none = cell_new();
    EXPECT_EQ(pol::pol_hlp_get(h.task(), item, none), 3);
    EXPECT_EQ(cell_get_value_type(k.word, none), TARCH_ABSENT);
    // Strings beyond the 768-byte area: the item is not sent.
    ReportCapture reports;
    // One string of 400 would fit the area; the word and the transcription together, at over 800
    // bytes, do not.
    const std::string big(400, 'x');
    cell_pset(k.word, big.c_str(), c);
    cell_pset(k.xsc, big.c_str(), c);
    EXPECT_EQ(pol::pol_hlp_put(h.task(), c), -1);
    EXPECT_TRUE((reports.text().find("POL_HLP_DATA_SIZE too small - item eliminated") != std::string::npos));
    EXPECT_TRUE(h.take().empty());
    cell_free(c);
    cell_free(back);
    cell_free(none);
}

// Once a word is pending, later items wait behind it, which is why nothing has come out before the
// flush. The order fed is then the order sent.
TEST(PpppTask, ControlItemsStayBetweenTheirWords) {
    PpppHarness h;
    h.feed_word("jeden");
    h.feed_inline(SYC_PRO, 7);
    h.feed_word("dwa");
    EXPECT_TRUE(h.take().empty());
    h.feed_inline(SYC_FLUSH, 0);
    EXPECT_EQ(PpppHarness::summary(h.take()), "jeden [20] dwa [125]");
}

// No flush is fed: with no word pending each item must leave by itself. The values count up from
// 0, so a lost or swapped item shows.
TEST(PpppTask, ManyControlItemsWithoutWordsPassAtOnceWithNoSeparator) {
    PpppHarness h;
    for (int i = 0; i < 120; ++i)
        h.feed_inline(SYC_PRO, static_cast<uint32_t>(i));
    auto out = h.take();
    ASSERT_EQ(out.size(), 120u);
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].kind, SYC_PRO);
        EXPECT_EQ(out[i].value, i);
    }
}

// The exception takes its place between the two words as an ordinary HLP item: field 4 holds its
// transcription and field 3 the "RZ" it was made with.
TEST(PpppTask, UserExceptionBecomesOneExceptItemAndIsNotPassedOn) {
    PpppHarness h;
    h.feed_word("ten");
    h.feed(ExceptMake(h.feeder(), "RZ", "d 'o m", "", "Dom", ""));
    h.feed_word("stoi");
    h.feed_inline(SYC_SGM, kSentenceMark);
    auto out = h.take();
    ASSERT_EQ(PpppHarness::summary(out), "ten Dom stoi |");
    const PolOut& e = out[1];
    EXPECT_EQ(e.word(), "Dom");
    EXPECT_EQ(e.field(4), "d 'o m");
    EXPECT_EQ(e.field(3), "RZ");
    EXPECT_EQ(e.comment(), "_EXCEPT_");
    for (const auto& o : out)
        EXPECT_NE(o.kind, SYC_EXCEPT);
}

// The second harness argument makes the voice a foreign one. The word then comes out in its
// incoming kind, without a flush, rather than as SYC_POL_HLP.
TEST(PpppTask, OtherVoicesPassUnchanged) {
    PpppHarness h({}, false);
    h.feed_word("kot");
    auto out = h.take();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, SYC_PTM_WORD);
}

TEST(PpppTask, OptionsOfTheOpen) {
    for (const char* a : {"d", "D", "i", "I"}) {
        PpppHarness h({"/a", a});
        EXPECT_EQ(h.opened(), 1) << a;
    }
    // The capture has to exist before the harness is built, since the open runs, and reports,
    // during construction.
    ReportCapture reports;
    PpppHarness bad({"/a", "x"});
    EXPECT_EQ(bad.opened(), 0);
    EXPECT_TRUE((reports.text().find("Parameter error for pppp: -a { d[os] | i[so] }") != std::string::npos));
    // An option at the end of the list, with its value missing, must fail the open as well.
    PpppHarness last({"/a"});
    EXPECT_EQ(last.opened(), 0);
}

// The language, 11, is the one pprp opens with, and the word limit is the 49 that the cutting
// tests above rely on.
TEST(PpppTask, RowNameAndBuild) {
    const SycModule row = pol::PpppRow();
    EXPECT_STREQ(row.name, "pppp   1.0    11/27/99 (pre-processing - POLISH)");
    EXPECT_EQ(pol::kPpppBuild.hlpKind, SYC_POL_HLP);
    EXPECT_EQ(pol::kPpppBuild.language, 11);
    EXPECT_EQ(pol::kPpppBuild.wordLimit, 49);
    EXPECT_EQ(pol::kPpppBuild.outputTable, nullptr);
}

} // namespace
