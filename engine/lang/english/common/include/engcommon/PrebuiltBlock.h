// The encoded block of a text data file (letter-to-sound rules, duration
// models, prosody trees) made once at build time and kept beside the file
// as "<file>.blk", so that an init reads it instead of parsing the text.
//
// File layout, little-endian: 8 bytes "SNOBLK4\n", an 8-byte tag (the
// kind of block, zero-padded), u64 size and u64 hash of the text it was
// made from (the block's stamp: by content, never by the file's time, so
// that every build of the same text writes the same bytes), u64 zero, u32
// block size, u32 zero, then the block, whose own first u32 is its size.
// A file made from other text (the text was replaced) or by an older build
// ("SNOBLK1" to "SNOBLK3") is stale: reported, and the text parsed; a file
// that is cut short, too long or inconsistent is damaged and fails the
// load. The block's content is checked again by its decoder when it is
// installed.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "stad/SycStatic.h"

namespace eng {

// A block's 32-bit words, in the machine's order (blocks are made where
// they are read).
inline uint32_t block_word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void put_block_word(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    std::memcpy(out.data() + at, &v, 4);
}

inline constexpr char kPrebuiltMagic[8] = {'S', 'N', 'O', 'B', 'L', 'K', '4', '\n'};
inline constexpr size_t kPrebuiltHeaderSize = 48;
inline constexpr const char* kPrebuiltSuffix = ".blk";

// A fast 64-bit hash of the source text (word at a time).
uint64_t prebuilt_source_hash(std::string_view text);

// The whole file image for `block`, made from `source`.
std::vector<uint8_t> prebuilt_image(std::string_view tag, std::string_view source,
                                    const std::vector<uint8_t>& block);
// Writes it to `path`; false with `error` set.
bool write_prebuilt_block(const std::string& path, std::string_view tag, std::string_view source,
                          const std::vector<uint8_t>& block, std::string& error);

enum class PrebuiltLoad {
    Absent,  // no file, or made from another text: parse the text
    Loaded,  // the block is in the zone at *offset
    Damaged, // reported; the load fails
    NoRoom,  // the zone is full; reported
};

// The block of "<sourcePath>.blk" copied into `zone` when it was made from
// `source` with `tag`; damage is reported naming the file.
PrebuiltLoad load_prebuilt_block(int zone, const char* sourcePath, std::string_view source,
                                 std::string_view tag, uint32_t* offset);

// For a SycLoadStad reader of a text file: 1 when the prebuilt block is
// loaded (the entry set loaded with its offset), 0 when it failed, -1 when
// the text is to be parsed.
int load_prebuilt_entry(int zone, SycStad entry, std::string_view source, std::string_view tag);

// The image checked as load_prebuilt_block checks it: the block's span
// (empty when absent), false when damaged.
bool prebuilt_block_of(const uint8_t* data, size_t size, std::string_view source,
                       std::string_view tag, const uint8_t** block, uint32_t* blockSize);

} // namespace eng
