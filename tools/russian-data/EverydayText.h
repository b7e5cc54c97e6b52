// Everyday Russian text for the dictionary's counts of forms: the UTF-8
// text files of a folder (fortunes-ru's sayings and dialogues), whose
// greetings, numbers and forms of talk the catalogues of programs lack.
// Called by the russian-data tool and its tests.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace rudata {

// Counts the forms of every regular file of `dir` that is UTF-8 text (the
// index files and links beside them skipped), in name order; the number
// of files counted, 0 when `dir` is no folder.
size_t CountTextFolder(const std::string& dir, std::map<std::u32string, size_t>* counts);

// Whether bytes are UTF-8 text: valid sequences, no NUL.
bool IsUtf8Text(const std::string& bytes);

} // namespace rudata
