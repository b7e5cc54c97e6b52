// The tag rules of the Italian tagger ieti that need no task: the tags of
// punctuation and of one-character symbols, and the suffix classes of words
// outside the lexicon with the three context flags that carry from word to
// word. Used by IetiTask.cpp and its tests.
#pragma once

#include <string>

namespace ita {

// The tag of a punctuation text; null when no row fits.
const char* punct_tag(const char* punct);
// The tag of a word of one symbol character (# $ % & * / < = > \ @); null
// for any other word.
const char* symbol_tag(const char* word);

// Context of the suffix rules, clear at the start of each stretch.
struct TagFlags {
    bool a = false; // after an article-like word or a word in -o
    bool b = false; // after a word in -o
    bool c = false; // after a preposition-like word or a word in -e -i -\xE0
};

// The tag of a word: the lexicon's tag text when `lexicon` is given, else
// the suffix class "CV", "CN" or "CW"; updates the flags.
std::string word_tag(const char* word, const char* lexicon, TagFlags& flags);

} // namespace ita
