// What ./run sets up, end to end: the voices the build made are installed
// into a fresh XDG config folder by the same script ./run calls, the
// clipboard reader starts from the settings that script wrote (Luiza
// selected), and the cheque form's phrase, placed on the clipboard with the
// voice options on, comes out of the audio library as a WAV of speech.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliporaDialog.h"
#include "FraseSintetizador.h"
#include "TestSupport.h"
#include "VoiceTable.h"
#include "talvex/runtime/Configuracao.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

int RunScript(const std::string& script, const std::string& build) {
    std::string bash = "/bin/bash", s = script, b = build;
    char* argv[] = {bash.data(), s.data(), b.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, bash.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(RunVoices, ChequePhraseIsSpokenWithTheInstalledBrazilianVoice) {
    QTemporaryDir tmp;
    const fs::path config = tmp.path().toStdString();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::unsetenv("SONARO_CONFIG_DIR");
    ASSERT_EQ(RunScript(INSTALL_SCRIPT, BUILD_DIR), 0);
    const fs::path engine = config / "Sonaro";
    ASSERT_TRUE(fs::exists(engine / "voices" / "Luiza" / "voix.dsc"));
    ASSERT_TRUE(fs::exists(engine / "voices" / "Tiago" / "NOTICE"));
    ASSERT_TRUE(fs::exists(config / "Clipora.ini"));
    // A second install keeps one section per voice.
    ASSERT_EQ(RunScript(INSTALL_SCRIPT, BUILD_DIR), 0);
    const std::string ini = ReadAll(engine / "Orvane TTS Tools.ini");
    EXPECT_EQ(ini.find("[LUIZA16CT]"), ini.rfind("[LUIZA16CT]")) << ini;
    const fs::path wav = config / "out.wav";
    std::ofstream(engine / "Audrel.ini") << "[Output]\nWaveFile=" << wav.string() << "\n";

    clipora::resetVoiceEntries();
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    testsupport::pump();
    std::vector<QString> messages;
    clipora::CCliporaDlg::Setup s;
    s.settings = clipora::ReaderSettings(config / "Clipora.ini");
    s.messageBox = [&](const QString& m) { messages.push_back(m); };
    {
        clipora::CCliporaDlg dlg(std::move(s));
        ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
        ASSERT_FALSE(dlg.m_bNoVoice);

        talvex::Configuracao& cfg = talvex::ConfiguracaoPrograma();
        cfg.Sintetizador = 0xFF;
        cfg.DescreveCheque = 0xFF;
        talvex::entry::DescreveCampo(talvex::entry::FraseEmissao(QStringLiteral("Lisboa")));
        ASSERT_TRUE(testsupport::pumpUntil([&] { return dlg.m_bSpeaking; }, 20000));
        ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.m_bSpeaking; }, 60000));
        EXPECT_TRUE(messages.empty());
    }
    const std::string bytes = ReadAll(wav);
    ASSERT_GT(bytes.size(), 44u + 2 * 8000u) << "less than half a second of audio";
    int peak = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(
            peak, std::abs(static_cast<int>(static_cast<int16_t>(
                      static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8))));
    EXPECT_GT(peak, 1000);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Clipora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
