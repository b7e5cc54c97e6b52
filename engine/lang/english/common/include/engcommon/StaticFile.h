// The steps the English stages' text-file loaders share: the whole file
// read into a string or mapped, an encoded block copied into the static
// data of a zone, and a text file loaded as its encoded or prebuilt block
// (the stress table, the label pairs).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stad/MappedFile.h"
#include "stad/SycStatic.h"

namespace eng {

// The file's bytes; false when it cannot be opened.
bool read_whole_file(const char* path, std::string& text);

// A file mapped read-only for one look (see stad/MappedFile.h).
using MappedText = stad::MappedFile;

// The block copied into `zone`'s static data: its offset, 0 when no room.
uint32_t store_static_block(int zone, const std::vector<uint8_t>& block);

// The block stored for the entry: its handle set and its state loaded.
// 1, or 0 with a message naming `where` when there is no room.
int keep_static_block(int zone, SycStad entry, const std::vector<uint8_t>& block, const char* where);

// Encodes a file's text as its block; false with the reason for a
// damaged text.
using BlockEncoder =
    std::function<bool(std::string_view text, std::vector<uint8_t>& block, std::string& error)>;

// The entry's file mapped; its prebuilt block (`tag`) taken when it was
// made from this text, else the text encoded by `encode`; the block kept
// as keep_static_block keeps it. 1 when loaded, else 0 with a message
// naming `where`.
int load_encoded_file(int zone, SycStad entry, std::string_view tag, const char* where,
                      const BlockEncoder& encode);

} // namespace eng
