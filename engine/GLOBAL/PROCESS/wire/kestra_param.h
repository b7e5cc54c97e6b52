// `kestraParam`, the request record at offset 0 of the client's parameter
// mapping, and the argument blocks its offsets point to.
//
//   offset size field
//   0      4    reserved (not read)
//   4      4    instance      the client's instance value
//   8      4    result        written by the engine, signed
//   12     4    initFlags     REQ_INIT: bits 2 and 3 the mode number
//   16     16   reserved
//   32     4    value         REQ_SPEAK text length (0: zero-terminated);
//                             speed, pitch or gain to set (signed)
//   36     4    reserved
//   40     4    clientWindow  REQ_INIT: window of notifications and pings
//   44     20   reserved
//   64     16   pointers      four 32-bit fields the engine rewrites
//   80     16   offsets       four 32-bit offsets from the view's start, 0: none
//
// The engine is 64-bit: what the record calls pointer i is kept as offset
// i itself (0 when absent), an address relative to the view. Every block an
// offset names is checked against the view's size before it is used; the
// record is decoded once from the view and the copy is what gets checked,
// so a client writing meanwhile cannot slip past the check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sonaro::wire {

inline constexpr std::size_t kKestraParamSize = 96;
inline constexpr std::size_t kParamInstanceOffset = 4;
inline constexpr std::size_t kParamResultOffset = 8;
inline constexpr std::size_t kParamInitFlagsOffset = 12;
inline constexpr std::size_t kParamValueOffset = 32;
inline constexpr std::size_t kParamClientWindowOffset = 40;
inline constexpr std::size_t kParamPointersOffset = 64;
inline constexpr std::size_t kParamOffsetsOffset = 80;
static_assert(kParamOffsetsOffset + 4 * 4 == kKestraParamSize);
static_assert(kParamPointersOffset + 4 * 4 == kParamOffsetsOffset);

struct kestraParam {
    std::uint32_t instance = 0;
    std::int32_t result = 0;
    std::uint32_t initFlags = 0;
    std::int32_t value = 0;
    std::uint32_t clientWindow = 0;
    std::array<std::uint32_t, 4> pointers{};
    std::array<std::uint32_t, 4> offsets{};

    // Bits 2 and 3 of initFlags: the mode number given to the tasks.
    std::uint32_t mode_number() const { return (initFlags >> 2) & 3u; }
};

// Writes every field, the reserved ones as zero. `out` holds at least
// kKestraParamSize bytes.
void encode_kestra_param(const kestraParam& p, std::span<std::byte> out);
// Reads the record off the start of a view; none when the view is too small.
std::optional<kestraParam> decode_kestra_param(std::span<const std::byte> view);

// Engine side: the two fields it writes back into the view.
void write_param_result(std::span<std::byte> view, std::int32_t result);
void write_param_pointers(std::span<std::byte> view, const std::array<std::uint32_t, 4>& pointers);

// FixParamPointers: pointer i := offset i, 0 staying 0 (see the head).
void fix_param_pointers(kestraParam& p);

// The bytes from offset `index` to the end of the view, or none when the
// offset is 0 ("no pointer") or lies at or past the view's end.
std::optional<std::span<const std::byte>> param_block(std::span<const std::byte> view,
                                                      const kestraParam& p, unsigned index);

// The REQ_SPEAK text, pointer 0 with length `value`. A length of 0 means
// the text ends with a zero byte, which must lie inside the view. The text
// returned has exactly its length; it never reaches past the view.
enum class TextStatus { Ok, NoText, OutOfRange };
struct SpeakTextBlock {
    TextStatus status = TextStatus::NoText;
    std::span<const std::byte> text;
};
SpeakTextBlock speak_text(std::span<const std::byte> view, const kestraParam& p);

} // namespace sonaro::wire
