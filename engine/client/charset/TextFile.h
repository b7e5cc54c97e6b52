// A text file's bytes as UTF-8: a UTF-8 file as it is (without its byte
// order mark), a UTF-16 or UTF-32 file by its mark, and a UTF-16 file
// without one by its zero bytes, which stand on one side of each pair in
// a text of mostly Latin or Cyrillic letters. Any other text is refused,
// not guessed at: a wrong guess would be read aloud as other words.
#pragma once

#include <string>
#include <string_view>

namespace sonaro::charset {

struct DecodedText {
    bool ok = false;
    std::string utf8;
    std::string encoding; // what it was read as ("UTF-8", "UTF-16LE", ...)
    std::string error;    // why it was refused
};

DecodedText decode_text(std::string_view bytes);

} // namespace sonaro::charset
