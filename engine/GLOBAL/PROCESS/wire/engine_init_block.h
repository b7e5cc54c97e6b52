// `EngineInitBlock`, the argument block of REQ_INIT in the client's mapping:
//
//   offset size field
//   0      4    length          260 or 324; any other value: the selector
//                               is ignored
//   4      256  voice selector  zero-terminated text (`VoiceSelector`)
//
// The engine copies at most 324 bytes of it into its own storage and reads
// nothing after the selector. A block whose declared length runs past the
// end of the mapping is treated as no valid block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace sonaro::wire {

inline constexpr std::size_t kInitBlockLengthOffset = 0;
inline constexpr std::size_t kInitBlockSelectorOffset = 4;
inline constexpr std::size_t kVoiceSelectorSize = 256;
inline constexpr std::size_t kEngineInitBlockSize = 260;
inline constexpr std::size_t kEngineInitBlockLongSize = 324;
static_assert(kInitBlockSelectorOffset + kVoiceSelectorSize == kEngineInitBlockSize);

struct EngineInitBlock {
    std::uint32_t length = 0;
    std::array<char, kVoiceSelectorSize> voiceSelector{};
    // Length 260 or 324, and the whole block inside the mapping.
    bool valid = false;

    // The selector up to its zero byte (all 256 bytes when it has none).
    std::string_view selector() const;
};

// Reads the block from `block` (its start up to the end of the mapping).
// Without a block (empty span) the result is cleared storage, not valid.
EngineInitBlock decode_engine_init_block(std::span<const std::byte> block);

// Client side: length `length` (260 or 324) and the selector, cut to 255
// bytes and terminated; bytes 260 to 323 of a long block are zero. `out`
// holds at least `length` bytes.
void encode_engine_init_block(std::string_view selector, std::uint32_t length,
                              std::span<std::byte> out);

} // namespace sonaro::wire
