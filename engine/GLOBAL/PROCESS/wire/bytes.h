// Little-endian field access on byte spans, for the wire records of this
// folder. The caller has checked the span's length; these never copy a
// struct raw.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonaro::wire {

inline void put_le16(std::byte* p, std::uint16_t v) {
    p[0] = std::byte(v & 0xFF);
    p[1] = std::byte(v >> 8);
}
inline std::uint16_t get_le16(const std::byte* p) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}
inline void put_le32(std::byte* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::byte((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t get_le32(const std::byte* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::to_integer<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

} // namespace sonaro::wire
