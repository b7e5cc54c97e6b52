// Writer of the two lexicon files of the Polish transcriber from a small
// text description, for the tests and for installations that make their
// own: php_dict.dat (a key, blanks, the transcription in phoneme bytes) and
// php_dips.dat (a key, blanks, the one-character class mark). Keys are
// whole words, "beginning*" or (function words only) "*ending", in
// normalised letters.
//
// Description: one entry a line, UTF-8, "key<blanks>value"; empty lines
// and lines starting with "#" are skipped. The output is ISO 8859-2, one
// entry a line ended by LF. An entry that the reader would not take (a line
// of 80 or more characters in php_dict.dat, 29 or more in php_dips.dat) is
// refused with its line number.
#pragma once

#include <string>
#include <vector>

namespace polish_lexicon {

enum class Kind { Dict, Dips };

struct Result {
    bool ok = true;
    std::string error; // "line N: ..." when not ok
    std::string bytes; // the file's content
};

Result MakeLexicon(Kind kind, const std::string& description);
// Writes the made file; false with the error in *error.
bool WriteLexicon(Kind kind, const std::string& description, const std::string& path,
                  std::string* error);

} // namespace polish_lexicon
