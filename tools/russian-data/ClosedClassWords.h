// The Russian closed-class words the dictionary gets whatever the word
// list says, as any Russian grammar lists them: the unstressed
// prepositions, conjunctions and particles (read as clitics, no stress of
// their own), the negation particles (read before a verb or adjective),
// and the stressed pronouns, pronominal adverbs and the longer
// prepositions and conjunctions (their stress from the transcriber like
// every other word). Used by the russian-data tool's dictionary.
#pragma once

#include <string>
#include <vector>

namespace rudata {

enum class ClosedClass {
    Clitic,   // no stress: one entry without data
    Negation, // no stress, read with the next verb or adjective
    Stressed, // stressed pronoun, adverb, preposition or conjunction
};

struct ClosedWord {
    const char* word; // UTF-8, lower case; a stressed one with '+' before its stressed vowel
    ClosedClass kind;
};

const std::vector<ClosedWord>& ClosedClassWords();

// The word without its mark, and the 1-based vowel after the '+' (0: none).
std::u32string ClosedWordText(const ClosedWord& w);
int ClosedWordStress(const ClosedWord& w);

} // namespace rudata
