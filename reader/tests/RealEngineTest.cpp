// The dialog over the real engine library and audio library loaded from
// the program's folder, with the real Sonaro engine process and the test
// voices of engine/client/tts/tests/data (one channel ends in the front
// end, the other in the audio output; neither makes a sound yet): the
// stored voice is restored, a clipboard text is handed to the engine, a
// stop ends the speaking state through the engine's own report, and a
// text of the second voice ends by itself.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cstdlib>

#include "CliporaDialog.h"
#include "TestSupport.h"

using namespace clipora;
using testsupport::pump;

namespace {

TEST(RealEngine, RestoresTheVoiceSpeaksAndStops) {
    QTemporaryDir dir;
    const std::filesystem::path d = dir.path().toStdString();
    std::ofstream(d / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[LUIZA16CT]\nData=" << VOICE_DATA
        << "\n[DANIEL16CT]\nData=" << VOICE_DATA << "/wave\n";
    std::ofstream(d / "Audrel.ini") << "[Output]\nWaveFile=" << (d / "out.wav").string() << "\n";
    std::ofstream(d / "Clipora.ini")
        << "[Options]\nAutomatic=1\n[Flag]\nIDflag=255\nIDSpeaker=11\nIDVoice=13\nEnabled=1\n";
    ::setenv("SONARO_CONFIG_DIR", d.c_str(), 1);
    resetVoiceEntries();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    pump();

    std::vector<QString> messages;
    CCliporaDlg::Setup s;
    s.settings = ReaderSettings(d / "Clipora.ini");
    s.messageBox = [&](const QString& m) { messages.push_back(m); };
    {
        CCliporaDlg dlg(std::move(s));
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        // Only the two voices with data are installed; the others are grayed.
        EXPECT_EQ(dlg.m_engine.m_nModes, 2);
        for (int row = 0; row < kVoiceRows; ++row)
            EXPECT_EQ(dlg.m_voiceButton().m_bAvailable[row], row == 6 || row == 11) << row;
        ASSERT_FALSE(dlg.m_core.m_bNoVoice);
        ASSERT_NE(dlg.m_engine.m_pCurrentMode, nullptr);
        EXPECT_EQ(dlg.m_nShownFlag, 255);

        QGuiApplication::clipboard()->setText(QStringLiteral("Conta 12, Emissão em Lisboa"));
        pump();
        ASSERT_TRUE(dlg.m_core.speaking());
        dlg.StopSpeaking();
        ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.m_core.speaking(); }, 20000));
        EXPECT_FALSE(dlg.ui.speakButton->isDown());

        // Pause and resume are offered by the wrapper (the dialog has no
        // pause); the engine takes both.
        EXPECT_EQ(dlg.m_engine.PauseAudio(), platform::sapi::S_OK);
        EXPECT_EQ(dlg.m_engine.ResumeAudio(), platform::sapi::S_OK);

        // A voice whose channel ends in the audio output ends each text
        // by itself.
        dlg.m_voiceButton().m_nVoice = 5;
        postReaderMessage(&dlg, WM_RESELECT_VOICE);
        pump();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(dlg.m_nShownFlag, 264);
        testsupport::MessageCounter counter;
        dlg.installEventFilter(&counter);
        QGuiApplication::clipboard()->setText(QStringLiteral("Pay to the order of"));
        // The end may come before the next look: count the engine's reports.
        ASSERT_TRUE(
            testsupport::pumpUntil([&] { return counter.count(WM_AUDIO_STOP) == 1; }, 20000));
        EXPECT_FALSE(dlg.m_core.speaking());
        EXPECT_EQ(dlg.m_core.m_strLastText, QStringLiteral("Pay to the order of"));
        dlg.removeEventFilter(&counter);

        // Closing while speaking waits for the engine's end of audio.
        dlg.OnSpeakButton();
        ASSERT_TRUE(dlg.m_core.speaking());
        dlg.OnCancel();
        EXPECT_FALSE(dlg.m_bClosed);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return dlg.m_bClosed; }, 20000));
    }
    ::unsetenv("SONARO_CONFIG_DIR");
}

} // namespace
