// Fuzz target of the ipc channel's frames as a peer may send them: the
// input is a run of datagrams (each a 16-bit little-endian length, then its
// bytes), written raw onto one end of a socket pair whose other end a
// Channel reads; then one well-formed post follows. Beyond "no crash": the
// post still arrives (no datagram, however broken, wedges the channel), and
// no message delivered carries more than a message may.
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ipc/channel.h"

using namespace platform::ipc;

namespace {

constexpr std::uint32_t kSentinel = 0xFEEDu;

void SendRaw(int fd, const std::uint8_t* p, std::size_t n) {
    (void)::send(fd, p, n, MSG_NOSIGNAL);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) abort();
    auto ch = Channel::adopt(UniqueFd(sv[0]));
    if (!ch.ok()) abort();
    const int raw = sv[1];

    std::size_t at = 0;
    int datagrams = 0;
    while (at + 2 <= size && datagrams < 64) {
        std::size_t n = data[at] | data[at + 1] << 8;
        at += 2;
        if (n > size - at) n = size - at;
        SendRaw(raw, data + at, n);
        at += n;
        ++datagrams;
    }
    FrameHeader h;
    h.type = FrameType::Post;
    h.seq = 0x7FFFFFF0u;
    h.message = kSentinel;
    std::array<std::byte, kFrameHeaderSize> frame{};
    encode_frame_header(h, frame);
    SendRaw(raw, reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size());

    bool arrived = false;
    // A batch datagram may carry many messages: as many as its frames fit.
    const int most = (datagrams + 1) * static_cast<int>(kMaxFrameSize / kFrameHeaderSize);
    for (int i = 0; i < most && !arrived; ++i) {
        Message m;
        if (ch.value->receive(m, 5000) != Status::Ok) break;
        if (m.data.size() > kMaxMessagePayload) abort();
        arrived = m.message == kSentinel;
    }
    if (!arrived) abort();
    ::close(raw);
    return 0;
}
