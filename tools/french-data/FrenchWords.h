// Words of the French word list (Debian wfrench, UTF-8, one word a line) as
// the French analysis sees them: lower case, folded as the French scanner
// folds words (oe as two letters, foreign accents dropped), in the code
// page the French pre-processing hands on (its 1252-to-437 table), with the
// analysis's own letter normalisation. Used by french-data to key the word
// lexicon, by its tests and its fuzz target. A word the analysis could not
// look up (a character outside the letters, longer than a word may be) is
// left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frenchdata {

// The longest word text the analysis keeps.
constexpr size_t kMaxWordBytes = 35;

// The lexicon key of a UTF-8 word; false when it has none (see above).
bool WordKey(std::string_view utf8, std::string* key);

struct ListWord {
    std::string utf8; // as listed
    std::string key;  // WordKey of it
};
// The words of a list with a key, in list order, each key once (the
// first word wins); `left_out` counts the others.
std::vector<ListWord> ReadWordList(std::string_view text, size_t* left_out);

} // namespace frenchdata
