// Fuzz target of the client's room reports as the audio output takes them:
// over a socket pair, a client window answers room queries and posts room
// reports with rooms and flags from the input, while the audio output
// pushes sample blocks and its scheduler step sends them. Beyond "no
// crash": every byte the FIFO accepted reaches the client once and in
// order, and no block is larger than some room the client said, less what
// it has taken since saying it.
#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "AudioOut.h"
#include "engine/GLOBAL/PROCESS/wire/audio_records.h"
#include "engine/GLOBAL/PROCESS/wire/protocol.h"
#include "platform/ipc/channel.h"
#include "syk/SycItem.h"

using namespace platform::ipc;
namespace wire = sonaro::wire;

namespace {

constexpr int64_t kWindow = 0x57000001;

// A room the client said: `room` bytes once it had taken `taken`.
struct Said {
    uint64_t taken;
    uint32_t room;
};

struct Client {
    std::mutex mu;
    std::vector<uint8_t> got;
    std::vector<Said> said;
    std::atomic<uint32_t> answer{0};
    bool oversized = false;

    void take(Channel& ch, Message& m) {
        std::lock_guard lk(mu);
        if (m.message == wire::MSG_AUDIO_ROOM) {
            const uint32_t a = answer.load();
            note(a);
            ch.reply(m, a);
            return;
        }
        if (m.message == wire::WM_COPYDATA_MSG &&
            static_cast<uint32_t>(m.lparam) == wire::COPYDATA_SAMPLES) {
            uint64_t allowed = 0;
            for (const Said& s : said) {
                const uint64_t since = got.size() - s.taken;
                if (s.room > since && s.room - since > allowed) allowed = s.room - since;
            }
            if (m.data.size() > allowed) oversized = true;
            for (std::byte b : m.data)
                got.push_back(std::to_integer<uint8_t>(b));
        }
        ch.reply(m, m.message == wire::MSG_AUDIO_STATE ? wire::kClientAcceptsData : 1);
    }
    // Called with mu held.
    void note(uint32_t reply) {
        if ((wire::room_flags(reply) & wire::kClientAcceptsData) != 0 && wire::room_bytes(reply))
            said.push_back({got.size(), wire::room_bytes(reply)});
    }
};

uint32_t Word(const uint8_t* d, std::size_t size, std::size_t& at) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && at < size; ++i)
        v |= static_cast<uint32_t>(d[at++]) << (8 * i);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) abort();
    auto engine = Channel::adopt(UniqueFd(sv[0]));
    auto window = Channel::adopt(UniqueFd(sv[1]));
    if (!engine.ok() || !window.ok()) abort();
    Client client;
    Channel& w = *window.value;
    w.set_receiver([&client, &w](Message& m) { client.take(w, m); }, [] {});
    engine.value->set_tap(wire::MSG_AUDIO_ROOM_REPORT, [](const Message& m) {
        AudioOutRoomReport(static_cast<uint32_t>(m.wparam), static_cast<uint32_t>(m.lparam));
    });
    AudioOutHost host;
    host.clientWindow = [](void*) { return kWindow; };
    host.waitForClient = [](void*) {};
    SetAudioOutHost(&host);
    AudioOutUseChannel(engine.value.get());
    AudioOutSettings settings;
    settings.pacing = 0;
    if (CreateAudioOutWith(16000, AUDIO_FORMAT_PCM16, settings) != 1) abort();

    std::vector<uint8_t> pushed;
    std::vector<uint8_t> block;
    std::size_t at = 0;
    int steps = 0;
    while (at < size && steps++ < 256) {
        switch (data[at++] % 4) {
        case 0: { // a block of samples
            const uint32_t n = Word(data, size, at) % 20000 + 1;
            block.resize(n);
            for (uint32_t i = 0; i < n; ++i)
                block[i] = static_cast<uint8_t>(pushed.size() + i * 31);
            SycItem it;
            it.kind = SYC_SIG;
            it.length = static_cast<int16_t>(n);
            it.data = block.data();
            if (PushItem(it) == 1) pushed.insert(pushed.end(), block.begin(), block.end());
            break;
        }
        case 1:
            PopSigToWaveOut();
            break;
        case 2:
            client.answer = Word(data, size, at);
            break;
        case 3: { // a report of what the client has taken and any room
            const uint32_t reply = Word(data, size, at);
            std::lock_guard lk(client.mu);
            client.note(reply);
            w.post(0, wire::MSG_AUDIO_ROOM_REPORT, static_cast<uint32_t>(client.got.size()), reply);
            break;
        }
        }
    }
    // The rest goes out whole once the client has room.
    client.answer = wire::room_reply(0xFFFFFF, wire::kClientAcceptsData);
    AudioOutDrainAll();
    for (int i = 0; i < 64 && !AudioOut()->fifo.empty(); ++i)
        PopSigToWaveOut();
    if (!AudioOut()->fifo.empty()) abort();
    // A send is answered once everything before it has been taken.
    if (!engine.value->send(static_cast<uint32_t>(kWindow), wire::MSG_PING, 0, 0, 5000).ok())
        abort();
    {
        std::lock_guard lk(client.mu);
        if (client.got != pushed || client.oversized) abort();
    }
    FlushAudioOut();
    DestroyAudioOut();
    SetAudioOutHost(nullptr);
    engine.value->shut_down();
    w.shut_down();
    window.value.reset();
    engine.value.reset();
    return 0;
}
