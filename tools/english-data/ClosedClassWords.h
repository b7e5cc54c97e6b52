// The closed-class words of the English lexicon with their Penn tags,
// most frequent reading first: determiners, pronouns, prepositions,
// conjunctions, modals and auxiliaries, wh-words, particles, and every
// closed-class word the tagger's contextual rules name. WordNet has no
// such words (or only odd noun senses of them), so the converter takes
// their tags from here and WordNet's for the rest.
#pragma once

#include <span>

namespace endata {

struct ClosedWord {
    const char* word;
    const char* tags; // "/DT", "/IN/RB/RP"
};

std::span<const ClosedWord> closed_class_words();
// The tags of a closed-class word, or null.
const char* closed_class_tags(const char* word);

} // namespace endata
