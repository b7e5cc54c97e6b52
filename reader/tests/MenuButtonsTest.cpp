// The menu button and the voice button: every item posts its message with
// the choice in the button's member, check marks follow the choices and
// persist, busy grays the level items and every voice, availability
// grays a voice.
#include <gtest/gtest.h>

#include "MenuButtons.h"
#include "TestSupport.h"

using namespace clipora;

// One row of the table below: a menu command and the number that onCommand must leave in
// m_nMenuCode for it.
struct CodeCase {
    int command;
    int code;
};

class MenuCodes : public ::testing::TestWithParam<CodeCase> {};

// The message list can show only that WM_MENU_CODE arrived, so the choice itself is read from
// m_nMenuCode. The message is posted, not delivered by onCommand, which is why the queue is pumped
// before the receiver is checked.
TEST_P(MenuCodes, EachItemPostsItsCodeWithNoData) {
    MenuButton b;
    testsupport::Receiver r;
    b.m_hWndNotify = &r;
    b.prepareMenu();
    b.onCommand(GetParam().command);
    testsupport::pump();
    EXPECT_EQ(b.m_nMenuCode, GetParam().code);
    EXPECT_EQ(r.messages, std::vector<int>{WM_MENU_CODE});
}

// Other code compares these numbers as characters: 41 is ')' and 43 is '+', the codes ProgramTest
// sends for the on-top and minimise items. A changed number here must change there too.
INSTANTIATE_TEST_SUITE_P(Items, MenuCodes,
                         ::testing::Values(CodeCase{ID_READ, 32}, CodeCase{ID_STOP, 33},
                                           CodeCase{ID_ABOUT, 44}, CodeCase{ID_TOPMOST, 41},
                                           CodeCase{ID_AUTOMATIC, 42}, CodeCase{ID_MOUTH, 45},
                                           CodeCase{ID_MINIMISE, 43}, CodeCase{ID_SPEED_FAST, 38},
                                           CodeCase{ID_SPEED_MEDIUM, 39},
                                           CodeCase{ID_SPEED_SLOW, 40}, CodeCase{ID_PITCH_HIGH, 35},
                                           CodeCase{ID_PITCH_MEDIUM, 36},
                                           CodeCase{ID_PITCH_LOW, 37}));

// The speed items exclude one another, so choosing one clears the others, while ID_TOPMOST is a
// toggle of its own.
TEST(MenuButton, LevelChoicesMoveTheCheckAndToggleItemsPersist) {
    MenuButton b;
    b.prepareMenu();
    EXPECT_TRUE(b.action(ID_SPEED_MEDIUM)->isChecked()); // checked in the menu itself
    b.onCommand(ID_SPEED_SLOW);
    EXPECT_TRUE(b.action(ID_SPEED_SLOW)->isChecked());
    EXPECT_FALSE(b.action(ID_SPEED_MEDIUM)->isChecked());
    EXPECT_FALSE(b.action(ID_SPEED_FAST)->isChecked());
    b.onCommand(ID_TOPMOST);
    EXPECT_TRUE(b.action(ID_TOPMOST)->isChecked());
    b.prepareMenu(); // the next showing keeps it
    EXPECT_TRUE(b.action(ID_TOPMOST)->isChecked());
    b.onCommand(ID_TOPMOST);
    EXPECT_FALSE(b.action(ID_TOPMOST)->isChecked());
    // "Boca" follows only the dialog's flag.
    b.action(ID_MOUTH)->setChecked(true);
    // prepareMenu sets this check from m_bMouth each time, so the check put on the action by hand
    // is lost.
    b.prepareMenu();
    EXPECT_FALSE(b.action(ID_MOUTH)->isChecked());
    b.m_bMouth = true;
    b.prepareMenu();
    EXPECT_TRUE(b.action(ID_MOUTH)->isChecked());
}

TEST(MenuButton, BusyGraysReadAndTheLevels) {
    MenuButton b;
    b.m_bBusy = true;
    b.prepareMenu();
    EXPECT_FALSE(b.action(ID_READ)->isEnabled());
    EXPECT_TRUE(b.action(ID_STOP)->isEnabled());
    // The loop counts through command ids, so the speed and pitch items must stay one unbroken
    // range, each with an action to dereference.
    for (int c = ID_SPEED_FAST; c <= ID_PITCH_LOW; ++c)
        EXPECT_FALSE(b.action(c)->isEnabled()) << c;
    // The same button is used again, so prepareMenu must enable items as well as gray them.
    b.m_bBusy = false;
    b.prepareMenu();
    EXPECT_TRUE(b.action(ID_READ)->isEnabled());
    EXPECT_FALSE(b.action(ID_STOP)->isEnabled());
    for (int c = ID_SPEED_FAST; c <= ID_PITCH_LOW; ++c)
        EXPECT_TRUE(b.action(c)->isEnabled()) << c;
}

// Two numberings meet here: m_bAvailable is indexed by the voice's row, m_nVoice holds its id.
// Luiza is row 11 but id 13, and her command is 32825.
TEST(VoiceButton, AvailabilityBusyAndTheCheckedVoice) {
    VoiceButton b;
    testsupport::Receiver r;
    b.m_hWndNotify = &r;
    b.m_bAvailable[11] = true; // Brazilian Luiza
    b.m_nVoice = 14;           // current voice, not installed
    b.prepareMenu();
    EXPECT_TRUE(b.action(32825)->isEnabled());
    EXPECT_FALSE(b.action(32831)->isEnabled());
    // Check and availability are independent: voice 14 is grayed and still carries the check.
    EXPECT_TRUE(b.action(32831)->isChecked());
    b.m_nVoice = 16; // no item
    b.prepareMenu();
    for (const VoiceMenuItem& item : voiceMenuItems())
        EXPECT_FALSE(b.action(item.command)->isChecked());
    // Row 11 is still marked available, so this shows that busy outranks availability.
    b.m_bBusy = true;
    b.prepareMenu();
    for (const VoiceMenuItem& item : voiceMenuItems())
        EXPECT_FALSE(b.action(item.command)->isEnabled());
    testsupport::pump();
    EXPECT_TRUE(r.messages.empty()); // nothing chosen, nothing posted

    // m_bBusy is still true and the item grayed, yet a direct onCommand takes the choice: the
    // graying acts on the menu's actions, not on this call. The check moves without another
    // prepareMenu.
    b.onCommand(32825);
    testsupport::pump();
    EXPECT_EQ(b.m_nVoice, 13);
    EXPECT_TRUE(b.action(32825)->isChecked());
    EXPECT_EQ(r.messages, std::vector<int>{WM_RESELECT_VOICE});
}
