// The main dialog's states over the test-only engine (FakeEngine.h): start
// without settings, a restored voice, automatic reading of new texts only,
// texts ignored while speaking, forced readings, the text's code page,
// deferred closing, the levels and options with their settings file, and
// the mouth following the engine.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

#include <cstdlib>

#include "CliporaDialog.h"
#include "FakeEngine.h"
#include "Pictures.h"
#include "TestSupport.h"

using namespace clipora;
using testsupport::pump;

namespace {

constexpr const char* kLuiza = "{2A0EF83C-ED18-4564-BA6E-C1B04398093E}";
constexpr const char* kZofia = "{8C824CC3-1AE5-4037-858C-63CF91C80591}";

class Dialog : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        fake::state().modes = fake::allReaderModes();
        QGuiApplication::clipboard()->setText(QStringLiteral("already there"));
        pump();
    }
    std::filesystem::path ini() const {
        return std::filesystem::path(dir_.path().toStdString()) / "Clipora.ini";
    }
    void Settings(const std::string& text) { std::ofstream(ini()) << text; }
    CCliporaDlg& Open() {
        CCliporaDlg::Setup s;
        s.loader = fake::loader();
        s.settings = ReaderSettings(ini());
        s.messageBox = [this](const QString& m) { messages_.push_back(m); };
        s.showAbout = [this] { ++abouts_; };
        dlg_ = std::make_unique<CCliporaDlg>(std::move(s));
        return *dlg_;
    }
    static void Copy(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        pump();
    }
    static std::string Spoken(int i) {
        const std::string& t = fake::state().texts.at(i);
        return t.substr(0, t.size() - 1); // without the terminating zero
    }
    std::string File() const { return testsupport::readFile(ini()); }

    QTemporaryDir dir_;
    std::vector<QString> messages_;
    int abouts_ = 0;
    std::unique_ptr<CCliporaDlg> dlg_;
};

constexpr const char* kRestoreLuiza =
    "[Options]\nAutomatic=1\n[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice=13\nEnabled=1\n";

TEST_F(Dialog, WithoutSettingsNoVoiceAndEveryReadingAnswersItsMessage) {
    CCliporaDlg& d = Open();
    EXPECT_TRUE(d.m_core.m_bNoVoice);
    EXPECT_TRUE(d.m_bTopMost);
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(d.m_core.m_bAutoRead);
    EXPECT_EQ(d.height(), kFullHeight);
    EXPECT_EQ(d.m_nShownFlag, kNoVoiceFlag);
    for (int row = 0; row < kVoiceRows; ++row)
        EXPECT_TRUE(d.m_voiceButton().m_bAvailable[row]);

    d.OnSpeakButton();
    d.OnMenuCode(' ');
    d.ToggleAutomatic();
    Copy(QStringLiteral("Conta 12"));
    EXPECT_EQ(messages_,
              (std::vector<QString>{QStringLiteral("No engine selected"),
                                    QStringLiteral("No Engine selected"),
                                    QStringLiteral("There is not any locutor selected")}));
    // Levels do nothing without a voice and write nothing.
    d.SetPitchHigh();
    d.SetSpeedSlow();
    EXPECT_TRUE(d.m_menuButton().m_bPitchMedium);
    EXPECT_EQ(File().find("Pitch"), std::string::npos);
    EXPECT_TRUE(fake::state().texts.empty());
}

TEST_F(Dialog, ARestoredVoiceSpeaksEachNewTextOnceAndANewTextReplacesTheOneUnderWay) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    ASSERT_FALSE(d.m_core.m_bNoVoice);
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kLuiza));
    EXPECT_EQ(d.m_nShownFlag, 255);
    EXPECT_EQ(d.m_core.m_nPitch, 100u);
    EXPECT_EQ(d.m_core.m_nSpeed, 150u);
    EXPECT_TRUE(fake::state().texts.empty()); // the text already there is not spoken

    Copy(QStringLiteral("Conta 123"));
    ASSERT_EQ(fake::state().texts.size(), 1u);
    EXPECT_EQ(Spoken(0), "Conta 123");
    EXPECT_TRUE(d.m_core.speaking());
    EXPECT_TRUE(d.m_menuButton().m_bBusy);
    EXPECT_TRUE(d.m_voiceButton().m_bBusy);
    EXPECT_TRUE(d.ui.speakButton->isDown());

    // While speaking: the first is purged, the new one spoken; the first's
    // end leaves the dialog busy with the second.
    const int resets = fake::state().resets;
    Copy(QStringLiteral("Emissão em Lisboa"));
    ASSERT_EQ(fake::state().texts.size(), 2u);
    EXPECT_EQ(fake::state().resets, resets + 1);
    EXPECT_EQ(Spoken(1), "Emissão em Lisboa");
    EXPECT_EQ(d.m_core.m_strLastText, QStringLiteral("Emissão em Lisboa"));
    fake::audioStop();
    pump();
    EXPECT_TRUE(d.m_core.speaking());
    EXPECT_TRUE(d.ui.speakButton->isDown());

    fake::audioStart();
    fake::visual({200, 200, 128, 200, 80, 60, 100, 40});
    pump();
    EXPECT_EQ(d.m_mouthView().m_mouth[0], 200);
    fake::audioStop();
    pump();
    EXPECT_FALSE(d.m_core.speaking());
    EXPECT_FALSE(d.m_menuButton().m_bBusy);
    EXPECT_FALSE(d.ui.speakButton->isDown());
    EXPECT_EQ(d.m_mouthView().m_mouth, kRestShape);

    Copy(QStringLiteral("Emissão em Lisboa")); // same text again: not new
    EXPECT_EQ(fake::state().texts.size(), 2u);
    d.OnSpeakButton(); // forced
    ASSERT_EQ(fake::state().texts.size(), 3u);
    EXPECT_EQ(Spoken(2), "Emissão em Lisboa");
}

// The cheque program's saving clears the clipboard or leaves no text on
// it: no box. A text the voice cannot read: a notice in the window, no box.
TEST_F(Dialog, AClipboardWithoutTextOpensNoBoxAndAnUnreadableTextShowsANotice) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    QGuiApplication::clipboard()->clear();
    pump();
    Copy(QString());
    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(image);
    pump();
    EXPECT_TRUE(messages_.empty()) << messages_.front().toStdString();
    EXPECT_TRUE(fake::state().texts.empty());

    Copy(QString::fromUtf8("Привет, как дела?"));
    EXPECT_TRUE(messages_.empty()) << messages_.front().toStdString();
    EXPECT_TRUE(fake::state().texts.empty());
    EXPECT_TRUE(d.shownNotice().startsWith(QStringLiteral("Luiza cannot read this text")))
        << d.shownNotice().toStdString();
    Copy(QStringLiteral("Conta 12"));
    EXPECT_EQ(fake::state().texts.size(), 1u);
    EXPECT_TRUE(d.shownNotice().isEmpty());
}

// The frame draws the caption beside its icon and buttons: the window is
// wide enough for "Clipora." whole, its controls centred in it.
TEST_F(Dialog, TheCaptionFitsAndTheControlsAreCentred) {
    CCliporaDlg& d = Open();
    QFont title = d.font();
    title.setBold(true);
    EXPECT_GE(d.width(),
              QFontMetrics(title).horizontalAdvance(QStringLiteral("Clipora.")) + kCaptionRoom);
    const QRect mouth = d.m_mouthView().geometry();
    EXPECT_LE(std::abs(mouth.center().x() - d.rect().center().x()), 1);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Clipora."));
}

// The British flag: the diagonals under the cross, white with red in them.
TEST(Pictures, TheBritishFlagHasItsDiagonals) {
    const QImage flag = picture(261).toImage();
    const QColor blue(1, 33, 105);
    EXPECT_NE(flag.pixelColor(4, 4), blue);                  // on the diagonal, near a corner
    EXPECT_NE(flag.pixelColor(27, 4), blue);                 // the other diagonal
    EXPECT_EQ(flag.pixelColor(8, 1), blue);                  // between the arms
    EXPECT_EQ(flag.pixelColor(16, 16), QColor(200, 16, 46)); // the cross's middle
}

TEST_F(Dialog, AutomaticReadingOffReadsNothing) {
    Settings("[Options]\nAutomatic=2\n[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice=13\nEnabled=1\n");
    CCliporaDlg& d = Open();
    EXPECT_FALSE(d.m_core.m_bAutoRead);
    Copy(QStringLiteral("À ordem de Maria"));
    EXPECT_TRUE(fake::state().texts.empty());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Dialog, TextsGoToTheEngineAsTheClipboardHoldsThem) {
    // The engine library converts for the voice's language; the reader
    // hands over the clipboard's text unchanged, with its zero.
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    Copy(QStringLiteral("Emissão"));
    ASSERT_EQ(fake::state().texts.size(), 1u);
    EXPECT_EQ(fake::state().texts[0], std::string("Emiss\xC3\xA3o\0", 9));
    fake::audioStop();
    pump();
    d.m_voiceButton().m_nVoice = 15;
    postReaderMessage(&d, WM_RESELECT_VOICE);
    pump();
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kZofia));
    Copy(QStringLiteral("Łódź"));
    ASSERT_EQ(fake::state().texts.size(), 2u);
    EXPECT_EQ(fake::state().texts[1], std::string("\xC5\x81\xC3\xB3"
                                                  "d\xC5\xBA\0",
                                                  8));
}

TEST_F(Dialog, ReadWhileSpeakingForcesTheNextReading) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    Copy(QStringLiteral("Conta 1"));
    ASSERT_TRUE(d.m_core.speaking());
    d.OnTrayCommand(ID_TRAY_READ);
    EXPECT_EQ(fake::state().texts.size(), 1u);
    EXPECT_TRUE(d.m_core.m_bForceRead);
    fake::audioStop();
    pump();
    Copy(QStringLiteral("Conta 1")); // unchanged, yet spoken: the read was remembered
    EXPECT_EQ(fake::state().texts.size(), 2u);
    EXPECT_FALSE(d.m_core.m_bForceRead);
}

TEST_F(Dialog, AnEmptyClipboardTextIsReported) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    Copy(QString());
    d.OnMenuCode(' ');
    EXPECT_EQ(messages_.back(), QStringLiteral("Nothing selected in your clipboard"));
}

TEST_F(Dialog, ATextTheEngineRefusesLeavesTheDialogIdle) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    fake::state().failTextData = true;
    Copy(QStringLiteral("Conta 9"));
    EXPECT_FALSE(d.m_core.speaking());
    EXPECT_FALSE(d.m_menuButton().m_bBusy);
    fake::state().failTextData = false;
    d.OnSpeakButton();
    EXPECT_TRUE(d.m_core.speaking());
}

TEST_F(Dialog, ClosingWhileSpeakingWaitsForTheEndOfAudio) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    Copy(QStringLiteral("Conta 5"));
    ASSERT_TRUE(d.m_core.speaking());
    const int resets = fake::state().resets;
    d.OnCancel();
    EXPECT_FALSE(d.m_bClosed);
    EXPECT_TRUE(d.m_bCloseAfterStop);
    EXPECT_EQ(fake::state().resets, resets + 1);
    fake::audioStop();
    pump();
    EXPECT_TRUE(d.m_bClosed);
    EXPECT_EQ(fake::state().unregisters, 1);
}

TEST_F(Dialog, EnterDoesNothingAndEscapeCloses) {
    CCliporaDlg& d = Open();
    d.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &enter);
    EXPECT_FALSE(d.m_bClosed);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &esc);
    EXPECT_TRUE(d.m_bClosed);
}

TEST_F(Dialog, StoredLevelsApplyToTheRestoredVoiceAndAreChecked) {
    Settings(std::string(kRestoreLuiza) + "[Options]\nPitch=1\nSpeed=3\n");
    // The second [Options] is never read: the first section of a name wins.
    Settings("[Options]\nPitch=1\nSpeed=3\nOnTopMost=0\n[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice="
             "13\nEnabled=1\n");
    CCliporaDlg& d = Open();
    EXPECT_FALSE(d.m_bTopMost);
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(d.m_core.m_nPitch, 200u);
    EXPECT_EQ(d.m_core.m_nSpeed, 100u);
    EXPECT_TRUE(d.m_menuButton().m_bPitchHigh);
    EXPECT_FALSE(d.m_menuButton().m_bPitchMedium);
    EXPECT_TRUE(d.m_menuButton().m_bSpeedSlow);
    EXPECT_EQ(fake::state().pitchSpeedSets.back(), (std::pair<WORD, DWORD>{200, 100}));
    EXPECT_EQ(fake::state().volume, 0x7FFFu);

    // Another voice starts at its medium levels; the menu keeps its marks.
    d.m_voiceButton().m_nVoice = 14;
    postReaderMessage(&d, WM_RESELECT_VOICE);
    pump();
    EXPECT_EQ(d.m_core.m_nVoiceId, 14);
    EXPECT_EQ(d.m_core.m_nPitch, d.m_core.m_nPitchBase);
    EXPECT_TRUE(d.m_menuButton().m_bPitchHigh);
    EXPECT_NE(File().find("IDVoice=14"), std::string::npos);
    EXPECT_NE(File().find("IDSpeaker=12"), std::string::npos);
}

TEST_F(Dialog, AStoredVoiceWithoutAnIdIsReportedOnceAndAnInstalledOneSpeaks) {
    fake::state().modes = {fake::mode(kLuiza, "Luiza")};
    Settings("[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice=16\nEnabled=1\n");
    CCliporaDlg& d = Open();
    // Row 0 is not offered: its empty speaker matches, its zero mode fails.
    EXPECT_TRUE(messages_.empty()); // not before the window is there
    d.show();
    pump();
    EXPECT_EQ(messages_,
              std::vector<QString>{QStringLiteral(
                  "Can't select :? (the engine could not load this voice). Reading with Luiza.")});
    EXPECT_FALSE(d.m_core.m_bNoVoice);
    EXPECT_EQ(d.m_core.m_nVoiceId, 13);
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kLuiza));
    EXPECT_NE(File().find("IDVoice=16"), std::string::npos); // the choice stays stored
}

// A start-up voice that cannot be had: one message naming it and why, when
// the window shows, then the installed voice speaks every copied text.
struct StartupVoiceCase {
    const char* name;
    bool installed; // Luiza offered, but the engine refuses her
    const char* message;
};

class StartupVoice : public Dialog, public ::testing::WithParamInterface<StartupVoiceCase> {};

TEST_P(StartupVoice, IsReportedOnceAndTheVoiceThatWorksSpeaks) {
    const StartupVoiceCase c = GetParam();
    fake::state().modes = {fake::mode(kZofia, "Zofia")};
    if (c.installed) {
        fake::state().modes.push_back(fake::mode(kLuiza, "Luiza"));
        fake::state().refusedModes = {platform::sapi::guid(kLuiza)};
    }
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    d.show();
    pump();
    EXPECT_EQ(messages_, std::vector<QString>{QString::fromUtf8(c.message)});
    EXPECT_FALSE(d.m_core.m_bNoVoice);
    EXPECT_EQ(d.m_nShownFlag, 259); // the flag of the voice that speaks
    for (const char* text : {"Conta 1", "Conta 2", "Conta 3"}) {
        Copy(QString::fromLatin1(text));
        fake::audioStop();
        pump();
    }
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(fake::state().texts.size(), 3u);
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kZofia));
    EXPECT_NE(File().find("IDVoice=13"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupVoice,
    ::testing::Values(
        StartupVoiceCase{"NotInstalled", false,
                         "Can't select :Luiza (this voice is not installed). Reading with Zofia."},
        StartupVoiceCase{"Refused", true,
                         "Can't select :Luiza (the engine could not load this voice). Reading "
                         "with Zofia."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialog, AVoiceTheEngineRefusesKeepsTheVoiceInForceSpeaking) {
    fake::state().refusedModes = {platform::sapi::guid(kZofia)};
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    d.SetSpeedSlow();
    const auto levels = fake::state().pitchSpeedSets.back();
    d.m_voiceButton().m_nVoice = 15;
    postReaderMessage(&d, WM_RESELECT_VOICE);
    pump();
    EXPECT_EQ(messages_, std::vector<QString>{QStringLiteral(
                             "Can't select :Zofia (the engine could not load this voice)")});
    EXPECT_EQ(fake::state().selected, platform::sapi::guid(kLuiza));
    EXPECT_EQ(fake::state().pitchSpeedSets.back(), levels);
    EXPECT_EQ(d.m_core.m_nVoiceId, 13);
    EXPECT_EQ(d.m_voiceButton().m_nVoice, 13);
    EXPECT_EQ(d.m_core.m_nVoiceRow, 11);
    EXPECT_EQ(d.m_nShownFlag, 255);
    EXPECT_NE(File().find("IDVoice=13"), std::string::npos);
    Copy(QStringLiteral("Conta 12"));
    ASSERT_EQ(fake::state().texts.size(), 1u);
    EXPECT_EQ(Spoken(0), "Conta 12");
}

TEST_F(Dialog, OptionsToggleAndAreWrittenAtOnce) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    d.OnMenuCode('-');
    EXPECT_TRUE(d.m_bMouthHidden);
    EXPECT_TRUE(d.m_menuButton().m_bMouth);
    EXPECT_EQ(d.height(), kCompactHeight);
    EXPECT_NE(File().find("Mouth=1"), std::string::npos);
    d.OnMenuCode(')');
    EXPECT_FALSE(d.m_bTopMost);
    EXPECT_NE(File().find("OnTopMost=0"), std::string::npos);
    d.OnMenuCode('*');
    EXPECT_FALSE(d.m_core.m_bAutoRead);
    EXPECT_NE(File().find("Automatic=0"), std::string::npos);
    d.OnMenuCode('$');
    EXPECT_NE(File().find("Pitch=2"), std::string::npos);
    d.OnMenuCode(',');
    EXPECT_EQ(abouts_, 1);
    d.OnMenuCode('z'); // unknown codes do nothing
}

TEST_F(Dialog, MenuCodesArriveThroughTheMenuButton) {
    Settings(kRestoreLuiza);
    CCliporaDlg& d = Open();
    d.m_menuButton().prepareMenu();
    d.m_menuButton().onCommand(ID_READ);
    pump();
    ASSERT_EQ(fake::state().texts.size(), 1u); // forced: the text already there
    EXPECT_EQ(Spoken(0), "already there");
    d.m_menuButton().onCommand(ID_STOP);
    pump();
    EXPECT_GE(fake::state().resets, 1);
    postReaderMessage(&d, WM_STOP_SPEAKING);
    pump();
    EXPECT_TRUE(d.m_core.speaking()); // until the engine reports the end
}

} // namespace
