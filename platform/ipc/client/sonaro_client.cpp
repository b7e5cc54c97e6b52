// sonaro_client: a small command-line client of the engine, for trying the
// engine by hand and from scripts. It starts the engine program, then runs
// its steps in order and prints one line per answer:
//
//   sonaro_client [--timeout MS] [--accept-audio] ENGINE STEP...
//   steps: attach | connect | init=SELECTOR[:FLAGS] | speak=TEXT |
//          req=CODE[:VALUE] | post=CODE[:VALUE] | wait=CODE | sleep=MS
//
// Lines: "status CODE RESULT" for every answer awaited, "window MSG WPARAM
// LPARAM BYTES" for every message to the client window, "exit CODE" at the
// end. With --accept-audio the window reports room and accepts samples
// (it plays nothing); without it, it accepts none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/client/engine_client.h"

using namespace platform::ipc;
using namespace platform::ipc::client;
namespace wire = sonaro::wire;

namespace {

int usage() {
    std::fprintf(stderr, "usage: sonaro_client [--timeout MS] [--accept-audio] ENGINE STEP...\n"
                         "steps: attach connect init=SEL[:FLAGS] speak=TEXT req=CODE[:VALUE]\n"
                         "       post=CODE[:VALUE] wait=CODE sleep=MS\n");
    return 64;
}

// "12:34" -> 12 and 34; "12" -> 12 and `def`.
bool two_numbers(const std::string& s, long& a, long& b, long def) {
    char* end = nullptr;
    a = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str()) return false;
    b = def;
    if (*end == ':') {
        const char* rest = end + 1;
        b = std::strtol(rest, &end, 10);
        if (end == rest) return false;
    }
    return *end == '\0';
}

std::mutex out_mu;

void print_status(long code, const Result<std::int32_t>& r) {
    std::lock_guard lk(out_mu);
    if (r.ok())
        std::printf("status %ld %d\n", code, r.value);
    else
        std::printf("status %ld none (%s)\n", code, status_name(r.status));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int timeout_ms = 10000;
    bool accept_audio = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeout_ms = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--accept-audio"))
            accept_audio = true;
        else
            return usage();
    }
    if (i >= argc) return usage();
    StartOptions o;
    o.engine_path = argv[i++];
    auto started = EngineClient::start(o);
    if (!started.ok()) {
        std::fprintf(stderr, "sonaro_client: cannot start %s: %s\n", o.engine_path.c_str(),
                     status_name(started.status));
        return 1;
    }
    EngineClient& c = *started.value;
    c.set_window_handler([&](const Message& m) -> std::int64_t {
        {
            std::lock_guard lk(out_mu);
            std::printf("window %u %lld %lld %zu\n", m.message, static_cast<long long>(m.wparam),
                        static_cast<long long>(m.lparam), m.data.size());
            std::fflush(stdout);
        }
        if (!accept_audio) return 0;
        if (m.message == wire::MSG_AUDIO_STATE) return wire::kClientAcceptsData;
        if (m.message == wire::MSG_AUDIO_ROOM)
            return wire::room_reply(65536, wire::kClientAcceptsData);
        return 1;
    });

    int failures = 0;
    for (; i < argc; ++i) {
        std::string step = argv[i];
        auto eq = step.find('=');
        std::string verb = step.substr(0, eq);
        std::string arg = eq == std::string::npos ? "" : step.substr(eq + 1);
        long a = 0, b = 0;
        if (verb == "attach") {
            failures += c.attach() != Status::Ok;
        } else if (verb == "connect") {
            print_status(wire::MSG_CONNECT, c.connect(timeout_ms));
        } else if (verb == "init") {
            // A trailing ":digits" gives the init flags.
            std::string sel = arg;
            unsigned long flags = 0;
            auto colon = arg.rfind(':');
            if (colon != std::string::npos && colon + 1 < arg.size() &&
                arg.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
                flags = std::strtoul(arg.c_str() + colon + 1, nullptr, 10);
                sel = arg.substr(0, colon);
            }
            print_status(wire::REQ_INIT,
                         c.init(sel, static_cast<std::uint32_t>(flags), timeout_ms));
        } else if (verb == "speak") {
            print_status(wire::REQ_SPEAK, c.speak(arg, timeout_ms));
        } else if (verb == "req" && two_numbers(arg, a, b, 0)) {
            print_status(a, c.request(static_cast<std::uint32_t>(a), static_cast<std::int32_t>(b),
                                      timeout_ms));
        } else if (verb == "post" && two_numbers(arg, a, b, 0)) {
            failures += c.post_request(static_cast<std::uint32_t>(a),
                                       static_cast<std::int32_t>(b)) != Status::Ok;
        } else if (verb == "wait" && two_numbers(arg, a, b, 0)) {
            print_status(a, c.wait_status(static_cast<std::int32_t>(a), timeout_ms));
        } else if (verb == "sleep" && two_numbers(arg, a, b, 0)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(a));
        } else {
            std::fprintf(stderr, "sonaro_client: bad step %s\n", step.c_str());
            return usage();
        }
    }
    auto code = c.shutdown(timeout_ms);
    std::printf("exit %d\n", code.ok() ? code.value : -1);
    return failures ? 1 : 0;
}
