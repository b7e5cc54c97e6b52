// Wire form of one frame on an ipc channel (a SOCK_SEQPACKET socket pair).
// A message travels as one or more frames; each frame is one datagram:
//
//   offset size field
//   0      4    type      1 post, 2 send (the peer must reply), 3 reply,
//                         4 batch
//   4      4    seq       sender's number; a reply carries the send's seq
//   8      4    target    thread id or window value chosen by the receiver
//   12     4    message   message number (16 close, 1283 request, ...)
//   16     8    wparam    signed
//   24     8    lparam    signed; WM_COPYDATA: the kind; reply: the result
//   32     4    total     payload bytes of the whole message
//   36     4    offset    where this frame's payload starts in the message
//   40     ...  payload   at most kMaxFramePayload bytes
//
// All fields little-endian, written and read byte by byte. Fragments of one
// message follow each other with the same seq (the sender holds its send
// lock across them); a descriptor rides on the first fragment only.
//
// A batch carries small posted messages that were queued one after another:
// its payload is their frames back to back, each a whole post (offset 0,
// its payload all of its total), and the batch itself is one datagram.
// One datagram for many records spares the peer a wake-up per record.
// Called by channel.cpp and the frame tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ipc/status.h"

namespace platform::ipc {

enum class FrameType : std::uint32_t { Post = 1, Send = 2, Reply = 3, Batch = 4 };

struct FrameHeader {
    FrameType type = FrameType::Post;
    std::uint32_t seq = 0;
    std::uint32_t target = 0;
    std::uint32_t message = 0;
    std::int64_t wparam = 0;
    std::int64_t lparam = 0;
    std::uint32_t total = 0;
    std::uint32_t offset = 0;
};

inline constexpr std::size_t kFrameHeaderSize = 40;
inline constexpr std::size_t kMaxFramePayload = 60 * 1024;
// Largest message payload (a WM_COPYDATA block); larger sends are refused.
inline constexpr std::size_t kMaxMessagePayload = 16u * 1024 * 1024;
inline constexpr std::size_t kMaxFrameSize = kFrameHeaderSize + kMaxFramePayload;

static_assert(kFrameHeaderSize == 4 + 4 + 4 + 4 + 8 + 8 + 4 + 4);

void encode_frame_header(const FrameHeader& h, std::span<std::byte, kFrameHeaderSize> out);

// Decodes a received datagram of `size` bytes. Refuses a datagram shorter
// than the header, an unknown type, a total above kMaxMessagePayload, or a
// fragment that does not lie inside the total.
Status decode_frame_header(std::span<const std::byte> datagram, FrameHeader& out);

// The next frame of a batch's payload, from `at`: its header in `out`, its
// payload right after it; `next` is where the following frame starts. Refuses
// a frame that is not a whole post lying inside the payload.
Status decode_batched_frame(std::span<const std::byte> payload, std::size_t at, FrameHeader& out,
                            std::size_t& next);

// Little-endian field helpers shared with the mapping accessors.
inline void put_u32(std::byte* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::byte((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t get_u32(const std::byte* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(p[i]) << (8 * i);
    return v;
}
inline void put_u64(std::byte* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = std::byte((v >> (8 * i)) & 0xFF);
}
inline std::uint64_t get_u64(const std::byte* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

} // namespace platform::ipc
