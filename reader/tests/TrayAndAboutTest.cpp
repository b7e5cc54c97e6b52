// The tray icon (with a stand-in notification area), the dialog's tray
// click timing and tray menu, the About box and the hyperlink control.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <memory>

#include "AboutBox.h"
#include "CliporaDialog.h"
#include "FakeEngine.h"
#include "HyperLink.h"
#include "SingleInstance.h"
#include "TestSupport.h"

using namespace clipora;
using testsupport::pump;

namespace {

// A real dialog runs here over a fake engine and a replaced notification-area check, so the tests
// need neither a desktop tray nor a voice. They feed it menu codes, tray notifications and timer
// ticks directly, then compare the dialog's state with the texts and resets the fake engine has
// recorded. Actions that the dialog defers take effect only once the event loop is pumped. The
// later tests use the tray icon, the About box and the hyperlink on their own, without the dialog.
class Tray : public ::testing::Test {
  protected:
    void SetUp() override {
        // The check is a static member shared by the whole test program, so the old one is kept
        // and put back in TearDown.
        saved_ = CTrayIcon::available;
        CTrayIcon::available = [] { return true; };
        // The fake engine's state outlives a single test. It is cleared and given its voices
        // before the dialog is built, so that the counts of texts and resets start afresh.
        fake::reset();
        fake::state().modes = fake::allReaderModes();
        std::ofstream(std::filesystem::path(dir_.path().toStdString()) / "Clipora.ini")
            << "[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice=13\nEnabled=1\n";
        // Set before the dialog exists, so the dialog never sees this text arrive as a change. A
        // test that hears it spoken knows that the reading was asked for.
        QGuiApplication::clipboard()->setText(QStringLiteral("Conta 7"));
        CCliporaDlg::Setup s;
        s.loader = fake::loader();
        s.settings =
            ReaderSettings(std::filesystem::path(dir_.path().toStdString()) / "Clipora.ini");
        s.messageBox = [this](const QString& m) { messages_.push_back(m); };
        dlg_ = std::make_unique<CCliporaDlg>(std::move(s));
        dlg_->show();
    }
    void TearDown() override {
        // The dialog goes first, while the replaced check is still in force and messages_, which
        // its message box callback fills, still exists.
        dlg_.reset();
        CTrayIcon::available = saved_;
    }
    // The 50 ms timer ticks, driven by hand.
    void Ticks(int n) {
        // Stops early once the dialog has stopped its timer, so n is an upper limit and not a
        // promised number of ticks.
        for (int i = 0; i < n && dlg_->m_trayTimer.isActive(); ++i)
            dlg_->OnTrayTimer();
        pump();
    }

    QTemporaryDir dir_;
    std::function<bool()> saved_;
    std::vector<QString> messages_;
    std::unique_ptr<CCliporaDlg> dlg_;
};

TEST_F(Tray, MinimisingHidesTheDialogBehindTheIcon) {
    dlg_->OnMenuCode('+');
    EXPECT_TRUE(dlg_->m_bInTray);
    EXPECT_FALSE(dlg_->isVisible());
    ASSERT_TRUE(dlg_->m_trayIcon.enabled());
    EXPECT_EQ(dlg_->m_trayIcon.GetTipText(), QString::fromLatin1(kTrayTip));
    ASSERT_NE(dlg_->m_trayIcon.menu(), nullptr);
    QStringList captions;
    for (QAction* a : dlg_->m_trayIcon.menu()->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Read", "Stop", "Maximise", "Exit"}));
    // A notification with another icon's id is refused with 0; only the id the dialog gave its
    // icon is handled.
    EXPECT_EQ(dlg_->m_trayIcon.OnTrayNotification(999, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(dlg_->m_trayIcon.OnTrayNotification(kTrayIconId, WM_LBUTTONDOWN), 1);

    dlg_->m_trayIcon.menu()->actions().at(2)->trigger(); // Maximise
    pump(); // the command runs after the menu's own event
    EXPECT_FALSE(dlg_->m_bInTray);
    EXPECT_TRUE(dlg_->isVisible());
    EXPECT_FALSE(dlg_->m_trayIcon.enabled());
}

// The tray menu as a user meets it: shown by a right click on the icon and
// clicked with the mouse. Maximise and Exit remove the icon and its menu;
// they must wait until the menu has finished with the click.
struct MenuClick {
    const char* caption;
    // Stop needs a text in progress, so that its reset can be counted.
    bool speakingBefore;
};

class TrayMenuClick : public Tray, public ::testing::WithParamInterface<MenuClick> {};

TEST_P(TrayMenuClick, TheCommandRunsAndTheMenuSurvivesItsOwnClick) {
    const MenuClick c = GetParam();
    if (c.speakingBefore) dlg_->OnMenuCode(' ');
    ASSERT_EQ(dlg_->m_core.speaking(), c.speakingBefore);
    // Counted after the optional start above, so the text spoken there is not taken for one
    // started by the menu.
    const std::size_t texts = fake::state().texts.size();
    const int resets = fake::state().resets;
    dlg_->OnMenuCode('+');
    ASSERT_TRUE(dlg_->m_bInTray);
    ASSERT_EQ(dlg_->m_trayIcon.OnTrayNotification(kTrayIconId, WM_RBUTTONUP), 1);
    QMenu* menu = dlg_->m_trayIcon.menu();
    ASSERT_NE(menu, nullptr);
    // The click below is aimed at a position inside the menu, so the menu must really be on the
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String(c.caption)) action = a;
    ASSERT_NE(action, nullptr);
    // QPointer turns null when the menu is deleted, so its survival can be checked without
    // touching a dead object.
    const QPointer<QMenu> alive(menu);
    const bool wasInTray = dlg_->m_bInTray;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // The click is over, the command not yet run: the menu is still there.
    EXPECT_FALSE(alive.isNull());
    // Nothing may have changed yet: a command run inside the click would already show in the tray
    // state, the texts or the resets.
    EXPECT_EQ(dlg_->m_bInTray, wasInTray);
    EXPECT_EQ(fake::state().texts.size(), texts);
    EXPECT_EQ(fake::state().resets, resets);
    pump(50);

    const std::string caption = c.caption;
    if (caption == "Maximise") {
        EXPECT_FALSE(dlg_->m_bInTray);
        EXPECT_TRUE(dlg_->isVisible());
        EXPECT_FALSE(dlg_->m_trayIcon.enabled());
    } else if (caption == "Exit") {
        EXPECT_TRUE(dlg_->m_bClosed);
        EXPECT_FALSE(dlg_->m_trayIcon.enabled());
    } else if (caption == "Read") {
        EXPECT_EQ(fake::state().texts.size(), texts + 1);
        EXPECT_TRUE(dlg_->m_trayIcon.enabled());
    } else if (caption == "Stop") {
        EXPECT_EQ(fake::state().resets, resets + 1);
        EXPECT_TRUE(dlg_->m_trayIcon.enabled());
    }
}

// The caption becomes the end of each test's name, so captions must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Commands, TrayMenuClick,
                         ::testing::Values(MenuClick{"Maximise", false}, MenuClick{"Exit", false},
                                           MenuClick{"Read", false}, MenuClick{"Stop", true}),
                         [](const auto& info) { return std::string(info.param.caption); });

TEST_F(Tray, OpensInTheScreensCornerAndComesBackFromTheTrayWhereItWas) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dlg_->pos(), dlg_->openingPosition());
    EXPECT_TRUE(free.contains(dlg_->frameGeometry()));
    EXPECT_GT(dlg_->x(), free.center().x()); // clear of the centred boxes
    EXPECT_LT(dlg_->y(), free.center().y());
    // Repeated because a position that drifts by a little on each trip through the tray, for
    // instance by the size of the window frame, could add up.
    for (int round = 0; round < 3; ++round) {
        dlg_->move(120, 90);
        dlg_->OnMenuCode('+');
        dlg_->OnTrayCommand(ID_TRAY_MAXIMISE);
        pump();
        EXPECT_EQ(dlg_->pos(), QPoint(120, 90)) << "round " << round;
    }
}

// The wait leaves room for a double click: 24 ticks of 50 ms are 1.2 seconds. After 23 ticks
// nothing is spoken, and the 24th starts the text. The second click finds the dialog speaking, so
// the same wait ends in one more reset and no new text.
TEST_F(Tray, ASingleClickReadsOnTheTwentyFourthTickAndStopsWhileSpeaking) {
    dlg_->OnMenuCode('+');
    dlg_->OnTrayNotify(kTrayIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(dlg_->m_trayTimer.isActive());
    Ticks(23);
    EXPECT_TRUE(fake::state().texts.empty());
    Ticks(1);
    EXPECT_FALSE(dlg_->m_trayTimer.isActive());
    ASSERT_EQ(fake::state().texts.size(), 1u); // spoken though never new: forced
    EXPECT_TRUE(dlg_->m_core.speaking());
    const int resets = fake::state().resets;
    dlg_->OnTrayNotify(kTrayIconId, WM_LBUTTONDOWN);
    Ticks(24);
    EXPECT_EQ(fake::state().resets, resets + 1);
    EXPECT_EQ(fake::state().texts.size(), 1u);
}

TEST_F(Tray, ADoubleClickRestoresAndNeitherReadsNorStops) {
    dlg_->OnMenuCode('+');
    // A double click arrives as a plain press followed by the double-click message, so the timer
    // for a single click is already running when the second message comes.
    dlg_->OnTrayNotify(kTrayIconId, WM_LBUTTONDOWN);
    dlg_->OnTrayNotify(kTrayIconId, WM_LBUTTONDBLCLK);
    Ticks(1);
    EXPECT_FALSE(dlg_->m_bInTray);
    EXPECT_TRUE(dlg_->isVisible());
    // More than the 24 ticks a single click needs, so a reading still pending from the first press
    // would show here.
    Ticks(30);
    EXPECT_TRUE(fake::state().texts.empty());
    EXPECT_EQ(fake::state().resets, 0);
}

TEST_F(Tray, ASecondStartBringsTheDialogBack) {
    // The process id keeps this name apart from those of other test runs on the same machine.
    const QString name = QStringLiteral("clipora-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    ASSERT_FALSE(first.tellRunning());
    ASSERT_TRUE(first.listen(dlg_.get()));
    dlg_->OnMenuCode('+');
    SingleInstance second(name);
    EXPECT_TRUE(second.tellRunning());
    // tellRunning only delivers the request; the first copy acts on it in its event loop, which
    // has to run here in the same process.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg_->m_bInTray; }, 5000));
    EXPECT_TRUE(dlg_->isVisible());
}

// The lock comes before the socket: a copy started while another holds
// it neither listens nor removes the running copy's socket, and the lock
// goes with its holder.
TEST_F(Tray, ACopyStartedWithTheFirstNeitherListensNorRemovesItsSocket) {
    const QString name =
        QStringLiteral("clipora-lock-test-%1").arg(QCoreApplication::applicationPid());
    auto first = std::make_unique<SingleInstance>(name);
    ASSERT_TRUE(first->acquire());
    SingleInstance second(name);
    EXPECT_FALSE(second.acquire());
    ASSERT_TRUE(first->listen(dlg_.get()));
    EXPECT_FALSE(second.listen(dlg_.get()));
    EXPECT_TRUE(second.tellRunning()); // the first's socket is still there
    pump();
    // Destroying the holder must free the lock, otherwise the second copy could not take it on the
    // next line.
    first.reset();
    EXPECT_TRUE(second.acquire());
    QFile::remove(second.lockPath());
}

TEST_F(Tray, NoNotificationAreaIsReported) {
    // Replaces the check from SetUp for this test. With no icon to click, a hidden dialog would be
    // out of the user's reach, so it must stay visible.
    CTrayIcon::available = [] { return false; };
    dlg_->OnMenuCode('+');
    EXPECT_EQ(messages_, std::vector<QString>{QStringLiteral("Can't create Tray icon")});
    EXPECT_FALSE(dlg_->m_bInTray);
    EXPECT_TRUE(dlg_->isVisible());
}

TEST(TrayIcon, TipIsCutAndCallsWithoutTheIconDoNothing) {
    auto saved = CTrayIcon::available;
    CTrayIcon::available = [] { return true; };
    CTrayIcon t;
    EXPECT_FALSE(t.SetTipText(QStringLiteral("x")));
    EXPECT_FALSE(t.RemoveIcon());
    EXPECT_TRUE(t.GetTipText().isEmpty());
    QObject w;
    // The 70 characters are more than a tip may hold; the first kTipMax of them are expected to
    // remain.
    ASSERT_TRUE(t.Create(&w, nullptr, nullptr, QString(70, QChar('a')), QIcon(), 1));
    EXPECT_EQ(t.GetTipText().size(), kTipMax);
    EXPECT_TRUE(t.HideIcon());
    EXPECT_TRUE(t.HideIcon()); // already hidden
    EXPECT_TRUE(t.ShowIcon());
    // Showing and hiding differ when repeated: hiding a hidden icon succeeds, but showing a
    // visible one returns false.
    EXPECT_FALSE(t.ShowIcon());
    EXPECT_FALSE(t.Create(nullptr, nullptr, nullptr, {}, QIcon(), 1));
    CTrayIcon::available = saved;
}

TEST(AboutBox, CaptionTextsAndLink) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca da Mirexa"));
    EXPECT_FALSE(about.link().address().isEmpty());
    // The link shows its own address as its text, so the two must change together; the tooltip
    // repeats it.
    EXPECT_EQ(about.link().address(), about.link().text());
    EXPECT_EQ(about.link().toolTip(), about.link().address());
    EXPECT_TRUE(about.link().font().underline());
    QStringList texts;
    for (QLabel* l : about.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Para o Linux (Debian 12)")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" ")));
}

TEST(AboutBox, EveryTextShowsWholeInsideTheBox) {
    CAboutDlg about;
    for (QLabel* l : about.findChildren<QLabel*>()) {
        // The box is never shown here, so the sizes compared are those its constructor leaves. The
        // width each text needs depends on the label's own font, so a longer text or another font
        // can make this fail.
        const int need = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_GE(l->contentsRect().width(), need) << l->text().toStdString();
        EXPECT_TRUE(about.rect().contains(l->geometry())) << l->text().toStdString();
    }
}

TEST(HyperLink, AddressFillsAnEmptyTextAndClicksChangeTheColour) {
    HyperLink link;
    link.setAddress(QStringLiteral("https://example.org/"));
    // The text is still empty at this point, and attach is what fills it with the address.
    link.attach();
    EXPECT_EQ(link.text(), QStringLiteral("https://example.org/"));
    EXPECT_EQ(link.currentColour(), QColor(0, 0, 238));
    QStringList opened, reports;
    // Both opening and reporting are replaceable functions. With these in place no browser starts
    // and no message box waits for an answer.
    link.open = [&](const QString& a) {
        opened << a;
        return true;
    };
    link.report = [&](const QString& r) { reports << r; };
    link.click();
    EXPECT_EQ(opened, QStringList{"https://example.org/"});
    EXPECT_TRUE(link.visited());
    EXPECT_EQ(link.currentColour(), QColor(85, 26, 139));
    // A failed opening takes the visited mark back, even though the click before it succeeded, and
    // gives exactly one report.
    link.open = [](const QString&) { return false; };
    link.click();
    EXPECT_FALSE(link.visited());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Unable to open hyperlink:\n\n")));
    // After the pointer has left, the hover colour must not be used: the link returns to its
    // unvisited colour, since the last opening failed.
    link.setHoverColour(QColor(1, 2, 3));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.hover());
    EXPECT_EQ(link.currentColour(), QColor(0, 0, 238));
}

TEST(HyperLink, ReasonsOfTheOpenErrors) {
    EXPECT_EQ(openErrorReason(2), QStringLiteral("The specified file was not found."));
    EXPECT_EQ(
        openErrorReason(31),
        QStringLiteral("There is no application associated\nwith the given filename extension."));
    EXPECT_EQ(openErrorReason(26), QStringLiteral("A sharing violation occurred. "));
    // A code without a text of its own falls back to a general message that carries the number.
    EXPECT_EQ(openErrorReason(99), QStringLiteral("Unknown Error (99) occurred."));
}

} // namespace
