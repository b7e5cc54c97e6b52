// Across programs, as a user meets them: the running Clipora program (its
// own process, with the synthetic Brazilian voice and the audio library's
// WAV output) and the cheque form of this process with the voice options
// on. Leaving the amount field puts "Vinte e um euros e cinquenta centimos"
// on the clipboard; the reader must speak it, so the WAV file must come to
// hold speech. Needs a display whose clipboard both programs share: run by
// run-under-xvfb.sh on a private Xvfb server.
//
// Usage: clipora-cheque-to-reader CLIPORA MAKE_TEST_VOICE; exit status 0
// when the phrase was spoken, 1 with the reason on stderr otherwise.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AmbienteDados.h"
#include "SpeechOutput.h"
#include "Talvex64.h"
#include "talvex/runtime/Configuracao.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWait = 60000;
const QString kPhrase = QStringLiteral("Vinte e um euros e cinquenta centimos");

int fail(const char* why) {
    std::fprintf(stderr, "cheque to reader: %s\n", why);
    return 1;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

using speechoutput::SpeechSamples;

// Ends the reader and the engine it started (its children first).
void endReader(QProcess& reader) {
    for (int child : speechoutput::Children(static_cast<pid_t>(reader.processId())))
        ::kill(child, SIGKILL);
    reader.kill();
    reader.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return fail("usage: clipora-cheque-to-reader CLIPORA MAKE_TEST_VOICE");
    QTemporaryDir dir;
    const fs::path d = dir.path().toStdString();
    const fs::path voice = d / "voice";
    if (QProcess::execute(QString::fromLocal8Bit(argv[2]),
                          {QString::fromStdString(voice.string())}) != 0)
        return fail("make-test-voice failed");
    std::ofstream(d / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[LUIZA16CT]\nCustomCmdLine=/c "
        << (voice / "canaux.dsc").string() << " /v " << (voice / "voix.dsc").string() << " /r "
        << (voice / "rsrc.dsc").string() << " /P brz /e null /m\n";
    const fs::path wav = d / "out.wav";
    std::ofstream(d / "Audrel.ini") << "[Output]\nWaveFile=" << wav.string() << "\n";
    std::ofstream(d / "Clipora.ini") << "[Options]\nAutomatic=1\n[Flag]\nIDflag=255\n"
                                        "IDSpeaker=11\nIDVoice=13\nEnabled=1\n";

    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SONARO_CONFIG_DIR"), QString::fromStdString(d.string()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(d.string()));
    reader.setProcessEnvironment(env);
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    reader.start(QString::fromLocal8Bit(argv[1]), {});
    if (!reader.waitForStarted(10000)) return fail("Clipora did not start");
    // The reader has joined the clipboard and selected its voice once the
    // audio library has begun the WAV file.
    if (!waitFor([&] { return fs::exists(wav); }, kWait)) {
        endReader(reader);
        return fail("Clipora selected no voice");
    }

    int status = 0;
    {
        teste::AmbienteDados a;
        a.conta(QStringLiteral("CGD"));
        a.refresca();
        talvex::Configuracao& cfg = talvex::ConfiguracaoPrograma();
        cfg.LocalEmissao = QStringLiteral("Lisboa").leftJustified(20);
        cfg.Sintetizador = 1;
        cfg.DescreveCheque = 1;
        talvex::entry::Talvex64 form;
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowExposed(&form)) status = fail("the cheque form did not show");
        form.quantia()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(form.quantia(), QStringLiteral("21.5"));
        form.emissao()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (status == 0 && QGuiApplication::clipboard()->text() != kPhrase)
            status = fail("the cheque form put another text on the clipboard");
        // The clipboard is served from this process while the reader reads.
        if (status == 0 && !waitFor([&] { return SpeechSamples(wav) > 8000; }, kWait))
            status = fail("the reader did not speak the phrase");
    }
    endReader(reader);
    if (status == 0) std::printf("cheque to reader: spoken, %d loud samples\n", SpeechSamples(wav));
    return status;
}
