// A client that starts the engine, attaches and connects, prints the
// engine's process id and then waits to be killed: the watchdog test kills
// it and watches the engine end. argv: ENGINE [NAME=value ...] for the
// engine's environment.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/ipc/client/engine_client.h"

using namespace platform::ipc;

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    client::StartOptions o;
    o.engine_path = argv[1];
    for (int i = 2; i < argc; ++i)
        o.env.emplace_back(argv[i]);
    auto c = client::EngineClient::start(o);
    if (!c.ok()) return 3;
    if (c.value->attach() != Status::Ok) return 4;
    auto r = c.value->connect(5000);
    if (!r.ok() || r.value != 1) return 5;
    std::printf("%d\n", static_cast<int>(c.value->process().pid()));
    std::fflush(stdout);
    for (;;)
        ::pause();
}
