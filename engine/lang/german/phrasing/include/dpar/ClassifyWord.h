// ClassifyWord: what a morphology or transcription item holds, for the
// German phrasing (dpar) and prosody (dpro) tasks. The item's first word
// is looked up in a first table (punctuation or boundary symbols); when it
// is not there the item is a word and its second word is looked up in a
// second table (word classes or class marks).
#pragma once

#include <span>
#include <string_view>

namespace dpar {

struct WordClass {
    int kind = 0;          // 1 word, 2 an entry of the first table
    int firstWordEnd = 0;  // where the first word ends in the text
    int index = 0;         // in the first table (kind 2) or the second (kind 1)
};

// An unknown second word is reported and gives index 0.
WordClass ClassifyWord(std::string_view text, std::span<const char* const> first,
                       std::span<const char* const> second);

} // namespace dpar
