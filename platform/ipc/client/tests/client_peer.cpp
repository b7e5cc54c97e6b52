// Engine stand-in for the client library's tests: a few rules that show
// whether the client's records and messages arrive as the engine reads
// them. It is no engine; argv[1] "stubborn" makes it ignore quit.
//   MSG_ATTACH    refused (1287, -1) when the id is not the socket's peer
//   MSG_CONNECT   maps the descriptor; (1285, 1) to the first thread,
//                 (1285, -1) to any other
//   REQ_INIT      (0, 2) for the selector "test-voice" in a valid block,
//                 else (0, 3); then pings the client window and posts
//                 (99, the ping's reply, or -1)
//   REQ_SPEAK     result: the text's length, -5 without text; sends the
//                 text to the window as a kind-1 block first
//   13            posts `value` sample bytes to the window as one kind-1
//                 block, as the engine's audio output does
//   other codes   result: value + 1000 x code, REQ_WAKE: the instance
//   room reports  (98, bytes taken), then (97, the room reply) to the thread
//   18            exits with wparam
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/mapping.h"
#include "platform/ipc/process.h"

using namespace platform::ipc;
namespace wire = sonaro::wire;

int main(int argc, char** argv) {
    bool stubborn = argc > 1 && std::string(argv[1]) == "stubborn";
    auto ch = adopt_inherited_channel();
    if (!ch.ok() || verify_starter(ch.value->fd()) != Status::Ok) return 5;
    Channel& c = *ch.value;
    auto peer = peer_credentials(c.fd());
    std::optional<SharedMapping> view;
    std::uint32_t thread = 0;

    Message m;
    while (c.receive(m, -1) == Status::Ok) {
        if (m.message == wire::MSG_QUIT && !stubborn) return static_cast<int>(m.wparam);
        if (m.message == wire::MSG_AUDIO_ROOM_REPORT) {
            c.post(thread, wire::MSG_STATUS, 98, m.wparam);
            c.post(thread, wire::MSG_STATUS, 97, m.lparam);
            continue;
        }
        if (m.message == wire::MSG_ATTACH && m.lparam != peer.value.pid)
            c.post(thread, wire::MSG_STATUS, wire::MSG_ATTACH, -1);
        if (m.message == wire::MSG_CONNECT) {
            auto asking = static_cast<std::uint32_t>(m.lparam);
            auto mapped = SharedMapping::map(std::move(m.fd));
            bool ok = mapped.ok() && (thread == 0 || thread == asking);
            if (ok) {
                thread = asking;
                view = std::move(mapped.value);
            }
            c.post(asking, wire::MSG_STATUS, wire::MSG_CONNECT, ok ? 1 : -1);
        }
        if ((m.message == wire::MSG_REQUEST || m.message == wire::MSG_REQUEST_REPLY) && view) {
            auto bytes = view->bytes();
            auto p = *wire::decode_kestra_param(bytes);
            auto code = static_cast<std::uint32_t>(m.wparam);
            std::int32_t result = p.value + 1000 * static_cast<std::int32_t>(code);
            if (code == wire::REQ_INIT) {
                auto blk = wire::param_block(bytes, p, 0);
                auto ib = wire::decode_engine_init_block(blk ? *blk : std::span<const std::byte>{});
                c.post(thread, wire::MSG_STATUS, 0,
                       ib.valid && ib.selector() == "test-voice" ? 2 : 3);
                auto ping = c.send(p.clientWindow, wire::MSG_PING, 0, 0, 1000);
                c.post(thread, wire::MSG_STATUS, 99, ping.ok() ? ping.value : -1);
                continue;
            }
            if (code == wire::REQ_SPEAK) {
                auto t = wire::speak_text(bytes, p);
                result = t.status == wire::TextStatus::Ok ? static_cast<std::int32_t>(t.text.size())
                                                          : -5;
                if (t.status == wire::TextStatus::Ok)
                    c.copy_data(p.clientWindow, wire::COPYDATA_SAMPLES, t.text, 5000);
            }
            if (code == 13)
                c.post_copy_data(p.clientWindow, wire::COPYDATA_SAMPLES,
                                 std::vector<std::byte>(static_cast<std::size_t>(p.value)));
            if (code == wire::REQ_WAKE) result = static_cast<std::int32_t>(p.instance);
            wire::write_param_result(bytes, result);
            if (m.message == wire::MSG_REQUEST_REPLY)
                c.post(thread, wire::MSG_STATUS, static_cast<std::int64_t>(code), result);
        }
    }
    return 3;
}
