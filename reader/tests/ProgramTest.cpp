// The reader as its main runs it (runReader: the dialog shown, the
// application's event loop until the dialog closes), over the test-only
// engine: "Topo" twice, "Minimizado" with a notification area and without,
// each leave the program running; "Exit" ends it. The steps run inside the
// program's own loop; the program must still run after the last one.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "FakeEngine.h"
#include "Pictures.h"
#include "ReaderProgram.h"
#include "TestSupport.h"

using namespace clipora;

namespace {

using Step = std::function<void(CCliporaDlg&)>;

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        fake::state().modes = fake::allReaderModes();
        savedTray_ = CTrayIcon::available;
        std::ofstream(ini()) << "[Options]\nAutomatic=1\n[Flag]\nIDflag=255\nIDSpeaker=11\n"
                                "IDVoice=13\nEnabled=1\n";
    }
    void TearDown() override {
        CTrayIcon::available = savedTray_;
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
    std::filesystem::path ini() const {
        return std::filesystem::path(dir_.path().toStdString()) / "Clipora.ini";
    }
    // Runs the program with `steps`, each a moment after the one before;
    // after the last one the program must still run, then it is ended
    // with "Exit". The exit status.
    int Run(std::vector<Step> steps) {
        CCliporaDlg::Setup s;
        s.loader = fake::loader();
        s.settings = ReaderSettings(ini());
        s.messageBox = [this](const QString& m) { messages_.push_back(m); };
        SingleInstance instance(QStringLiteral("clipora-program-test-%1").arg(::getpid()));
        QTimer timer;
        timer.setInterval(60);
        std::size_t next = 0;
        CCliporaDlg* dialog = nullptr;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (next < steps.size()) {
                steps[next++](*dialog);
                return;
            }
            timer.stop();
            stillRunning_ = !dialog->m_bClosed;
            dialog->OnTrayCommand(ID_TRAY_EXIT);
        });
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        // A program that does not end when asked fails the test, not the run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [app] { app->exit(99); });
        guard.start(20000);
        return runReader(*app, instance, std::move(s), [&](CCliporaDlg& d) {
            dialog = &d;
            timer.start();
        });
    }
    static void Menu(CCliporaDlg& d, int code) {
        d.m_menuButton().m_nMenuCode = code;
        postReaderMessage(&d, WM_MENU_CODE);
    }

    QTemporaryDir dir_;
    std::function<bool()> savedTray_;
    std::vector<QString> messages_;
    bool stillRunning_ = false;
};

TEST_F(Program, OnTopTwiceKeepsItRunningAndShown) {
    std::vector<bool> topmost, visible;
    const Step look = [&](CCliporaDlg& d) {
        topmost.push_back(d.m_bTopMost);
        visible.push_back(d.isVisible());
    };
    EXPECT_EQ(Run({look, [](CCliporaDlg& d) { Menu(d, ')'); }, look,
                   [](CCliporaDlg& d) { Menu(d, ')'); }, look}),
              0);
    EXPECT_TRUE(stillRunning_);
    EXPECT_EQ(topmost, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true}));
    EXPECT_NE(testsupport::readFile(ini()).find("OnTopMost=1"), std::string::npos);
}

TEST_F(Program, MinimisedToATrayItRunsHiddenAndComesBack) {
    CTrayIcon::available = [] { return true; };
    std::vector<bool> visible;
    const Step look = [&](CCliporaDlg& d) { visible.push_back(d.isVisible()); };
    bool spoke = false;
    EXPECT_EQ(
        Run({[](CCliporaDlg& d) { Menu(d, '+'); }, look,
             [](CCliporaDlg&) { QGuiApplication::clipboard()->setText(QStringLiteral("Conta 7")); },
             [&](CCliporaDlg&) {
                 spoke = fake::state().texts.size() == 1;
                 fake::audioStop();
             },
             [](CCliporaDlg& d) { d.OnTrayCommand(ID_TRAY_MAXIMISE); }, look}),
        0);
    EXPECT_TRUE(stillRunning_);
    EXPECT_EQ(visible, (std::vector<bool>{false, true}));
    EXPECT_TRUE(spoke); // hidden, it still reads the clipboard
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Program, MinimisedWithoutATrayItStaysShownAndRunning) {
    CTrayIcon::available = [] { return false; };
    std::vector<bool> visible;
    EXPECT_EQ(Run({[](CCliporaDlg& d) { Menu(d, '+'); },
                   [&](CCliporaDlg& d) { visible.push_back(d.isVisible()); }}),
              0);
    EXPECT_TRUE(stillRunning_);
    EXPECT_EQ(visible, (std::vector<bool>{true}));
    EXPECT_EQ(messages_, std::vector<QString>{QStringLiteral("Can't create Tray icon")});
}

TEST_F(Program, WhileSpeakingTheSpeakButtonShowsItsDownPicture) {
    const auto image = [](const QIcon& i) { return i.pixmap(25, 24).toImage(); };
    std::vector<bool> down;
    const Step look = [&](CCliporaDlg& d) {
        down.push_back(d.ui.speakButton->isDown() &&
                       image(d.ui.speakButton->icon()) ==
                           image(QIcon(buttonPicture(QStringLiteral("PLAYD")))));
    };
    EXPECT_EQ(
        Run({[](CCliporaDlg&) { QGuiApplication::clipboard()->setText(QStringLiteral("Conta 8")); },
             look, [](CCliporaDlg&) { fake::audioStop(); }, look}),
        0);
    EXPECT_EQ(down, (std::vector<bool>{true, false}));
}

} // namespace
