// The encoded block of a text data file (letter-to-sound rules, duration
// models, prosody trees) made once at build time and kept beside the file
// as "<file>.blk", so that an init reads it instead of parsing the text.
//
// File layout, little-endian: 8 bytes "SNOBLK3\n", an 8-byte tag (the
// kind of block, zero-padded), u64 size and u64 hash of the text it was
// made from, u64 stamp (the text file's modification time in whole seconds
// when the block was made, 0 for none: the build's copy keeps times only
// to the second), u32 block size, u32 zero, then the
// block, whose own first u32 is its size. When the text file still has the
// stamped size and time (the build and the voice install copy both files
// with their times) the block is taken without hashing the text; else the
// hash decides. A file made from other text (the text was replaced) or by
// an older build ("SNOBLK1", "SNOBLK2") is stale: reported, and the text
// parsed; a file that is cut short, too long or inconsistent is damaged
// and fails the load. The block's content is checked again by its decoder
// when it is installed.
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

inline constexpr char kPrebuiltMagic[8] = {'S', 'N', 'O', 'B', 'L', 'K', '3', '\n'};
inline constexpr size_t kPrebuiltHeaderSize = 48;
inline constexpr const char* kPrebuiltSuffix = ".blk";

// A fast 64-bit hash of the source text (word at a time).
uint64_t prebuilt_source_hash(std::string_view text);

// The modification time of the file at `path` in whole seconds; 0 when it
// cannot be read.
uint64_t prebuilt_file_stamp(const char* path);

// The whole file image for `block`, made from `source` (with `stamp`, the
// source file's time, or 0).
std::vector<uint8_t> prebuilt_image(std::string_view tag, std::string_view source,
                                    const std::vector<uint8_t>& block, uint64_t stamp = 0);
// Writes it to `path`; false with `error` set.
bool write_prebuilt_block(const std::string& path, std::string_view tag, std::string_view source,
                          const std::vector<uint8_t>& block, std::string& error,
                          uint64_t stamp = 0);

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
// (empty when absent), false when damaged. `stamp` is the source file's
// time (0: unknown, the text is hashed).
bool prebuilt_block_of(const uint8_t* data, size_t size, std::string_view source,
                       std::string_view tag, const uint8_t** block, uint32_t* blockSize,
                       uint64_t stamp = 0);

} // namespace eng
