// What the engine's timed runs share: the wall clock, the processor time
// of a process, a spawned command, the test voice's configuration and the
// client window that takes every block at once and wakes a waiting engine.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;
namespace wire = sonaro::wire;
using platform::ipc::Message;

inline double nowS() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double cpuOfSelfS() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// User and system time of a live process, from /proc.
inline double cpuOfProcessS(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(f)), {});
    const size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs a command to its end; its exit status, or -1.
inline int run(std::vector<std::string> args, rusage* usage) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage local{};
    if (wait4(pid, &status, 0, usage != nullptr ? usage : &local) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the synthetic voice in `dir` (unless BENCH_VOICE names a built
// voice folder) and writes the engine's configuration for it; the voice's
// folder, or empty when it could not be made.
inline fs::path configureVoice(const fs::path& dir, const char* makeTestVoice) {
    const char* chosen = std::getenv("BENCH_VOICE");
    const fs::path voice = chosen != nullptr ? fs::path(chosen) : dir;
    if (chosen == nullptr && run({makeTestVoice, dir.string(), "--prosody", "regr"}, nullptr) != 0)
        return {};
    std::ofstream(dir / "Orvane TTS Tools.ini")
        << "[KestraPath]\nError=null\n[Brazilian]\nCustomCmdLine=/c "
        << (voice / "canaux.dsc").string() << " /v " << (voice / "voix.dsc").string() << " /r "
        << (voice / "rsrc.dsc").string() << " /P brz /e null /m\n";
    return voice;
}

// The client window: accepts every block at once, wakes a waiting engine
// while a text is due, notes the first sample, the ends and the purges.
struct Window {
    std::mutex mu;
    std::condition_variable cv;
    bool due = false;
    bool wake = false;
    bool stop = false;
    uint64_t bytes = 0;
    double firstSampleS = -1;
    int ends = 0;
    int purges = 0;
    // Messages of each kind, to tell where the road's cost goes.
    uint64_t sampleBlocks = 0, records = 0, roomQueries = 0, others = 0;

    int64_t handle(const Message& m) {
        std::lock_guard lk(mu);
        if (m.message == wire::WM_COPYDATA_MSG)
            ++(static_cast<uint32_t>(m.lparam) == wire::COPYDATA_SAMPLES ? sampleBlocks : records);
        else if (m.message == wire::MSG_AUDIO_ROOM)
            ++roomQueries;
        else
            ++others;
        switch (m.message) {
        case wire::MSG_AUDIO_STATE:
            return wire::kClientAcceptsData;
        case wire::MSG_AUDIO_ROOM:
            return wire::room_reply(0xFFFFFF, wire::kClientAcceptsData);
        case wire::WM_COPYDATA_MSG:
            if (static_cast<uint32_t>(m.lparam) == wire::COPYDATA_SAMPLES) {
                if (firstSampleS < 0) {
                    firstSampleS = nowS();
                    cv.notify_all();
                }
                bytes += m.data.size();
            }
            return 1;
        case wire::MSG_AUDIO_END:
            ++ends;
            due = false;
            cv.notify_all();
            return 0;
        case wire::MSG_PURGED:
            ++purges;
            due = false;
            cv.notify_all();
            return 0;
        case wire::MSG_NEED_TEXT:
            if (due) {
                wake = true;
                cv.notify_all();
            }
            return 0;
        default:
            return 1;
        }
    }
};

// Posts REQ_WAKE whenever the window asks for it, until the window stops.
class Waker {
  public:
    Waker(platform::ipc::client::EngineClient& c, Window& w)
        : w_(w), thread_([&c, &w] {
              std::unique_lock lk(w.mu);
              while (!w.stop) {
                  w.cv.wait(lk, [&] { return w.wake || w.stop; });
                  if (w.stop) break;
                  w.wake = false;
                  lk.unlock();
                  c.channel().post(0, wire::MSG_REQUEST, wire::REQ_WAKE, 0);
                  lk.lock();
              }
          }) {}
    ~Waker() {
        {
            std::lock_guard lk(w_.mu);
            w_.stop = true;
            w_.cv.notify_all();
        }
        thread_.join();
    }

  private:
    Window& w_;
    std::thread thread_;
};

// The engine started on the voice configureVoice wrote, attached,
// connected and initialised for "Brazilian", with the Window above as its
// client window and a Waker; shut down when it goes.
class BenchEngine {
  public:
    BenchEngine(const std::string& engine, const fs::path& dir, bool paced, int waitMs) {
        platform::ipc::client::StartOptions o;
        o.engine_path = engine;
        o.env = {"SONARO_CONFIG_DIR=" + dir.string(),
                 std::string("SONARO_PACING=") + (paced ? "1" : "0")};
        auto started = platform::ipc::client::EngineClient::start(o);
        if (!started.ok()) return;
        client_ = std::move(started.value);
        client_->set_window_handler([this](const Message& m) { return window_.handle(m); });
        waker_ = std::make_unique<Waker>(*client_, window_);
        ok_ = client_->attach() == platform::ipc::Status::Ok && client_->connect(waitMs).ok();
        if (ok_) {
            auto init = client_->init("Brazilian", 0, waitMs);
            ok_ = init.ok() && init.value == wire::kInitDone;
        }
    }
    ~BenchEngine() {
        waker_.reset();
        if (client_) client_->shutdown(5000);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    bool ok() const { return ok_; }
    platform::ipc::client::EngineClient& client() { return *client_; }
    Window& window() { return window_; }

  private:
    Window window_;
    std::unique_ptr<platform::ipc::client::EngineClient> client_;
    std::unique_ptr<Waker> waker_;
    bool ok_ = false;
};

} // namespace bench
