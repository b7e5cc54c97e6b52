// The MorphData block saved once beside the morphology files, so that an
// init maps it instead of building it again from the eleven text files
// (some 15 ms of parsing and tree building for the shipped data).
//
// File layout, little-endian: 8 bytes "SNOMOR1\n", u32 block size, u32
// build version, u64 total size and u64 hash of the source files (in build
// order, each as its size and bytes), u64 hash of the block, then the
// block. An image made from other files or by another build version is
// stale; one that is cut, too long or whose block does not match its hash
// is damaged. Either way the init builds the block from the files and
// writes the image anew (when the folder is writable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "dmor/MorphData.h"

namespace dmor {

inline constexpr char kMorphImageMagic[8] = {'S', 'N', 'O', 'M', 'O', 'R', '1', '\n'};
inline constexpr size_t kMorphImageHeaderSize = 40;
// Raise when MorphOps or MorphFiles change what a block holds for the
// same files: images of the older build are then stale.
inline constexpr uint32_t kMorphImageVersion = 1;
inline constexpr const char* kMorphImageName = "MorphData.img";

struct MorphSources {
    uint64_t size = 0;
    uint64_t hash = 0;
};

// A fast 64-bit hash (four lanes, word at a time).
uint64_t MorphHash(const uint8_t* data, size_t size, uint64_t seed);

// Adds one source file's size and bytes; false when it cannot be read.
bool AddMorphSource(const char* path, MorphSources* sources);

enum class MorphImageState { Good, Absent, Stale, Damaged };

// Checks an image's bytes against the sources; on Good, *block is the
// block inside `image`.
MorphImageState CheckMorphImage(std::span<const uint8_t> image, const MorphSources& sources,
                                const uint8_t** block);

// Writes the image of the block beside it (a temporary file renamed over
// `path`); false with `error` set.
bool WriteMorphImage(const std::string& path, const uint8_t* block, const MorphSources& sources,
                     std::string* error);

} // namespace dmor
