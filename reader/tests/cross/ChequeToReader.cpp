// Across programs, as a user meets them: the running Clipora program (its
// own process, with the synthetic Brazilian voice and the audio library's
// WAV output) beside the cheque form of this process with the voice
// options on. Needs a display whose clipboard both programs share: run by
// run-under-xvfb.sh on a private Xvfb server. The scenarios:
//
//   amount      leaving the amount field puts "Vinte e um euros e cinquenta
//               centimos" on the clipboard; the reader must speak it.
//   tabbing     the user tabs through amount and place faster than the
//               amount's phrase is spoken: the place's phrase, the field
//               left last, must be heard whole at the end of the WAV.
//   unreadable  a Russian text with the Latin-script voice: the reader
//               says so (its notice) and opens no box.
//   two         two readers started together: one keeps running.
//
// Usage: clipora-cheque-to-reader CLIPORA MAKE_TEST_VOICE [SCENARIO]; exit
// status 0 when the scenario holds, 1 with the reason on stderr otherwise.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AmbienteDados.h"
#include "SpeechOutput.h"
#include "Talvex64.h"
#include "talvex/runtime/Configuracao.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWait = 60000;
const QString kPhrase = QStringLiteral("Vinte e um euros e cinquenta centimos");
const QString kPlacePhrase = QStringLiteral("Emissão em Lisboa");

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

// The 16-bit samples of the audio library's WAV file.
std::vector<std::int16_t> WavSamples(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> out;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(b[i]) |
                                                static_cast<unsigned char>(b[i + 1]) << 8));
    return out;
}

// The samples from the first to the last louder than a whisper.
std::vector<std::int16_t> Trimmed(std::vector<std::int16_t> v) {
    const auto loud = [](std::int16_t x) { return x > 200 || x < -200; };
    const auto first = std::find_if(v.begin(), v.end(), loud);
    const auto last = std::find_if(v.rbegin(), v.rend(), loud).base();
    return first < last ? std::vector<std::int16_t>(first, last) : std::vector<std::int16_t>{};
}

// Once the reader has ended its text: the WAV has not grown for a while.
std::size_t SettledSamples(const fs::path& wav) {
    std::size_t size = WavSamples(wav).size();
    QElapsedTimer still;
    still.start();
    QElapsedTimer all;
    all.start();
    while (still.elapsed() < 1500 && all.elapsed() < kWait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
        const std::size_t now = WavSamples(wav).size();
        if (now != size) {
            size = now;
            still.restart();
        }
    }
    return size;
}

void Put(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QCoreApplication::processEvents();
}

// A private world for the readers: the voice, the engine's and the
// reader's settings, and the folders of the lock and the socket.
struct World {
    QTemporaryDir dir;
    fs::path d = dir.path().toStdString();
    fs::path wav = d / "out.wav";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    bool make(const char* makeTestVoice) {
        const fs::path voice = d / "voice";
        if (QProcess::execute(QString::fromLocal8Bit(makeTestVoice),
                              {QString::fromStdString(voice.string())}) != 0)
            return false;
        std::ofstream(d / "Orvane TTS Tools.ini")
            << "[KestraPath]\nError=null\n[LUIZA16CT]\nCustomCmdLine=/c "
            << (voice / "canaux.dsc").string() << " /v " << (voice / "voix.dsc").string() << " /r "
            << (voice / "rsrc.dsc").string() << " /P brz /e null /m\n";
        // At playback speed: the file holds what a listener heard.
        std::ofstream(d / "Audrel.ini")
            << "[Output]\nWaveFile=" << wav.string() << "\nPlaybackSpeed=1\n";
        std::ofstream(d / "Clipora.ini") << "[Options]\nAutomatic=1\n[Flag]\nIDflag=255\n"
                                            "IDSpeaker=11\nIDVoice=13\nEnabled=1\n";
        const QString folder = QString::fromStdString(d.string());
        env.insert(QStringLiteral("SONARO_CONFIG_DIR"), folder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        env.insert(QStringLiteral("TMPDIR"), folder);
        return true;
    }
    void start(QProcess& reader, const char* clipora, bool keepStderr = false) {
        reader.setProcessEnvironment(env);
        reader.setProcessChannelMode(keepStderr ? QProcess::SeparateChannels
                                                : QProcess::ForwardedChannels);
        if (keepStderr) reader.setStandardOutputFile(QProcess::nullDevice());
        reader.start(QString::fromLocal8Bit(clipora), {});
    }
    // The reader has joined the clipboard and selected its voice once the
    // audio library has begun the WAV file.
    bool ready() const {
        return waitFor([&] { return fs::exists(wav); }, kWait);
    }
};

// The cheque form with the voice options on, shown.
struct Form {
    teste::AmbienteDados a;
    std::unique_ptr<talvex::entry::Talvex64> form;
    bool open() {
        a.conta(QStringLiteral("CGD"));
        a.refresca();
        talvex::Configuracao& cfg = talvex::ConfiguracaoPrograma();
        cfg.LocalEmissao = QStringLiteral("Lisboa").leftJustified(20);
        cfg.Sintetizador = 1;
        cfg.DescreveCheque = 1;
        form = std::make_unique<talvex::entry::Talvex64>();
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowExposed(form.get());
    }
    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
};

int Amount(World& w, QProcess& reader) {
    Form f;
    if (!f.open()) return fail("the cheque form did not show");
    f.focus(f.form->quantia());
    QTest::keyClicks(f.form->quantia(), QStringLiteral("21.5"));
    f.focus(f.form->emissao());
    if (QGuiApplication::clipboard()->text() != kPhrase)
        return fail("the cheque form put another text on the clipboard");
    // The clipboard is served from this process while the reader reads.
    if (!waitFor([&] { return SpeechSamples(w.wav) > 8000; }, kWait))
        return fail("the reader did not speak the phrase");
    std::printf("cheque to reader: spoken, %d loud samples\n", SpeechSamples(w.wav));
    (void)reader;
    return 0;
}

int Tabbing(World& w, QProcess&) {
    Form f;
    if (!f.open()) return fail("the cheque form did not show");
    f.focus(f.form->quantia());
    QTest::keyClicks(f.form->quantia(), QStringLiteral("21.5"));
    f.focus(f.form->emissao()); // the amount's phrase, some seconds long
    if (!waitFor([&] { return SpeechSamples(w.wav) > 1600; }, kWait))
        return fail("the reader did not begin the amount's phrase");
    f.focus(f.form->ordem()); // the place's phrase, while the amount is spoken
    const QString place = QGuiApplication::clipboard()->text();
    if (!place.startsWith(kPlacePhrase))
        return fail("the cheque form put another text for the place");
    const std::size_t ended = SettledSamples(w.wav);
    const std::vector<std::int16_t> run = WavSamples(w.wav);
    // The place's phrase alone, after another text, as reference.
    Put(QStringLiteral("Conta CGD"));
    const std::size_t other = SettledSamples(w.wav);
    Put(place);
    const std::size_t alone = SettledSamples(w.wav);
    const std::vector<std::int16_t> all = WavSamples(w.wav);
    if (!(ended < other && other < alone)) return fail("the reference texts were not spoken");
    const std::vector<std::int16_t> reference =
        Trimmed({all.begin() + static_cast<long>(other), all.begin() + static_cast<long>(alone)});
    const std::vector<std::int16_t> heard =
        Trimmed({run.begin(), run.begin() + static_cast<long>(ended)});
    const int amountAlone = 3 * 16000; // the amount's phrase is longer than this
    if (heard.size() >= static_cast<std::size_t>(amountAlone) + reference.size())
        return fail("the amount's phrase was spoken whole: the place's replaced nothing");
    if (reference.empty() || heard.size() < reference.size() ||
        !std::equal(reference.begin(), reference.end(),
                    heard.end() - static_cast<long>(reference.size())))
        return fail("the speech does not end with the place's phrase whole");
    std::printf("tabbing: %zu samples heard, the place's phrase (%zu) whole at their end\n",
                heard.size(), reference.size());
    return 0;
}

int Unreadable(World& w, QProcess& reader) {
    const int before = SpeechSamples(w.wav);
    Put(QString::fromUtf8("Привет, как дела?"));
    QByteArray err;
    const bool told = waitFor(
        [&] {
            err += reader.readAllStandardError();
            return err.contains("Luiza cannot read this text");
        },
        kWait);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    err += reader.readAllStandardError();
    std::fwrite(err.constData(), 1, static_cast<std::size_t>(err.size()), stderr);
    if (!told) return fail("the reader did not say that the voice cannot read the text");
    if (err.contains("Clipora: box:")) return fail("the reader opened a box");
    if (SpeechSamples(w.wav) != before) return fail("the reader spoke the text it cannot read");
    if (reader.state() != QProcess::Running) return fail("the reader ended");
    std::printf("unreadable: the notice was given, no box\n");
    return 0;
}

int TwoReaders(World& w, const char* clipora) {
    QProcess second;
    QProcess first;
    w.start(first, clipora);
    w.start(second, clipora); // at once: both start together
    if (!first.waitForStarted(10000) || !second.waitForStarted(10000))
        return fail("the readers did not start");
    const bool ready = w.ready();
    // Long enough for a second copy to have joined the clipboard.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    const int running =
        (first.state() == QProcess::Running) + (second.state() == QProcess::Running);
    endReader(first);
    endReader(second);
    if (!ready) return fail("no reader selected its voice");
    if (running != 1) {
        std::fprintf(stderr, "two readers: %d still running\n", running);
        return 1;
    }
    std::printf("two readers: one runs\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3 || argc > 4)
        return fail("usage: clipora-cheque-to-reader CLIPORA MAKE_TEST_VOICE [SCENARIO]");
    const std::string scenario = argc == 4 ? argv[3] : "amount";
    World w;
    if (!w.make(argv[2])) return fail("make-test-voice failed");
    if (scenario == "two") return TwoReaders(w, argv[1]);
    QProcess reader;
    w.start(reader, argv[1], scenario == "unreadable");
    if (!reader.waitForStarted(10000)) return fail("Clipora did not start");
    if (!w.ready()) {
        endReader(reader);
        return fail("Clipora selected no voice");
    }
    int status = 1;
    if (scenario == "amount")
        status = Amount(w, reader);
    else if (scenario == "tabbing")
        status = Tabbing(w, reader);
    else if (scenario == "unreadable")
        status = Unreadable(w, reader);
    else
        status = fail("unknown scenario");
    endReader(reader);
    return status;
}
