// The letter clusters of German spelling with their usual readings: the
// cluster lexicon, through which the word grammar reads a word that no
// lexicon entry covers (a name, a rare compound), letter group by letter
// group, the first vowel stressed. Also the endings, linking elements and
// unstressed prefixes that join the lexicon's words into inflected forms
// and compounds. Keys are in the morphology's code page (DOS: a umlaut
// 0x84, o umlaut 0x94, u umlaut 0x81, sharp s 0xE1); forms in the codes.
// Called by german-data's lexicon builder.
#pragma once

#include <vector>

namespace germanwords {

struct Cluster {
    const char* key;
    const char* stressed;   // the form as the word's first vowel, or nullptr
    const char* unstressed; // the form elsewhere (a consonant's only form)
};

// Vowel clusters have both forms, consonant clusters the second only.
const std::vector<Cluster>& LetterClusters();

struct Affix {
    const char* category; // "S" ending, "L" linking element, "PX" prefix
    const char* key;
    const char* form;
};

const std::vector<Affix>& Affixes();

} // namespace germanwords
