// The two steps the English stages' text-file loaders share: the whole
// file read into a string, and an encoded block copied into the static data
// of a zone. Called by the letter-to-sound rules and duration model loaders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The file's bytes; false when it cannot be opened.
bool read_whole_file(const char* path, std::string& text);

// The block copied into `zone`'s static data: its offset, 0 when no room.
uint32_t store_static_block(int zone, const std::vector<uint8_t>& block);

} // namespace eng
