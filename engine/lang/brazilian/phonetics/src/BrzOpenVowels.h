// The words whose stressed e or o is open (sete, nove, pode, nota), which
// the letter rules read closed: the table is fitted at build time on a word
// list against espeak-ng's Brazilian voice (tools/make-brazilian-vowels),
// the look-up is BrzOpenVowels.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brz {

struct OpenVowelWord {
    const char* word; // lower case, Windows-1252
    char vowel;       // 'E' or 'O'
};

// Sorted by word (bytes unsigned).
extern const OpenVowelWord kOpenVowelWords[];
extern const size_t kOpenVowelWordCount;

// Opens the stressed phone (index `stressed`) of a lower-case word the table
// holds when it is the table's vowel closed ('ee to 'EE, 'oo to 'OO).
void OpenStressedVowel(const std::string& word, std::vector<std::string>& phonemes, int stressed);

} // namespace brz
