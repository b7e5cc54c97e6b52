// The reader as its main runs it, over the real engine library, audio
// library and engine process with the synthetic Brazilian voice of
// make-test-voice, the audio going to a WAV file: an engine killed while
// it speaks is replaced by the next text, a voice without data is grayed
// and choosing it keeps the voice in force speaking, and a text of 2 MiB is
// spoken (its first seconds) and stopped, with a text right after the stop
// spoken too.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ReaderProgram.h"
#include "SpeechOutput.h"
#include "TestSupport.h"

using namespace clipora;
namespace fs = std::filesystem;
using testsupport::pumpUntil;

namespace {

constexpr int kWait = 30000;

using speechoutput::SpeechSamples;

// The engine processes this program started.
std::vector<int> EngineChildren() {
    return speechoutput::Children(::getpid());
}

class RealProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        voice_ = fs::path(dir_.path().toStdString()) / "voice";
        fs::remove_all(voice_);
        ASSERT_EQ(QProcess::execute(QString::fromUtf8(MAKE_TEST_VOICE_PATH),
                                    {QString::fromStdString(voice_.string())}),
                  0);
        const fs::path d = dir_.path().toStdString();
        std::ofstream(d / "Orvane TTS Tools.ini")
            << "[KestraPath]\nError=null\n[LUIZA16CT]\nCustomCmdLine=/c "
            << (voice_ / "canaux.dsc").string() << " /v " << (voice_ / "voix.dsc").string()
            << " /r " << (voice_ / "rsrc.dsc").string() << " /P brz /e " << (d / "err.txt").string()
            << " /m\n";
        wav_ = d / "out.wav";
        std::ofstream(d / "Audrel.ini") << "[Output]\nWaveFile=" << wav_.string() << "\n";
        std::ofstream(d / "Clipora.ini") << "[Options]\nAutomatic=1\n[Flag]\nIDflag=255\n"
                                            "IDSpeaker=11\nIDVoice=13\nEnabled=1\n";
        ::setenv("SONARO_CONFIG_DIR", d.c_str(), 1);
        resetVoiceEntries();
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        testsupport::pump();
    }
    void TearDown() override {
        if (HasFailure())
            std::fprintf(
                stderr, "%s\n",
                testsupport::readFile(fs::path(dir_.path().toStdString()) / "err.txt").c_str());
        ::unsetenv("SONARO_CONFIG_DIR");
        QGuiApplication::setQuitOnLastWindowClosed(true);
        fs::remove_all(voice_);
    }
    // Runs the program; `script` runs inside its loop, then "Exit".
    int Run(const std::function<void(CCliporaDlg&)>& script) {
        CCliporaDlg::Setup s;
        s.settings = ReaderSettings(fs::path(dir_.path().toStdString()) / "Clipora.ini");
        s.messageBox = [this](const QString& m) { messages_.push_back(m); };
        SingleInstance instance(QStringLiteral("clipora-real-program-%1").arg(::getpid()));
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        return runReader(*app, instance, std::move(s), [&](CCliporaDlg& d) {
            script(d);
            ranToEnd_ = !d.m_bClosed;
            d.OnTrayCommand(ID_TRAY_EXIT);
            if (!pumpUntil([&] { return d.m_bClosed; }, kWait)) app->exit(99);
        });
    }
    static void Copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    QTemporaryDir dir_;
    fs::path voice_, wav_;
    std::vector<QString> messages_;
    bool ranToEnd_ = false;
};

QString Repeated(const QString& phrase, int bytes) {
    const auto each = static_cast<int>(phrase.toUtf8().size());
    return phrase.repeated((bytes + each - 1) / each);
}

TEST_F(RealProgram, AnEngineKilledWhileSpeakingIsReplacedByTheNextText) {
    EXPECT_EQ(Run([&](CCliporaDlg& d) {
                  ASSERT_FALSE(d.m_core.m_bNoVoice);
                  Copy(Repeated(QStringLiteral("Conta em Lisboa. "), 2000));
                  ASSERT_TRUE(pumpUntil([&] { return SpeechSamples(wav_) > 1600; }, kWait));
                  ASSERT_TRUE(d.m_core.speaking());
                  const auto engines = EngineChildren();
                  ASSERT_EQ(engines.size(), 1u);
                  ASSERT_EQ(::kill(engines[0], SIGKILL), 0);
                  ASSERT_TRUE(pumpUntil([&] { return !d.m_core.speaking(); }, kWait));
                  // Reaped: neither it nor a zombie remains.
                  EXPECT_TRUE(pumpUntil([&] { return EngineChildren().empty(); }, 5000));
                  const int before = SpeechSamples(wav_);
                  Copy(QStringLiteral("Emissão em Lisboa."));
                  ASSERT_TRUE(pumpUntil([&] { return d.m_core.speaking(); }, kWait));
                  ASSERT_TRUE(pumpUntil([&] { return !d.m_core.speaking(); }, kWait));
                  EXPECT_GT(SpeechSamples(wav_), before + 1600);
                  EXPECT_EQ(EngineChildren().size(), 1u);
              }),
              0);
    EXPECT_TRUE(ranToEnd_);
    EXPECT_TRUE(messages_.empty()) << messages_.front().toStdString();
}

TEST_F(RealProgram, AVoiceWithoutDataIsGrayedAndChoosingItKeepsTheVoiceSpeaking) {
    EXPECT_EQ(Run([&](CCliporaDlg& d) {
                  EXPECT_TRUE(d.m_voiceButton().m_bAvailable[11]);  // Luiza
                  EXPECT_FALSE(d.m_voiceButton().m_bAvailable[13]); // Pavel: no data
                  d.m_voiceButton().m_nVoice = 17;
                  postReaderMessage(&d, WM_RESELECT_VOICE);
                  testsupport::pump(100);
                  EXPECT_EQ(d.m_voiceButton().m_nVoice, 13);
                  EXPECT_EQ(d.m_nShownFlag, 255);
                  Copy(QStringLiteral("Conta em Lisboa."));
                  ASSERT_TRUE(pumpUntil([&] { return d.m_core.speaking(); }, kWait));
                  ASSERT_TRUE(pumpUntil([&] { return !d.m_core.speaking(); }, kWait));
                  EXPECT_GT(SpeechSamples(wav_), 1600);
              }),
              0);
    EXPECT_TRUE(ranToEnd_);
    EXPECT_EQ(messages_, std::vector<QString>{
                             QStringLiteral("Can't select :Pavel (this voice is not installed)")});
}

TEST_F(RealProgram, ATextOfTwoMebibytesIsSpokenAndStoppedAndTheNextTextFollows) {
    EXPECT_EQ(Run([&](CCliporaDlg& d) {
                  Copy(Repeated(QStringLiteral("Conta em Lisboa. "), 2 << 20));
                  ASSERT_TRUE(pumpUntil([&] { return d.m_core.speaking(); }, kWait));
                  // Its first seconds: well over a second of speech.
                  ASSERT_TRUE(pumpUntil([&] { return SpeechSamples(wav_) > 16000; }, kWait));
                  d.StopSpeaking();
                  ASSERT_TRUE(pumpUntil([&] { return !d.m_core.speaking(); }, 2000));
                  const int stopped = SpeechSamples(wav_);
                  // A text given at once after the stop is spoken, not dropped.
                  Copy(QStringLiteral("Emissão em Lisboa."));
                  // It may wait for the engine's purge report first: how long
                  // that takes depends on the machine's load, not on the reader.
                  EXPECT_TRUE(pumpUntil(
                      [&] { return d.m_core.speaking() || SpeechSamples(wav_) > stopped + 1600; },
                      kWait));
                  ASSERT_TRUE(pumpUntil([&] { return !d.m_core.speaking(); }, kWait));
                  EXPECT_GT(SpeechSamples(wav_), stopped + 1600);
              }),
              0);
    EXPECT_TRUE(ranToEnd_);
}

} // namespace
