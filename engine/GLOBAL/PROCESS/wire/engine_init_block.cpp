// Decoding and encoding of `EngineInitBlock`; see engine_init_block.h.
#include "engine/GLOBAL/PROCESS/wire/engine_init_block.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/GLOBAL/PROCESS/wire/bytes.h"

namespace sonaro::wire {

// Reads and writes the init block. Decoding copies the selector bytes even when the block is not
// valid, so `valid` has to be consulted separately. The view returned by selector() points into
// the block object and must not outlive it.
std::string_view EngineInitBlock::selector() const {
    const char* p = voiceSelector.data();
    const void* z = std::memchr(p, 0, voiceSelector.size());
    std::size_t n =
        z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : voiceSelector.size();
    return {p, n};
}

EngineInitBlock decode_engine_init_block(std::span<const std::byte> block) {
    EngineInitBlock b;
    // Guards the length read, and also the subtraction below, which would wrap for fewer than 4
    // bytes.
    if (block.size() < 4) return b;
    b.length = get_le32(block.data() + kInitBlockLengthOffset);
    b.valid = (b.length == kEngineInitBlockSize || b.length == kEngineInitBlockLongSize) &&
              block.size() >= b.length;
    // A 100-byte span gives 96 bytes; 324 is capped at 260 and gives 256, the array's size.
    std::size_t avail = std::min(block.size(), kEngineInitBlockSize) - kInitBlockSelectorOffset;
    std::memcpy(b.voiceSelector.data(), block.data() + kInitBlockSelectorOffset, avail);
    return b;
}

void encode_engine_init_block(std::string_view selector, std::uint32_t length,
                              std::span<std::byte> out) {
    assert(length == kEngineInitBlockSize || length == kEngineInitBlockLongSize);
    assert(out.size() >= length);
    std::memset(out.data(), 0, length);
    put_le32(out.data() + kInitBlockLengthOffset, length);
    // At most 255 bytes are copied, so the zero fill above leaves a terminator.
    std::size_t n = std::min(selector.size(), kVoiceSelectorSize - 1);
    std::memcpy(out.data() + kInitBlockSelectorOffset, selector.data(), n);
}

} // namespace sonaro::wire
