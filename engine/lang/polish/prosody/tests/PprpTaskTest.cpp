// The pprp task: phone items per word with the pause of the punctuation
// after them, control items kept between the phones of their words, held
// items passing while no word is stocked, the end item after the sentence,
// other voices untouched, and the module row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "polish/Pprp.h"
#include "prp_items.h"
#include "sonaro_test/WiredTask.h"

namespace {

// Runs the row from pol::PprpRow() in a wired task and compares what it sends. Each test calls
// Open first, queues items with Word, Punct and PutInline, then lets Exec process them and
// collects the result with TakeItems. Summary reduces that result to one string, so order and kind
// are checked together.
constexpr uint32_t kSentenceMark = 48u << 16;

class PprpTask : public sonaro_test::WiredRow {
  protected:
    void Open(bool polish = true) {
        ASSERT_EQ(VoiceLoad(VANTOR_TEST_DATA "/voix.dsc"), 1);
        OpenRow(pol::PprpRow(), polish ? std::vector<uint8_t>{1, 2} : std::vector<uint8_t>{2, 1});
    }
    void Word(const std::string& word, const std::string& xsc, const std::string& tag = "") {
        // The arguments follow PolHlp's field order: word, punct, eos, tag, xsc, bracket, comment.
        // Empty ones stay absent, their offset left at 0.
        Put(SYC_POL_HLP, PolHlp({word, "", "", tag, xsc, "", "_WORD_"}));
    }
    void Punct(const std::string& mark, const std::string& eos) {
        Put(SYC_POL_HLP, PolHlp({"", mark, eos, "", "", "", "_PUNCT_"}));
    }
    // The items sent: phone codes, [kind] for the others.
    std::string Summary(const std::vector<sonaro_test::TaskOut>& out) {
        std::string s;
        for (const auto& o : out) {
            if (!s.empty()) s += ' ';
            // A phone code has two characters, padded with a space, so the expected strings show
            // two spaces after "x" but one after "rr".
            s += o.kind == SYC_PHO ? PhoneOf(o).code : "[" + std::to_string(o.kind) + "]";
        }
        return s;
    }
};

TEST_F(PprpTask, OneWordAndItsFullStop) {
    Open();
    Word("chleb", "x l 'e p =");
    Punct(".", "yes");
    PutInline(SYC_SGM, kSentenceMark);
    Exec();
    const auto out = TakeItems();
    EXPECT_EQ(Summary(out), "x  l  e  p  #  [100]");
    ASSERT_GE(out.size(), 5u);
    // Items 0 to 3 are the phones of the word, so index 4 is the pause; a full stop gives it 200
    // and no pitch.
    const Phone pause = PhoneOf(out[4]);
    EXPECT_EQ(pause.duration, 200);
    EXPECT_EQ(pause.start, 0);
    EXPECT_EQ(out[0].data.size(), 12u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(PhoneOf(out[i]).duration, 0) << i;
}

TEST_F(PprpTask, TheRPhoneLeavesAsRr) {
    Open();
    Word("rak", "r 'a k =");
    // No punctuation is queued here: the flush alone brings the word out, and no "#" appears
    // before it.
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "rr a  k  [125]");
}

TEST_F(PprpTask, ControlItemsStayBetweenTheWords) {
    Open();
    Word("dom", "d 'o m =");
    // Queued between two words, this item has to come out as [20] after the last phone of the
    // first and before the first phone of the second.
    PutInline(SYC_PRO, 7);
    Word("kot", "k 'o t =");
    Punct("?", "yes");
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "d  o  m  [20] k  o  t  # ");
}

TEST_F(PprpTask, HeldItemsPassAtOnceWhileNoWordIsStocked) {
    Open();
    PutInline(SYC_PRO, 1);
    PutInline(SYC_PRO, 2);
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "[20] [20]");
}

TEST_F(PprpTask, AWeakFullStopAddsNoPauseButEndsTheSentence) {
    Open();
    Word("np", "n 'e p =");
    // With eos "no" the phones still leave, but the string ends without a "#".
    Punct(".", "no");
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "n  e  p ");
}

TEST_F(PprpTask, EndItemLeavesAfterTheSentence) {
    Open();
    Word("dom", "d 'o m =");
    // The end item must not overtake the stocked word, so [127] is expected after its phones.
    PutInline(SYC_FIN, 0);
    Exec();
    EXPECT_EQ(Summary(TakeItems()), "d  o  m  [127]");
}

TEST_F(PprpTask, OtherVoicesPassUntouched) {
    Open(false);
    const std::string item = PolHlp({"dom", "", "", "", "d 'o m =", "", "_WORD_"});
    Put(SYC_POL_HLP, item);
    PutInline(SYC_FLUSH, 0);
    Exec();
    const auto out = TakeItems();
    // Stops the test when items are missing, since out[0] is read next.
    ASSERT_EQ(out.size(), 2u) << Trace();
    EXPECT_EQ(out[0].kind, SYC_POL_HLP);
    // Compares the payload byte by byte, including the offsets in its head.
    EXPECT_EQ(std::string(out[0].data.begin(), out[0].data.end()), item);
}

TEST(PprpRow, NameAndHooks) {
    const SycModule row = pol::PprpRow();
    EXPECT_STREQ(row.name, "pprp   2.0     10/10/00 (prosoder - polish)");
    EXPECT_NE(row.intr, nullptr);
}

} // namespace
