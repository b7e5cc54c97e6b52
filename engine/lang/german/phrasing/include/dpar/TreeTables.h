// The trained tree tables of the German phrasing and prosody tasks as the
// build writes them into a voice's folder (tools/german-data): a text of
// one node a line, its integers separated by blanks; lines that are empty
// or begin with '#' (the sources' notice) are skipped. The voice's
// resource file names each table ("Syc.Tevrin.Prosody.<name>"); global
// init reads it into static data, where a mapped image keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dpar {

// The integers of a table of `count` nodes of `width` integers; false with
// the reason when the text is not one.
bool ReadTreeText(std::string_view text, size_t width, size_t count, std::vector<int32_t>& out,
                  std::string& error);

// The nodes of the table the resource names, loaded once into static data
// zone 0; null when the voice names none (the caller's own table serves,
// said at trace level). `failed` is set when a named file cannot be read
// or is no table (reported).
const int32_t* LoadTreeTable(const char* name, size_t width, size_t count, bool& failed);

} // namespace dpar
