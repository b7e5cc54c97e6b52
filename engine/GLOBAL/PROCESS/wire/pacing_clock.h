// The 16-byte record in the pacing mapping that all engine processes share
// ("ftghge%d", guarded by the mutex "dfsderbp%d"): the wall-clock time at
// which all audio sent so far will have finished playing.
//
//   offset size field
//   0      4    reserved, 0
//   4      4    seconds since 1 January 1970 UTC, signed
//   8      2    milliseconds, 0 to 999
//   10     6    reserved, not read
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sonaro::wire {

inline constexpr std::size_t kPacingClockSize = 16;
static_assert(4 + 4 + 2 + 6 == kPacingClockSize);

struct PacingClockRecord {
    std::int32_t seconds = 0;
    std::uint16_t milliseconds = 0;
};

// Writes seconds and milliseconds (and the leading reserved word as 0);
// the trailing reserved bytes are left as they are.
void encode_pacing_clock(const PacingClockRecord& r, std::span<std::byte, kPacingClockSize> out);
PacingClockRecord decode_pacing_clock(std::span<const std::byte, kPacingClockSize> in);

} // namespace sonaro::wire
