// Peer process for the ipc tests: started by spawn_with_channel, it takes
// the inherited channel and behaves as argv[1] says:
//   echo             reports verify_attach and verify_starter, answers sends with
//                    wparam + lparam + the block's byte sum, maps a passed
//                    descriptor, echoes message 100, exits on 18 with wparam
//   silent           takes messages and never answers
//   exit N           exits with N at once
//   hold-mutex NAME  locks the named mutex, posts 300, then waits for 18
//   die-holding NAME locks the named mutex, posts 300 and exits holding it
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/ipc/mapping.h"
#include "platform/ipc/process.h"
#include "platform/ipc/sync.h"

using namespace platform::ipc;

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    std::string mode = argv[1];
    if (mode == "exit") return argc > 2 ? std::atoi(argv[2]) : 0;
    auto ch = adopt_inherited_channel();
    if (!ch.ok()) return 65;
    Channel& c = *ch.value;

    if (mode == "hold-mutex" || mode == "die-holding") {
        auto m = NamedMutex::open(argv[2]);
        if (!m.ok() || m.value->lock(1000) != Status::Ok) return 66;
        c.post(0, 300, 0, 0);
        if (mode == "die-holding") _exit(0);
        Message msg;
        while (c.receive(msg, -1) == Status::Ok)
            if (msg.message == 18) break;
        m.value->unlock();
        return 0;
    }

    if (mode == "echo")
        c.post(0, 200, static_cast<int>(verify_attach(c.fd(), ::getppid())),
               static_cast<int>(verify_starter(c.fd())));
    Message m;
    while (c.receive(m, -1) == Status::Ok) {
        if (mode == "silent") continue;
        if (m.message == 18) return static_cast<int>(m.wparam);
        if (m.message == 100) c.post(m.target, 100, m.wparam, m.lparam);
        if (m.message == 101) {
            auto map = SharedMapping::map(std::move(m.fd));
            if (!map.ok()) {
                c.post(0, 101, static_cast<int>(map.status), 0);
                continue;
            }
            auto v = map.value.read_u32(static_cast<std::uint64_t>(m.lparam));
            c.post(0, 101, static_cast<int>(v.status), v.value);
            map.value.write_u32(0, 0x5A5A5A5A);
            c.post(0, 102, static_cast<int>(map.value.read_u32(map.value.size() - 3).status),
                   static_cast<std::int64_t>(map.value.size()));
        }
        if (m.wants_reply()) {
            std::int64_t sum = 0;
            for (auto b : m.data)
                sum += std::to_integer<int>(b);
            c.reply(m, m.wparam + m.lparam + sum);
        }
    }
    return 3; // hang-up
}
