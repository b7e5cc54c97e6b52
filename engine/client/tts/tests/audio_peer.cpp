// Engine stand-in for the engine library's audio protocol test: it is no
// engine, it plays the engine's side of one text's audio so the library's
// window handling can be checked.
//   MSG_CONNECT  maps the descriptor, (1285, 1)
//   REQ_INIT     (0, 2)
//   REQ_SPEAK    (2, 1); then asks the window's state and room, and only
//                when both say "accepts data" sends a phoneme position
//                record of "a " and 640 bytes of samples; a text that
//                does not start with "hold" then ends (MSG_AUDIO_END);
//                a text holding "run ends" instead reports the end of
//                the run (1, 1) and stays alive, as an engine whose run
//                has ended does
//   REQ_PURGE    (12, 1); then a late block of 320 sample bytes, then
//                MSG_PURGED
//   other codes  result: the record's value
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/mapping.h"
#include "platform/ipc/process.h"

using namespace platform::ipc;
namespace wire = sonaro::wire;

int main() {
    auto ch = adopt_inherited_channel();
    if (!ch.ok() || verify_starter(ch.value->fd()) != Status::Ok) return 5;
    Channel& c = *ch.value;
    std::optional<SharedMapping> view;
    std::uint32_t thread = 0;
    std::uint32_t window = 0;

    Message m;
    while (c.receive(m, -1) == Status::Ok) {
        if (m.message == wire::MSG_QUIT) return 0;
        if (m.message == wire::MSG_CONNECT) {
            thread = static_cast<std::uint32_t>(m.lparam);
            auto mapped = SharedMapping::map(std::move(m.fd));
            if (mapped.ok()) view = std::move(mapped.value);
            c.post(thread, wire::MSG_STATUS, wire::MSG_CONNECT, mapped.ok() ? 1 : -1);
            continue;
        }
        if ((m.message != wire::MSG_REQUEST && m.message != wire::MSG_REQUEST_REPLY) || !view)
            continue;
        auto bytes = view->bytes();
        auto p = *wire::decode_kestra_param(bytes);
        const auto code = static_cast<std::uint32_t>(m.wparam);
        if (code == wire::REQ_INIT) {
            window = p.clientWindow;
            c.post(thread, wire::MSG_STATUS, 0, wire::kInitDone);
            continue;
        }
        std::int32_t result = p.value;
        std::string text;
        if (code == wire::REQ_SPEAK) {
            auto t = wire::speak_text(bytes, p);
            text.assign(reinterpret_cast<const char*>(t.text.data()), t.text.size());
            result = 1;
        }
        if (code == wire::REQ_PURGE) result = 1;
        wire::write_param_result(bytes, result);
        if (m.message == wire::MSG_REQUEST_REPLY)
            c.post(thread, wire::MSG_STATUS, static_cast<std::int64_t>(code), result);

        if (code == wire::REQ_SPEAK && text.find("run ends") != std::string::npos) {
            c.post(thread, wire::MSG_STATUS, wire::REQ_CLOSE, wire::kRunEnded);
            continue;
        }
        if (code == wire::REQ_SPEAK) {
            auto state = c.send(window, wire::MSG_AUDIO_STATE, 0, 0, 5000);
            auto room = c.send(window, wire::MSG_AUDIO_ROOM, 0, 0, 5000);
            const bool accepts = state.ok() && state.value == wire::kClientAcceptsData &&
                                 room.ok() &&
                                 wire::room_flags(static_cast<std::uint32_t>(room.value)) ==
                                     wire::kClientAcceptsData &&
                                 wire::room_bytes(static_cast<std::uint32_t>(room.value)) >= 640;
            if (accepts) {
                wire::PhonemePosRecord r;
                r.phoneme = {'a', ' '};
                r.lengthSamples = 320;
                r.syncCode = 1;
                std::array<std::byte, wire::kPhonemePosSize> rec{};
                wire::encode_phoneme_pos(r, rec);
                c.copy_data(window, wire::COPYDATA_PHONEME_POS, rec, 5000);
                std::vector<std::byte> samples(640, std::byte{0x11});
                c.copy_data(window, wire::COPYDATA_SAMPLES, samples, 5000);
            }
            if (text.find("hold") == std::string::npos)
                c.send(window, wire::MSG_AUDIO_END, 0, 0, 5000);
        }
        if (code == wire::REQ_PURGE) {
            std::vector<std::byte> late(320, std::byte{0x22});
            c.copy_data(window, wire::COPYDATA_SAMPLES, late, 5000);
            c.post(window, wire::MSG_PURGED, 1, 1);
        }
    }
    return 3;
}
