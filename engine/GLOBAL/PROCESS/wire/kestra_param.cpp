// Field-by-field encoding of `kestraParam` and the checked look-up of its
// argument blocks; see kestra_param.h for the layout.
#include "engine/GLOBAL/PROCESS/wire/kestra_param.h"

#include <cassert>
#include <cstring>

#include "engine/GLOBAL/PROCESS/wire/bytes.h"

namespace sonaro::wire {

// Moves the request record between its 96 wire bytes and a plain struct, one little-endian field
// at a time, so struct padding and host byte order never reach the mapping. The buffer is cleared
// before any field is put, because the reserved ranges are not written afterwards. Once decoded,
// the struct's offsets go through param_block, which turns them into spans bounded by the view,
// and speak_text builds on that for block 0.
void encode_kestra_param(const kestraParam& p, std::span<std::byte> out) {
    assert(out.size() >= kKestraParamSize);
    std::byte* b = out.data();
    std::memset(b, 0, kKestraParamSize);
    put_le32(b + kParamInstanceOffset, p.instance);
    put_le32(b + kParamResultOffset, static_cast<std::uint32_t>(p.result));
    put_le32(b + kParamInitFlagsOffset, p.initFlags);
    put_le32(b + kParamValueOffset, static_cast<std::uint32_t>(p.value));
    put_le32(b + kParamClientWindowOffset, p.clientWindow);
    for (int i = 0; i < 4; ++i) {
        put_le32(b + kParamPointersOffset + 4 * i, p.pointers[i]);
        put_le32(b + kParamOffsetsOffset + 4 * i, p.offsets[i]);
    }
}

std::optional<kestraParam> decode_kestra_param(std::span<const std::byte> view) {
    if (view.size() < kKestraParamSize) return std::nullopt;
    const std::byte* b = view.data();
    kestraParam p;
    p.instance = get_le32(b + kParamInstanceOffset);
    p.result = static_cast<std::int32_t>(get_le32(b + kParamResultOffset));
    p.initFlags = get_le32(b + kParamInitFlagsOffset);
    p.value = static_cast<std::int32_t>(get_le32(b + kParamValueOffset));
    p.clientWindow = get_le32(b + kParamClientWindowOffset);
    for (int i = 0; i < 4; ++i) {
        p.pointers[i] = get_le32(b + kParamPointersOffset + 4 * i);
        p.offsets[i] = get_le32(b + kParamOffsetsOffset + 4 * i);
    }
    return p;
}

// A view too small for the whole record is left untouched, and the caller gets no sign of it.
void write_param_result(std::span<std::byte> view, std::int32_t result) {
    if (view.size() >= kKestraParamSize)
        put_le32(view.data() + kParamResultOffset, static_cast<std::uint32_t>(result));
}

void write_param_pointers(std::span<std::byte> view, const std::array<std::uint32_t, 4>& pointers) {
    if (view.size() < kKestraParamSize) return;
    for (int i = 0; i < 4; ++i)
        put_le32(view.data() + kParamPointersOffset + 4 * i, pointers[i]);
}

void fix_param_pointers(kestraParam& p) {
    for (int i = 0; i < 4; ++i)
        p.pointers[i] = p.offsets[i];
}

std::optional<std::span<const std::byte>> param_block(std::span<const std::byte> view,
                                                      const kestraParam& p, unsigned index) {
    if (index >= 4) return std::nullopt;
    std::uint32_t off = p.offsets[index];
    // An offset equal to the view's size is refused too, so a block handed out has at least one
    // byte: in a 4096-byte view, 4095 gives one byte and 4096 gives none.
    if (off == 0 || off >= view.size()) return std::nullopt;
    return view.subspan(off);
}

SpeakTextBlock speak_text(std::span<const std::byte> view, const kestraParam& p) {
    // Tested ahead of param_block, which answers none both for offset 0 and for one past the end;
    // only here can NoText be told from OutOfRange.
    if (p.offsets[0] == 0) return {TextStatus::NoText, {}};
    auto block = param_block(view, p, 0);
    if (!block) return {TextStatus::OutOfRange, {}};
    if (p.value < 0) return {TextStatus::OutOfRange, {}};
    if (p.value == 0) {
        // The search stops at the view's end. The zero itself is not counted, so a block that
        // starts with one gives Ok with an empty text.
        const void* z = std::memchr(block->data(), 0, block->size());
        if (!z) return {TextStatus::OutOfRange, {}};
        auto n = static_cast<std::size_t>(static_cast<const std::byte*>(z) - block->data());
        return {TextStatus::Ok, block->first(n)};
    }
    // With an explicit length, zero bytes inside the text are kept and no terminator is needed; n
    // may equal the block's size.
    auto n = static_cast<std::size_t>(p.value);
    if (n > block->size()) return {TextStatus::OutOfRange, {}};
    return {TextStatus::Ok, block->first(n)};
}

} // namespace sonaro::wire
