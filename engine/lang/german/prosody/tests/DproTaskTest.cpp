// The dpro task wired between two rings: words cut into syllables, the
// durations and pitch of the phones, the final boundary and its pause,
// "ts" as two phones, unvoiced phones, items kept in their places, other
// voices, the end of the task and the interrupts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APPL/VOX/Voice.h"
#include "dpro/Dpro.h"
#include "sonaro_test/TestData.h"
#include "sonaro_test/WiredTask.h"

namespace {

// One output item: "code start [duration change]..." for a phone,
// "SIL n" for a pause, "kind=value" or "kind:text" otherwise.
std::string Show(const sonaro_test::TaskOut& o) {
    if (o.kind == SYC_PHO) {
        if (o.data.size() < 8) return "PHO?";
        const int parts = o.data[0] | o.data[1] << 8;
        std::string s = std::string(1, static_cast<char>(o.data[2])) + static_cast<char>(o.data[3]);
        s += " " + std::to_string(static_cast<int16_t>(o.data[4] | o.data[5] << 8));
        for (int i = 0; i < parts && 8 + 4 * static_cast<size_t>(i) + 1 < o.data.size(); ++i)
            s += " [" + std::to_string(o.data[8 + 4 * static_cast<size_t>(i)]) + " " +
                 std::to_string(static_cast<int8_t>(o.data[9 + 4 * static_cast<size_t>(i)])) + "]";
        return s;
    }
    if (o.kind == SYC_SIL) return "SIL " + std::to_string(o.value);
    if (o.data.empty()) return std::to_string(o.kind) + "=" + std::to_string(o.value);
    return std::to_string(o.kind) + ":" + std::string(o.data.begin(), o.data.end());
}

using Out = std::vector<std::string>;

class DproWired : public sonaro_test::WiredRow {
  protected:
    void Open() {
        ASSERT_EQ(VoiceLoad(sonaro_test::TestData("voix.dsc").c_str()), 1);
        std::vector<uint8_t> flags(SYK_VOICE_FLAGS, 0);
        flags[0] = 1; // Hans, German
        flags[1] = 2; // Ana, Brazilian
        OpenRow(ger::DproRow(), flags);
    }
    void Word(int accent, const std::string& tran, const std::string& boundary = "") {
        PutInline(SYC_ALL_ACCNT, static_cast<uint32_t>(accent));
        Put(SYC_ALL_TRAN, tran);
        if (!boundary.empty()) Put(SYC_ALL_TRAN, " " + boundary);
    }
    Out Run() {
        PutInline(SYC_FLUSH, 0);
        Exec();
        Out out;
        for (const auto& o : TakeItems())
            out.push_back(Show(o));
        return out;
    }
};

TEST_F(DproWired, WordOfTwoSyllablesEndsWithItsPause) {
    Open();
    Word(40, "^h.\"a.\"l.\"o.\" %0");
    EXPECT_EQ(Run(), (Out{"h. 0 [80 0]", "a. 135 [80 -30]", "l. 105 [173 30]",
                          "o. 135 [173 -30]", ":  0 [10 0]", "SIL 500", "125=0"}))
        << Trace();
}

TEST_F(DproWired, CommaBoundaryGivesAShortPauseAndAFreshStart) {
    Open();
    Word(40, "^a.\" %0", ",");
    Word(11, "^o.\" %0", ".");
    // Each syllable's pitch starts from its own point 0 after a pause.
    EXPECT_EQ(Run(), (Out{"a. 110 [80 15]", ":  0 [10 0]", "SIL 200", "o. 120 [173 -15]",
                          ":  0 [10 0]", "SIL 500", "125=0"}))
        << Trace();
}

TEST_F(DproWired, TsGoesOutAsTwoHalves) {
    Open();
    Word(40, "^a.\"ts\" %0");
    const Out out = Run();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[1], "t. 0 [86 0]");
    EXPECT_EQ(out[2], "s. 0 [86 0]");
}

TEST_F(DproWired, ConsonantsBetweenVowelsSplitAsTheRulesSay) {
    Open();
    // a. | s. t. r. | o.: three consonants, split after the first; the
    // first syllable's phones last 80, the last syllable's 173.
    Word(40, "^a.\"s.\"t.\"r.\"o.\" %0");
    const Out out = Run();
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[1].substr(0, 2) + out[1].substr(out[1].find('[')), "s.[80 0]");
    EXPECT_EQ(out[2].substr(out[2].find('[')), "[173 0]");
}

TEST_F(DproWired, HyphenForcesASyllableBoundary) {
    Open();
    Word(40, "^a.\"n.\"-o.\" %0");
    const Out out = Run();
    ASSERT_GE(out.size(), 3u);
    EXPECT_NE(out[1].find("[80"), std::string::npos) << out[1]; // n. ends syllable 1
}

TEST_F(DproWired, ItemsBetweenWordsKeepTheirPlaces) {
    Open();
    Word(40, "^a.\" %0");
    PutInline(SYC_SGM, 20);
    Word(40, "^o.\" %0");
    const Out out = Run();
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].substr(0, 2), "a.");
    EXPECT_EQ(out[1], "100=20");
    EXPECT_EQ(out[2].substr(0, 2), "o.");
}

TEST_F(DproWired, QuestionBoundaryStaysAtTheEnd) {
    Open();
    Word(40, "^a.\" %0", "?");
    const Out out = Run();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], "SIL 500");
}

TEST_F(DproWired, OtherVoicePassesUnchanged) {
    Open();
    PutInline(SYC_VOX, 1);
    Word(40, "^a.\" %0");
    EXPECT_EQ(Run(), (Out{"10=1", "71=40", "62:^a.\" %0", "125=0"}));
}

TEST_F(DproWired, FinEndsTheTaskAfterThePhones) {
    Open();
    Word(40, "^a.\" %0");
    PutInline(SYC_FIN, 2);
    Exec();
    const auto out = TakeItems();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(Show(out.back()), "127=2");
}

TEST_F(DproWired, InterruptsDropTheSentence) {
    Open();
    Word(40, "^a.\" %0");
    Exec();
    EXPECT_EQ(row_.intr(&task_, SYC_INT_CLEAR, nullptr), 1);
    int ana = 1;
    EXPECT_EQ(row_.intr(&task_, SYC_INT_RESET, &ana), 1);
    Word(40, "^a.\" %0");
    EXPECT_EQ(Run(), (Out{"71=40", "62:^a.\" %0", "125=0"}));
    EXPECT_EQ(row_.intr(&task_, SYC_INT_PAUSE, nullptr), 0);
}

} // namespace
