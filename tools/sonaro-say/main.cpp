// sonaro-say: text to speech from a shell, through the engine process.
//     sonaro-say [-v VOICE] [-w FILE.wav | -w - | --stdout] [-f TEXTFILE] [--warm] [--times]
//                [TEXT...]
//     sonaro-say --list-voices
// The text comes from the arguments, else the file, else standard input, in
// UTF-8 (a file also in UTF-16 or UTF-32), and goes to the engine in the
// voice's code page. What the voice's page lacks is read in its letters or
// left out, and what the engine could not say or had to change is said on
// standard error, once per text; a text the voice cannot read at all is
// refused. The WAV goes to
// the file, written as the samples come, or streams to standard output (no
// -w, "-w -" or --stdout): the header first, then each block as the engine
// sends it, so a player on a pipe starts with the first sentence. The engine
// runs with real-time pacing off and the client takes every sample block at
// once, so the run is as fast as the engine.
//
// For the benchmark: --warm first speaks the text's first line and drops its
// audio, so the text meets an engine that has spoken already; --times says
// on standard error how long the engine took from its start to a finished
// init, and from the text to its first samples, and when (on the monotonic
// clock) those came, so a reader of the pipe can tell how late it got them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AudioSink.h"
#include "InstalledVoices.h"
#include "PageText.h"
#include "TextFile.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"
#include "platform/settings/profile.h"
#include "platform/settings/registry.h"

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
namespace charset = sonaro::charset;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;

namespace {

constexpr int kStepMs = 30000;

int Usage() {
    std::fprintf(stderr, "usage: sonaro-say [-v VOICE] [-w FILE.wav | -w - | --stdout] "
                         "[-f TEXTFILE] [--warm] [--times] [TEXT...]\n"
                         "       sonaro-say --list-voices\n");
    return 2;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "sonaro-say: %s\n", what.c_str());
    return 1;
}

// The engine beside this program.
fs::path EnginePath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("Sonaro") : self.parent_path() / "Sonaro";
}

// The voice's code page: its page, and the name the in-text code-page
// sequence gives it.
struct Page {
    PageOfVoice page;
    const char* word;
};
Page PageOf(const std::string& language) {
    const size_t dot = language.rfind('.');
    const std::string w = dot == std::string::npos ? "" : language.substr(dot + 1);
    if (w == "cp1251" || w == "CP1251") return {PageOfVoice::Windows1251, "cp1251"};
    if (w == "iso8859-2" || w == "ISO8859-2") return {PageOfVoice::Windows1250, "cp1250"};
    return {PageOfVoice::Windows1252, "cp1252"};
}

// The text in UTF-8: the arguments as they are, a file or standard input
// in its own encoding (UTF-8, UTF-16 or UTF-32). False with the reason in
// `error` for one that cannot be read, or is in no encoding it can tell.
bool ReadText(const std::vector<std::string>& words, const std::string& file, std::string* text,
              std::string* error) {
    std::stringstream ss;
    if (!words.empty()) {
        for (const std::string& w : words)
            ss << (&w == &words.front() ? "" : " ") << w;
    } else if (!file.empty()) {
        std::ifstream f(file, std::ios::binary);
        if (!f) {
            *error = "cannot read " + file;
            return false;
        }
        ss << f.rdbuf();
    } else {
        ss << std::cin.rdbuf();
    }
    const charset::DecodedText d = charset::decode_text(ss.str());
    if (!d.ok) {
        *error = (!words.empty() ? std::string("the text") : file.empty() ? "the standard input" : file) +
                 " is " + d.error;
        return false;
    }
    *text = d.utf8;
    return true;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct SpeakOptions {
    std::string warmup; // spoken first, its audio dropped (already encoded)
    bool times = false;
};

// The engine's reports of what it could not say of the text or had to
// change, each once, in the order they came.
class EngineReports {
  public:
    // Takes a report record; false for any other message.
    bool take(const platform::ipc::Message& m) {
        if (m.message != wire::WM_COPYDATA_MSG ||
            static_cast<uint32_t>(m.lparam) != wire::COPYDATA_TEXT_REPORT)
            return false;
        std::string line(reinterpret_cast<const char*>(m.data.data()), m.data.size());
        std::lock_guard lk(mu_);
        if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
        return true;
    }
    void print() {
        std::lock_guard lk(mu_);
        for (const std::string& l : lines_)
            std::fprintf(stderr, "sonaro-say: the engine %s\n", l.c_str());
    }

  private:
    std::mutex mu_;
    std::vector<std::string> lines_;
};

// Speaks `bytes` (already in the voice's code page) with the voice of
// `section` into the WAV file `wav`, or to standard output when it is empty.
// The client is shut down before the sink goes, so its reader thread never
// calls a sink that is gone.
int Speak(const std::string& section, uint32_t rate, const std::string& bytes,
          const std::string& wav, const SpeakOptions& how) {
    platform::ipc::client::StartOptions o;
    o.engine_path = EnginePath().string();
    o.env = {"SONARO_PACING=0"};
    SinkOptions so;
    so.rate = rate;
    // Nothing plays here, so the room is that much whenever a block has
    // been written: three seconds of audio, which the engine may have on
    // its way unasked. It fits in the channel's socket, so while a reader
    // of the pipe stalls the engine's sends never wait there (a send that
    // waits too long loses its block): it asks for room instead, and waits.
    so.bufferBytes = 6 * rate;
    so.wavPath = wav;
    if (wav.empty()) {
        // Each block goes to the pipe in one write as it comes, not cut at
        // the stream buffer's size.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        so.wavStream = stdout;
    }
    so.paced = false;
    so.keepEvents = false;
    EngineClient* client = nullptr;
    AudioSink sink(so, [&client] {
        if (client != nullptr) client->post_request(wire::REQ_WAKE);
    });
    std::optional<AudioSink> dropped; // the warm-up's; outlives the client like `sink`
    const std::string where = wav.empty() ? std::string("the standard output") : wav;
    if (!sink.open()) return Fail("cannot write " + where);
    const int64_t startMs = NowMs();
    int64_t initMs = -1, textMs = -1;
    auto started = EngineClient::start(o);
    if (!started.ok()) return Fail("cannot start the engine " + o.engine_path);
    EngineClient& c = *started.value;
    client = &c;
    EngineReports reports;
    auto toSink = [&sink, &reports](const platform::ipc::Message& m) -> int64_t {
        return reports.take(m) ? 1 : sink.handle(m);
    };
    c.set_window_handler(toSink);
    std::string error;
    if (c.attach() != Status::Ok || !c.connect(kStepMs).ok()) error = "the engine did not connect";
    if (error.empty()) {
        auto init = c.init(section, 0, kStepMs);
        if (!init.ok() || init.value != wire::kInitDone)
            error = "the engine could not start the voice " + section;
        initMs = NowMs() - startMs;
    }
    if (error.empty() && !how.warmup.empty()) {
        SinkOptions wo = so;
        wo.wavPath.clear();
        wo.wavStream = nullptr;
        wo.keepEvents = false;
        dropped.emplace(wo, [&client] {
            if (client != nullptr) client->post_request(wire::REQ_WAKE);
        });
        AudioSink& d = *dropped;
        c.set_window_handler([&d](const platform::ipc::Message& m) -> int64_t {
            // The first line's reports come again with the text.
            if (m.message == wire::WM_COPYDATA_MSG &&
                static_cast<uint32_t>(m.lparam) == wire::COPYDATA_TEXT_REPORT)
                return 1;
            return d.handle(m);
        });
        d.textSent();
        auto spoken = c.speak(how.warmup, kStepMs);
        if (!spoken.ok() || spoken.value != 1 || !d.waitForEnds(1, kStepMs * 10))
            error = "the engine did not speak the first line";
        c.set_window_handler(toSink);
    }
    if (error.empty()) {
        sink.textSent();
        textMs = NowMs();
        auto spoken = c.speak(bytes, kStepMs);
        if (!spoken.ok() || spoken.value != 1) error = "the engine refused the text";
    }
    if (error.empty()) {
        // Time enough even at real-time pace (speech runs about 15 characters
        // a second): 100 ms a character, and a floor.
        const size_t waitMs = kStepMs + std::min<size_t>(bytes.size(), 20000000) * 100;
        if (!sink.waitForEnds(1, static_cast<int>(waitMs)))
            error = "the engine did not finish speaking";
        c.post_request(wire::REQ_CLOSE);
        c.wait_status(1, kStepMs);
    }
    c.shutdown(kStepMs);
    client = nullptr;
    started.value.reset();
    if (!sink.close() && error.empty()) error = "cannot write " + where;
    reports.print();
    if (how.times && error.empty())
        std::fprintf(stderr,
                     "sonaro-say: init %lld ms, first samples %lld ms after the text, "
                     "at %lld ms of the monotonic clock\n",
                     static_cast<long long>(initMs),
                     static_cast<long long>(sink.firstSampleMs() < 0 ? -1
                                                                     : sink.firstSampleMs() - textMs),
                     static_cast<long long>(sink.firstSampleMs()));
    return error.empty() ? 0 : Fail(error);
}

} // namespace

int main(int argc, char** argv) {
    std::string voice, wav, file;
    std::vector<std::string> words;
    bool list = false, warm = false;
    SpeakOptions how;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list-voices") list = true;
        else if (a == "--warm") warm = true;
        else if (a == "--times") how.times = true;
        else if (a == "--stdout") wav = "-";
        else if ((a == "-v" || a == "-w" || a == "-f") && i + 1 < argc)
            (a == "-v" ? voice : a == "-w" ? wav : file) = argv[++i];
        else if (a == "--") {
            for (++i; i < argc; ++i)
                words.emplace_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-') return Usage();
        else words.push_back(a);
    }
    const fs::path config = platform::settings::engine_config_dir();
    if (list) {
        for (const InstalledVoice& v : ListInstalledVoices(config))
            std::printf("%s\t%s\t%s\n", v.section.c_str(), v.language.c_str(),
                        v.sex == 'F' ? "female" : "male");
        return 0;
    }
    if (voice.empty())
        voice = platform::settings::get_profile_string(config / "Orvane TTS Tools.ini", "Kestra",
                                                       "DefVoice", "");
    // Only the chosen voice's file is read: a cold start does not open every
    // installed voice's.
    std::optional<InstalledVoice> chosen;
    if (!voice.empty()) chosen = FindInstalledVoice(config, voice);
    if (!chosen) {
        const std::vector<InstalledVoice> voices = ListInstalledVoices(config);
        if (voices.empty()) return Fail("no voice installed in " + config.string());
        if (!voice.empty()) return Fail("no voice " + voice + " (see --list-voices)");
        chosen = voices.front();
    }

    std::string text, unreadable;
    if (!ReadText(words, file, &text, &unreadable)) return Fail(unreadable);
    const Page page = PageOf(chosen->language);
    auto inPage = [&page](const std::string& utf8, charset::FoldReport* report) {
        return std::string("\\alpha{") + page.word + "}" + InPage(utf8, page.page, report);
    };
    charset::FoldReport folded;
    const std::string bytes = inPage(text, &folded);
    const std::string changed = charset::describe(folded);
    if (folded.unreadable())
        return Fail("the voice " + chosen->section + " cannot read this text: " + changed);
    if (!changed.empty())
        std::fprintf(stderr, "sonaro-say: the voice %s %s\n", chosen->section.c_str(),
                     changed.c_str());
    if (warm) how.warmup = inPage(text.substr(0, text.find('\n')), nullptr);

    return Speak(chosen->section, chosen->rate, bytes, wav == "-" ? std::string() : wav, how);
}
