// The German word list (Debian wngerman's /usr/share/dict/ngerman, one
// UTF-8 word a line) read into the morphology's keys: each word as the
// German tasks hand it to the analysis (Windows-1252 to the DOS code page,
// then folded to lower case as dmor folds it). Words with a character the
// code page lacks, with non-letters, or longer than the analysis takes are
// left out. Called by german-data and its fuzz target.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace germanwords {

struct ListWord {
    std::string text; // as written (UTF-8), what espeak-ng reads
    std::string key;  // the morphology's key
    bool capital = false;
};

// The key of a UTF-8 word; false when the word cannot be one.
bool GermanKey(std::string_view utf8, std::string& key);

// Every usable word of the list, first spelling of a key only.
std::vector<ListWord> ReadWordList(std::istream& in);

} // namespace germanwords
