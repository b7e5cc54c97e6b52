// Reading and writing UTF-8 one code point at a time, for the client side's
// conversions of a user's text (no text library, so sonaro-say loads none).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sonaro::charset {

// The code point at `i`, moving `i` past it; -1 for a byte that starts no
// well-formed sequence (only that byte is taken).
long next_code_point(std::string_view s, std::size_t& i);

// Appends `cp` (a scalar value) in UTF-8.
void append_utf8(std::string& out, char32_t cp);

} // namespace sonaro::charset
