// Field-by-field access to the shared pacing clock record.
#include "engine/GLOBAL/PROCESS/wire/pacing_clock.h"

#include "engine/GLOBAL/PROCESS/wire/bytes.h"

namespace sonaro::wire {

// Converts the pacing record to and from its bytes at fixed little-endian positions. The spans
// carry the size in their type, so neither function tests a length, and milliseconds above 999
// pass through unchanged.
void encode_pacing_clock(const PacingClockRecord& r, std::span<std::byte, kPacingClockSize> out) {
    put_le32(out.data(), 0);
    put_le32(out.data() + 4, static_cast<std::uint32_t>(r.seconds));
    put_le16(out.data() + 8, r.milliseconds);
}

PacingClockRecord decode_pacing_clock(std::span<const std::byte, kPacingClockSize> in) {
    return {static_cast<std::int32_t>(get_le32(in.data() + 4)), get_le16(in.data() + 8)};
}

} // namespace sonaro::wire
