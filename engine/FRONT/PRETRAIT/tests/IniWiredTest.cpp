// The word splitting task wired by hand: exception items between words and
// the interrupts that empty the word buffer.
#include "FrontChannel.h"

#include "APPL/EXCEPT/Except.h"
#include "Ini.h"

namespace {

class IniWired : public WiredTask {};

TEST_F(IniWired, ExceptionItemIsPrecededByThePendingWordAndFollowedByASeparator) {
    Open(IniRow(), "voix.dsc");
    Put(SYC_TXT, "x ab"); // "ab" waits: its end has not been seen
    SycItem ex = ExceptMake(&up_, "", "", "", "x", "");
    ASSERT_GT(SycPut(&up_, &ex), 0);
    Put(SYC_TXT, "cd\n");
    PutInline(SYC_FIN, 2);
    Exec();
    auto out = Take();
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], "64:x");
    EXPECT_EQ(out[2], "64:ab");
    EXPECT_EQ(out[3], "67: ");
    EXPECT_EQ(out[4].substr(0, 3), "79:");
    EXPECT_EQ(out[5], "67: ");
    EXPECT_EQ(out[6], "64:cd");
    EXPECT_EQ(out[8], "127=2");
}

TEST_F(IniWired, ClearForgetsTheHyphenatedWord) {
    Open(IniRow(), "voix.dsc");
    Put(SYC_TXT, "exam-\n");
    Exec();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(IniInterrupt(&task_, SYC_INT_CLEAR, nullptr), 1);
    EXPECT_EQ(IniInterrupt(&task_, SYC_INT_PAUSE, nullptr), 0);
    Put(SYC_TXT, "ple\n");
    PutInline(SYC_FLUSH, 0);
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"64:ple", "67: ", "125=0"}));
}

TEST_F(IniWired, ResetToAVoiceWithoutWordItemsPassesTextOn) {
    Open(IniRow(), "voix.dsc");
    int voice = 1; // Olaf, Danish
    EXPECT_EQ(IniInterrupt(&task_, SYC_INT_RESET, &voice), 1);
    Put(SYC_TXT, "a b\n");
    Exec();
    EXPECT_EQ(Take(), (std::vector<std::string>{"1:a b\n"}));
}

} // namespace
