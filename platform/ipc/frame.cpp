// Encoding and checking of frame headers; see frame.h for the layout.
#include "platform/ipc/frame.h"

namespace platform::ipc {

// Fills all 40 bytes, so `out` needs no clearing beforehand, and the fixed-extent span settles the
// room at compile time. Values are stored unchecked; the checks are in decode_frame_header.
void encode_frame_header(const FrameHeader& h, std::span<std::byte, kFrameHeaderSize> out) {
    std::byte* p = out.data();
    put_u32(p + 0, static_cast<std::uint32_t>(h.type));
    put_u32(p + 4, h.seq);
    put_u32(p + 8, h.target);
    put_u32(p + 12, h.message);
    put_u64(p + 16, static_cast<std::uint64_t>(h.wparam));
    put_u64(p + 24, static_cast<std::uint64_t>(h.lparam));
    put_u32(p + 32, h.total);
    put_u32(p + 36, h.offset);
}

Status decode_frame_header(std::span<const std::byte> d, FrameHeader& h) {
    // `h` is filled before the later checks run, so its contents count only when the result is Ok.
    if (d.size() < kFrameHeaderSize || d.size() > kMaxFrameSize) return Status::BadFrame;
    const std::byte* p = d.data();
    std::uint32_t type = get_u32(p + 0);
    if (type < 1 || type > 4) return Status::BadFrame;
    h.type = static_cast<FrameType>(type);
    h.seq = get_u32(p + 4);
    h.target = get_u32(p + 8);
    h.message = get_u32(p + 12);
    h.wparam = static_cast<std::int64_t>(get_u64(p + 16));
    h.lparam = static_cast<std::int64_t>(get_u64(p + 24));
    h.total = get_u32(p + 32);
    h.offset = get_u32(p + 36);
    std::size_t payload = d.size() - kFrameHeaderSize;
    if (h.total > kMaxMessagePayload) return Status::BadFrame;
    // The offset is compared first so that `total - offset` cannot wrap below zero.
    if (h.offset > h.total || payload > h.total - h.offset) return Status::BadFrame;
    // Every fragment but the last is full, and every one but an empty
    // message's only one carries bytes: a cut datagram shows at once.
    if (payload == 0 && h.total != 0) return Status::BadFrame;
    // With a total of 100000, the first frame must carry 61440 bytes and the second, at offset
    // 61440, the remaining 38560. A first frame of 50000 is refused.
    if (payload < kMaxFramePayload && h.offset + payload != h.total) return Status::BadFrame;
    // A batch is never cut into fragments.
    if (h.type == FrameType::Batch && (h.offset != 0 || payload != h.total))
        return Status::BadFrame;
    return Status::Ok;
}

Status decode_batched_frame(std::span<const std::byte> payload, std::size_t at, FrameHeader& h,
                            std::size_t& next) {
    // A caller stops once `next` equals the payload size; another call there finds no header and
    // gives BadFrame.
    if (at > payload.size() || payload.size() - at < kFrameHeaderSize) return Status::BadFrame;
    // The total is read ahead of the full decode because it alone tells where this frame ends.
    const std::uint32_t total = get_u32(payload.data() + at + 32);
    if (total > payload.size() - at - kFrameHeaderSize) return Status::BadFrame;
    // A record at 0 with total 8 takes 48 bytes, so `next` becomes 48.
    const std::size_t size = kFrameHeaderSize + total;
    if (decode_frame_header(payload.subspan(at, size), h) != Status::Ok) return Status::BadFrame;
    if (h.type != FrameType::Post || h.offset != 0) return Status::BadFrame;
    next = at + size;
    return Status::Ok;
}

} // namespace platform::ipc
