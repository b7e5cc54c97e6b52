// Timed run of the engine with its client on a long Portuguese text, side
// by side with espeak-ng writing the same text to a WAV file: seconds of
// audio per second of processor time for both, and the engine's first
// samples after a speak (cold: the first text of the engine; warm: a text
// after another). Pacing is off, the client takes every block at once.
//
//   engine_speak_bench TEXT [WORDS] [ESPEAK]
//
// BENCH_WAVEOUT="Name=value" in the environment adds one line to the
// engine's WAVEOUT settings (to compare tunings). BENCH_VOICE=DIR speaks
// with a 16 kHz Brazilian voice folder the build made (build/release/voices/
// Luiza) instead of the synthetic voice.
//
// Run it on one core (taskset -c N); scripts/bench-engine does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace fs = std::filesystem;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;
using namespace bench;

namespace {

constexpr int kRate = 16000; // the synthetic voice's
constexpr int kWait = 120000;

// A "Vm...:" figure of a live process's status, in kB (peak resident set:
// VmHWM).
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// Bytes of the voice's sound data: its signal files.
long long soundDataBytes(const fs::path& dir) {
    long long n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".ana") n += static_cast<long long>(e.file_size());
    return n;
}

struct EngineRun {
    double audioS = 0, cpuEngineS = 0, cpuClientS = 0, coldMs = 0, warmMs = 0;
    long peakKb = -1, privateKb = -1;
    long long soundBytes = 0;
    uint64_t sampleBlocks = 0, records = 0, roomQueries = 0, others = 0;
};

bool speakAndWait(EngineClient& c, Window& w, const std::string& text, double* latencyMs) {
    {
        std::lock_guard lk(w.mu);
        w.due = true;
        w.firstSampleS = -1;
    }
    const int endsBefore = w.ends;
    const double t0 = nowS();
    auto r = c.speak("\\alpha{cp1252}" + text, kWait);
    if (!r.ok() || r.value != 1) return false;
    std::unique_lock lk(w.mu);
    if (!w.cv.wait_for(lk, std::chrono::milliseconds(kWait), [&] { return w.ends > endsBefore; }))
        return false;
    *latencyMs = (w.firstSampleS - t0) * 1000;
    return true;
}

bool runEngine(const std::string& text, const fs::path& dir, EngineRun& out) {
    const fs::path voice = configureVoice(dir, MAKE_TEST_VOICE_PATH);
    if (voice.empty()) return false;
    if (const char* tuning = std::getenv("BENCH_WAVEOUT"); tuning != nullptr)
        std::ofstream(dir / "Orvane TTS SAPI Engine.ini") << "[WAVEOUT]\n" << tuning << "\n";
    BenchEngine e(SONARO_PATH, dir, false, kWait);
    if (!e.ok()) return false;
    EngineClient& c = e.client();
    Window& w = e.window();
    bool ok = true;
    ok = ok && speakAndWait(c, w, "Conta 123.", &out.coldMs);
    const uint64_t before = w.bytes;
    const uint64_t blocksBefore = w.sampleBlocks, recordsBefore = w.records,
                   roomBefore = w.roomQueries, othersBefore = w.others;
    const double engineBefore = cpuOfProcessS(c.process().pid());
    const double clientBefore = cpuOfSelfS();
    ok = ok && speakAndWait(c, w, text, &out.warmMs);
    out.cpuEngineS = cpuOfProcessS(c.process().pid()) - engineBefore;
    out.peakKb = statusKb(c.process().pid(), "VmHWM");
    out.privateKb = statusKb(c.process().pid(), "RssAnon");
    out.soundBytes = soundDataBytes(voice);
    out.cpuClientS = cpuOfSelfS() - clientBefore;
    out.audioS = static_cast<double>(w.bytes - before) / (2.0 * kRate);
    {
        std::lock_guard lk(w.mu);
        out.sampleBlocks = w.sampleBlocks - blocksBefore;
        out.records = w.records - recordsBefore;
        out.roomQueries = w.roomQueries - roomBefore;
        out.others = w.others - othersBefore;
    }
    return ok;
}

// Seconds of audio in a 16-bit mono WAV file (its rate from the header).
double wavSeconds(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::string h(44, '\0');
    f.read(h.data(), 44);
    if (f.gcount() != 44) return 0;
    auto u32 = [&](int at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(h[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 3])) << 24;
    };
    const uint32_t rate = u32(24);
    const auto size = static_cast<double>(fs::file_size(p)) - 44;
    return rate != 0 ? size / (2.0 * rate) : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEXT [WORDS] [ESPEAK]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string source((std::istreambuf_iterator<char>(in)), {});
    const int wantWords = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::string espeak = argc > 3 ? argv[3] : "/usr/bin/espeak-ng";
    std::string text;
    int words = 0;
    while (words < wantWords && !source.empty()) {
        std::istringstream ws(source);
        for (std::string w; ws >> w && words < wantWords; ++words)
            text += (text.empty() ? "" : " ") + w;
    }
    const fs::path dir = fs::temp_directory_path() / ("sonaro_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    EngineRun e;
    if (!runEngine(text, dir, e)) {
        std::fprintf(stderr, "engine run failed\n");
        return 1;
    }
    const double engineCpu = e.cpuEngineS + e.cpuClientS;
    std::printf("text: %d words\n", words);
    std::printf("engine+client: %.1f s of audio, cpu %.3f s (engine %.3f, client %.3f), %.0f s "
                "audio per cpu s, first samples %.1f ms cold, %.1f ms warm\n",
                e.audioS, engineCpu, e.cpuEngineS, e.cpuClientS, e.audioS / engineCpu, e.coldMs,
                e.warmMs);
    std::printf("engine memory: peak resident %ld kB (code of shared libraries included), "
                "private %ld kB, of which the voice's sound data %lld kB\n",
                e.peakKb, e.privateKb, e.soundBytes / 1024);
    std::printf(
        "messages to the client: %llu sample blocks, %llu records, %llu room queries, "
        "%llu others\n",
        static_cast<unsigned long long>(e.sampleBlocks), static_cast<unsigned long long>(e.records),
        static_cast<unsigned long long>(e.roomQueries), static_cast<unsigned long long>(e.others));

    std::ofstream(dir / "text.txt") << text << "\n";
    rusage u{};
    if (run({espeak, "-v", "pt-br", "-w", (dir / "espeak.wav").string(), "-f",
             (dir / "text.txt").string()},
            &u) == 0) {
        const double cpu =
            u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        const double audio = wavSeconds(dir / "espeak.wav");
        std::printf("espeak-ng -w: %.1f s of audio, cpu %.3f s, %.0f s audio per cpu s\n", audio,
                    cpu, audio / cpu);
        std::printf("engine+client vs espeak-ng: %.2f times the audio per cpu second\n",
                    (e.audioS / engineCpu) / (audio / cpu));
    } else {
        std::printf("espeak-ng -w: not run (%s)\n", espeak.c_str());
    }
    fs::remove_all(dir);
    return 0;
}
