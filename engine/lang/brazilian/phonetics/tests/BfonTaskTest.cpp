// The bfon task between item rings: a sentence of records comes back with
// phonemes, syllables and stress, in order with the items between the
// words; exception words are reformatted; other voices pass unchanged; an
// interrupt drops the collected sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brazilian/Bfon.h"
#include "brazilian/BrzHlp.h"
#include "syk/SycMessage.h"
#include "syk/SykTask.h"

using namespace brz;

namespace {

// A copy of one item read from the sink, so a test can inspect it after the item's block has been
// released.
struct Rec {
    int kind;
    uint32_t value;
    std::vector<uint8_t> data;
    // Valid only for entries that carry a record: an inline item leaves data empty, so there are
    // no bytes at the offset.
    std::string field(int offset, int size) const { return BrzGetField(data.data(), offset, size); }
};

// Drives the task without a thread: the feeder's output ring is the task's input, and the task's
// output ring is the sink's input. Items go in through feed() and come out through take().
class BfonHarness {
  public:
    // The voice flag is set for voice 0 before the reset interrupt, which names that same voice.
    explicit BfonHarness(bool brazilian = true) {
        task_.taskName = "bfon";
        task_.inMethod = SYC_ITF_BUFT;
        sink_.inMethod = SYC_ITF_BUFT;
        EXPECT_EQ(SycOpenInput(&task_, ""), 1);
        EXPECT_EQ(SycOpenInput(&sink_, ""), 1);
        SykWireRing(&task_, &sink_);
        SykWireRing(&feeder_, &task_);
        opened_ = BfonInit(&task_, nullptr, 0, nullptr, nullptr);
        bfon_set_voice_flag(&task_, 0, brazilian);
        int voice = 0;
        BfonIntr(&task_, SYC_INT_RESET, &voice);
    }
    // The sink is drained after the task has closed, so blocks still queued there are released
    // before its input goes away.
    ~BfonHarness() {
        if (opened_) BfonClose(&task_);
        SycCloseInput(&task_);
        take();
        SycCloseInput(&sink_);
    }
    SykTask* task() { return &task_; }
    // Hands over one item, then runs the handler until the task's ring is empty, so the item has
    // been handled when this returns.
    void feed(SycItem item) {
        SycPut(&feeder_, &item);
        for (;;) {
            SycItem it = SycGet(&task_);
            if (it.kind == SYC_NULL) break;
            bfon_handle_item(&task_, it);
        }
    }
    void feed_record(const char* word, const char* phonemes = "", int gramClass = 13) {
        SycItem rec;
        rec.kind = SYC_BRZ_HLP;
        rec.length = BRZ_HLP_SIZE;
        // The length must be set before this call. A failed assertion leaves only this helper, and
        // the calling test goes on.
        ASSERT_GT(SycTake(&feeder_, &rec), 0);
        BrzClearRecord(rec.data);
        BrzSetField(rec.data, BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE, word);
        BrzSetField(rec.data, BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE, phonemes);
        rec.data[BRZ_HLP_GRAM_CLASS] = static_cast<uint8_t>(gramClass);
        feed(rec);
    }
    void feed_inline(int kind, uint32_t value) {
        SycItem it;
        it.kind = static_cast<int16_t>(kind);
        it.value = value;
        feed(it);
    }
    // Empties the sink, so each call returns only what arrived since the previous one.
    std::vector<Rec> take() {
        std::vector<Rec> out;
        for (;;) {
            SycItem it = SycGet(&sink_);
            if (it.kind == SYC_NULL) break;
            Rec r{it.kind, it.value, {}};
            if (it.length != 0) {
                SycKeep(&sink_, &it);
                // SycKeep leaves the length negated: a 657-byte record reads -657 here, hence the
                // minus sign. The bytes must be copied before the release.
                r.data.assign(it.data, it.data + (-it.length));
                SycRelease(&sink_, &it);
            }
            out.push_back(std::move(r));
        }
        return out;
    }

  private:
    SykTask feeder_, task_, sink_;
    int opened_ = 0;
};

TEST(BfonTask, SentenceOfThreeWordsComesBackTranscribedThenTheMark) {
    BfonHarness h;
    h.feed_record("a", "", 2);
    h.feed_record("casa");
    h.feed_inline(SYC_PRO, 5);
    h.feed_record("cama");
    // No item may leave before the mark, not even the finished words.
    EXPECT_TRUE(h.take().empty());
    // The mark's value sits in the upper 16 bits; 48 is the lowest that ends a sentence.
    h.feed_inline(SYC_SGM, 48u << 16);
    auto out = h.take();
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].field(BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE), "a");
    EXPECT_EQ(out[0].data[BRZ_HLP_GRAM_CLASS], 2);
    EXPECT_EQ(out[1].field(BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE), "kk 'AA zz aa");
    EXPECT_EQ(out[1].field(BRZ_HLP_SYLLABLES, BRZ_HLP_SYLLABLES_SIZE), "kk 'AA - zz aa");
    // Stress counts syllables from the end: 'AA is in the first of two, so 1.
    EXPECT_EQ(out[1].data[BRZ_HLP_STRESS], 1);
    EXPECT_EQ(out[1].data.size(), 657u);
    EXPECT_EQ(out[2].kind, SYC_PRO); // between casa and cama, as it came
    EXPECT_EQ(out[3].field(BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE), "kk 'a~ mm aa");
    EXPECT_EQ(out[4].kind, SYC_SGM);
}

// The input has two-character units without blanks. The mark of the leading "'." moves onto kk,
// and "-." stays in the syllables but is dropped from the phonemes.
TEST(BfonTask, ExceptionWordWithALeadingStressUnitIsReformatted) {
    BfonHarness h;
    h.feed_record("x", "'.kk-.AAzzaa");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].field(BRZ_HLP_SYLLABLES, BRZ_HLP_SYLLABLES_SIZE), "'kk -.AA zz aa");
    EXPECT_EQ(out[0].field(BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE), "'kk AA zz aa");
    EXPECT_EQ(out[0].data[BRZ_HLP_STRESS], 1);
    EXPECT_EQ(out[0].data[BRZ_HLP_GRAM_CLASS], 13);
    EXPECT_EQ(out[1].kind, SYC_FLUSH);
}

TEST(BfonTask, OtherVoicePassesEverythingUnchanged) {
    BfonHarness h(false);
    h.feed_record("casa");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    ASSERT_EQ(out.size(), 2u);
    // Still empty, as feed_record left it; a Brazilian voice would have filled it in.
    EXPECT_EQ(out[0].field(BRZ_HLP_PHONEMES, BRZ_HLP_PHONEMES_SIZE), "");
}

TEST(BfonTask, ClearInTheMiddleOfASentenceDropsIt) {
    BfonHarness h;
    h.feed_record("casa");
    h.feed_inline(SYC_PRO, 1);
    EXPECT_EQ(BfonIntr(h.task(), SYC_INT_CLEAR, nullptr), 1);
    h.feed_record("cama");
    h.feed_inline(SYC_FLUSH, 0);
    auto out = h.take();
    // Two items, not four: the SYC_PRO queued behind casa is dropped along with the word.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].field(BRZ_HLP_WORD, BRZ_HLP_WORD_SIZE), "cama");
}

TEST(BfonTask, RowCarriesTheNameText) {
    // Being constexpr, this also requires BfonRow() to stay usable at compile time.
    constexpr SycModule row = BfonRow();
    EXPECT_STREQ(row.name,
                 "bfon   1.0     15/01/99 (orthographic-phonetic conversion - brazilian)");
}

} // namespace
