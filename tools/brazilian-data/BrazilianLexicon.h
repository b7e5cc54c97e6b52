// The grammatical lexicon of the real Brazilian voices: the closed classes
// of Portuguese (articles, prepositions and their contractions, clitic and
// other pronouns, conjunctions), common adverbs and verbs of being and
// having, the numerals, and the nouns the cheque program speaks, each with
// its class set. Written in the lexicon's accent notation, sorted by byte
// for the look-up's bisection, one 27-byte record a word.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bdata {

// (word in the accent notation, class set), sorted, each word once.
std::vector<std::pair<std::string, uint32_t>> LexiconEntries();

// The lexicon file.
std::string LexiconFile();

} // namespace bdata
