// What the saved data images share: little-endian fields and the hash that
// tells an image from the files it was made of. Four independent lanes, so
// that a megabyte is hashed at memory speed rather than at one multiply's
// latency per word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace stad {

inline uint64_t image_get(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

inline void image_put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// `seed` chains several files into one hash.
inline uint64_t image_hash(const uint8_t* data, size_t size, uint64_t seed = 0) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h[4] = {seed ^ 0xCBF29CE484222325ull ^ size, 0x84222325CBF29CE4ull, 0x27D4EB2F165667C5ull,
                     0x165667B19E3779F9ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, data + i + 8 * static_cast<size_t>(k), 8);
            h[k] = (h[k] ^ w) * kMul;
            h[k] ^= h[k] >> 29;
        }
    for (int k = 1; k < 4; ++k) {
        h[0] = (h[0] ^ h[k]) * kMul;
        h[0] ^= h[0] >> 29;
    }
    for (; i < size; ++i)
        h[0] = (h[0] ^ data[i]) * kMul;
    return h[0] ^ (h[0] >> 32);
}

} // namespace stad
