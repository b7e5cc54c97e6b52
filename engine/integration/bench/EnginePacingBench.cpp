// Timed run of a paced engine while a long text plays: how often the
// engine process wakes (its threads' voluntary context switches) and how
// much processor time it takes per second of audio once it is paced (four
// seconds ahead of real time, sending as fast as the audio plays), and how
// soon a Stop's purge is reported. Each engine named on the command line
// runs in turn with the same text and voice, so a build of today's engine
// can be set beside this one in the same run.
//
//   engine_pacing_bench [SONARO...]      (no argument: this build's engine)
//
// The engine paces against a clock of its own (PacingChannel -1), so that
// other engines of the user do not share its clock. BENCH_VOICE as for
// engine_speak_bench.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace fs = std::filesystem;
using platform::ipc::Status;
using platform::ipc::client::EngineClient;
using namespace bench;

namespace {

constexpr int kRate = 16000; // the synthetic voice's
constexpr int kWait = 60000;
constexpr double kSettleS = 6; // from the first samples until the pacing holds
constexpr double kMeasureS = 10;

// Voluntary context switches of all threads of a live process.
long long wakeUps(pid_t pid) {
    long long n = 0;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& t : fs::directory_iterator(tasks, ec)) {
        std::ifstream f(t.path() / "status");
        for (std::string line; std::getline(f, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n += std::atoll(line.c_str() + 24);
    }
    return n;
}

// Processor time of all threads of a live process, in seconds, from the
// scheduler's nanosecond counts (the clock ticks of /proc/PID/stat are too
// coarse for a few milliseconds in ten seconds).
double cpuOfThreadsS(pid_t pid) {
    long long ns = 0;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& t : fs::directory_iterator(tasks, ec)) {
        std::ifstream f(t.path() / "schedstat");
        long long run = 0;
        if (f >> run) ns += run;
    }
    return static_cast<double>(ns) / 1e9;
}

struct PacedRun {
    double wakeUpsPerS = 0, cpuMsPerAudioS = 0, audioS = 0, wallS = 0, stopMs = -1;
};

bool waitFor(Window& w, double seconds, const std::function<bool()>& done) {
    std::unique_lock lk(w.mu);
    return w.cv.wait_for(lk, std::chrono::duration<double>(seconds), done);
}

bool runPaced(const std::string& engine, const fs::path& dir, const std::string& text,
              PacedRun& out) {
    BenchEngine e(engine, dir, true, kWait);
    if (!e.ok()) return false;
    EngineClient& c = e.client();
    Window& w = e.window();
    bool ok = true;
    if (ok) {
        {
            std::lock_guard lk(w.mu);
            w.due = true;
        }
        auto r = c.speak("\\alpha{cp1252}" + text, kWait);
        ok = r.ok() && r.value == 1 && waitFor(w, kWait / 1000.0, [&] { return w.bytes > 0; });
    }
    const pid_t pid = c.process().pid();
    if (ok) {
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleS));
        uint64_t bytes0 = 0, bytes1 = 0;
        {
            std::lock_guard lk(w.mu);
            bytes0 = w.bytes;
        }
        const double t0 = nowS(), cpu0 = cpuOfThreadsS(pid);
        const long long wake0 = wakeUps(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureS));
        const long long wake1 = wakeUps(pid);
        const double t1 = nowS(), cpu1 = cpuOfThreadsS(pid);
        {
            std::lock_guard lk(w.mu);
            bytes1 = w.bytes;
            ok = w.ends == 0; // still speaking: the whole window was paced
        }
        out.wallS = t1 - t0;
        out.audioS = static_cast<double>(bytes1 - bytes0) / (2.0 * kRate);
        out.wakeUpsPerS = static_cast<double>(wake1 - wake0) / out.wallS;
        out.cpuMsPerAudioS = out.audioS > 0 ? (cpu1 - cpu0) * 1000 / out.audioS : 0;
    }
    if (ok) {
        const int purges = w.purges;
        const double s0 = nowS();
        ok = c.request(wire::REQ_PURGE, 0, kWait).ok() &&
             waitFor(w, kWait / 1000.0, [&] { return w.purges > purges; });
        out.stopMs = (nowS() - s0) * 1000;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> engines;
    for (int i = 1; i < argc; ++i)
        engines.emplace_back(argv[i]);
    if (engines.empty()) engines.emplace_back(SONARO_PATH);
    const fs::path dir = fs::temp_directory_path() / ("sonaro_pacing_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (configureVoice(dir, MAKE_TEST_VOICE_PATH).empty()) {
        std::fprintf(stderr, "no voice\n");
        return 1;
    }
    std::ofstream(dir / "Orvane TTS SAPI Engine.ini") << "[WAVEOUT]\nPacing=1\nPacingChannel=-1\n";
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Conta em Lisboa, vinte e um euros e cinquenta centimos a Joaquim Sousa. ";
    int status = 0;
    for (const std::string& engine : engines) {
        PacedRun r;
        if (!runPaced(engine, dir, text, r)) {
            std::fprintf(stderr, "%s: paced run failed\n", engine.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: paced %.1f s (%.1f s of audio): %.1f wake-ups/s, %.3f ms cpu per audio "
                    "s, stop reported in %.1f ms\n",
                    engine.c_str(), r.wallS, r.audioS, r.wakeUpsPerS, r.cpuMsPerAudioS, r.stopMs);
    }
    fs::remove_all(dir);
    return status;
}
