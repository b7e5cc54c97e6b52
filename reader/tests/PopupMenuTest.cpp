// The flat popup menu: layout and placement inside the work area, hit
// testing, the ways a menu ends (command, Esc, press outside, accelerator),
// the release of the opening click, the capture moving to a sub-menu and
// back, and the item accessors.
#include <gtest/gtest.h>

#include <QTimer>

#include "PopupMenu.h"
#include "TestSupport.h"

using namespace clipora;

namespace {

// Gives each test a fresh menu of four items at positions 0 to 3, with ids 101, 102 and 103 around
// a separator. The fixed work area keeps placement independent of the real screen.
class Popup : public ::testing::Test {
  protected:
    void SetUp() override {
        menu_.Init();
        menu_.workArea = QRect(0, 0, 800, 600);
        menu_.AppendItem(0, QStringLiteral("&Abrir"), 101);
        menu_.AppendItem(PMF_SEPARATOR, QString(), 0);
        menu_.AppendItem(PMF_DISABLED, QStringLiteral("&Desligado"), 102);
        menu_.AppendItem(PMF_DEFAULT, QStringLiteral("&Fechar"), 103);
    }
    CPopupMenu menu_;
};

// Each top is the sum of what lies above it: 3 + 17 = 20, + 5 for the separator = 25, + 17 = 42, +
// 17 = 59, and 2 more pixels close the window at 61.
TEST_F(Popup, LayoutStacksItemsFromThreePixels) {
    menu_.Track(10, 10, nullptr, false, true);
    const auto& it = menu_.items();
    EXPECT_EQ(it[0].top, 3);
    EXPECT_EQ(it[0].height, 17);
    EXPECT_EQ(it[1].top, 20);
    EXPECT_EQ(it[1].height, 5);
    EXPECT_EQ(it[2].top, 25);
    EXPECT_EQ(it[3].top, 42);
    EXPECT_EQ(menu_.window()->height(), 59 + 2);
    EXPECT_GT(menu_.m_nWidth, 42);
    EXPECT_EQ(menu_.m_nState, 1);
    // hitTest answers with the item's position, not its command id, and with -1 where nothing can
    // be chosen.
    EXPECT_EQ(menu_.hitTest(QPoint(10, 10)), 0);
    EXPECT_EQ(menu_.hitTest(QPoint(10, 30)), -1); // disabled
    EXPECT_EQ(menu_.hitTest(QPoint(2, 10)), -1);  // the frame
    EXPECT_EQ(menu_.hitTest(QPoint(10, 22)), 1);  // separators are hit too
    menu_.destroyWindow();
}

TEST_F(Popup, StaysInsideTheWorkAreaButNeverAtANegativeCoordinate) {
    menu_.Track(790, 590, nullptr, false, true);
    EXPECT_EQ(menu_.window()->x() + menu_.window()->width(), 800);
    EXPECT_EQ(menu_.window()->y() + menu_.window()->height(), 600);
    menu_.destroyWindow();
    menu_.workArea = QRect(0, 0, 20, 20);
    menu_.Track(5, 5, nullptr, false, true);
    // The menu is 61 pixels high, so fitting it to the bottom edge would give 20 - 61 = -41; the
    // coordinate is held at 0 instead, and the menu runs past the far edge.
    EXPECT_EQ(menu_.window()->pos(), QPoint(0, 0));
    menu_.destroyWindow();
}

TEST_F(Popup, EscReturnsMinusOneAndAPressOutsideZero) {
    // With true as its fourth argument Track returns only when the menu has ended, so the input
    // has to be queued before the call.
    QTimer::singleShot(0, [this] { menu_.onChar(QChar(27)); });
    EXPECT_EQ(menu_.Track(10, 10, nullptr, true, true), -1);
    EXPECT_EQ(menu_.m_nState, 0);
    QTimer::singleShot(0, [this] { menu_.onButtonDown(Qt::LeftButton, QPoint(-5, -5)); });
    EXPECT_EQ(menu_.Track(10, 10, nullptr, true, true), 0);
    QTimer::singleShot(0, [this] { menu_.onChar(QChar('F')); });
    EXPECT_EQ(menu_.Track(10, 10, nullptr, true, true), 103);
    // A disabled item's accelerator is not taken.
    QTimer::singleShot(0, [this] {
        menu_.onChar(QChar('d'));
        menu_.onChar(QChar(27));
    });
    EXPECT_EQ(menu_.Track(10, 10, nullptr, true, true), -1);
}

TEST_F(Popup, TheOpeningClicksReleaseIsIgnoredThenAReleaseChooses) {
    std::vector<int> posted;
    // With false as the fourth argument Track returns at once, and the choice arrives through the
    // callback instead of the return value.
    menu_.Track(
        10, 10, [&](int c) { posted.push_back(c); }, false, false);
    EXPECT_EQ(menu_.m_nState, 2);
    // No real button is held in the test, so the flag is set by hand. It makes the first release
    // count as the end of the opening click; the second one chooses.
    menu_.m_bLeftDownAtOpen = true;
    // onMouseMove takes global coordinates, while onButtonUp takes the window's own.
    const QPoint g = menu_.window()->mapToGlobal(QPoint(10, 10));
    menu_.onMouseMove(g);
    EXPECT_EQ(menu_.m_nHot, 0);
    menu_.onButtonUp(Qt::LeftButton, QPoint(10, 10));
    EXPECT_NE(menu_.window(), nullptr); // still open
    menu_.onButtonUp(Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(menu_.window(), nullptr);
    // The window is already gone, but the callback is checked only after the event queue has run.
    testsupport::pump(20);
    EXPECT_EQ(posted, std::vector<int>{101});
}

TEST_F(Popup, CaptureMovesToTheSubMenuAndBack) {
    CPopupMenu sub;
    sub.Init();
    sub.workArea = menu_.workArea;
    sub.AppendItem(0, QStringLiteral("&Um"), 201);
    // The refused call must add no row, because the sub-menu's item is looked up below at position
    // 4, right after the fixture's four.
    EXPECT_FALSE(menu_.AppendSubMenu(PMF_SEPARATOR, QStringLiteral("x"), &sub));
    ASSERT_TRUE(menu_.AppendSubMenu(0, QStringLiteral("&Mais"), &sub));
    EXPECT_TRUE(sub.m_bIsSubMenu);
    std::vector<int> posted;
    menu_.Track(
        10, 10, [&](int c) { posted.push_back(c); }, false, false);
    const auto& items = menu_.items();
    const QPoint onMore = menu_.window()->mapToGlobal(QPoint(10, items[4].top + 8));
    menu_.onMouseMove(onMore);
    EXPECT_EQ(menu_.m_nHot, 4);
    // The delay's timer opens the sub-menu in a loop of its own.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(sub.window(), nullptr);
        const QPoint inSub = sub.window()->mapToGlobal(QPoint(10, 10));
        // The move is sent to the parent, which has the capture at this point. Finding the point
        // inside the sub-menu, it hands over: the parent's state goes from 2 to 1 and the
        // sub-menu's becomes 2. The move over the parent's row reverses this.
        menu_.onMouseMove(inSub);
        EXPECT_EQ(menu_.m_nState, 1);
        EXPECT_EQ(sub.m_nState, 2);
        sub.onMouseMove(onMore);
        EXPECT_EQ(sub.m_nState, 1);
        EXPECT_EQ(menu_.m_nState, 2);
        sub.onMouseMove(inSub);
        sub.onMouseMove(inSub);
        EXPECT_EQ(sub.m_nHot, 0);
        sub.onButtonUp(Qt::LeftButton, QPoint(10, 10));
    });
    // Called directly rather than waiting out the delay. It returns only after the sub-menu has
    // ended, so the steps above had to be queued first. The choice closes both menus, and its id
    // reaches the callback given to the parent's Track.
    menu_.onTimer();
    EXPECT_EQ(sub.window(), nullptr);
    EXPECT_EQ(menu_.window(), nullptr);
    testsupport::pump(20);
    EXPECT_EQ(posted, std::vector<int>{201});
}

// The bool beside the number tells how to read it: true for a position, false for a command id.
TEST_F(Popup, ItemAccessors) {
    char small[4];
    char big[32];
    // "&Abrir" needs 7 bytes with its terminator, so a buffer of 4 is refused rather than given a
    // shortened text.
    EXPECT_FALSE(menu_.GetItemText(0, true, small, sizeof small));
    ASSERT_TRUE(menu_.GetItemText(103, false, big, sizeof big));
    EXPECT_STREQ(big, "&Fechar");
    EXPECT_TRUE(menu_.SetItemText(0, true, QStringLiteral("&Novo")));
    // Written by position 0 and read back by id 101, which shows that both ways reach the same
    // item.
    EXPECT_EQ(menu_.FindItem(101, false)->text, QStringLiteral("&Novo"));
    EXPECT_FALSE(menu_.SetItemFlags(999, false, 0));
    EXPECT_EQ(menu_.FindItem(9, true), nullptr);
    EXPECT_TRUE(menu_.SetItemImage(3, true, 2));
    EXPECT_EQ(menu_.FindItem(103, false)->image, 2);
}

} // namespace
