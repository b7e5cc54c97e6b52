// The English lexicon's source lines from the dictionaries: each word of
// the pronouncing dictionary with its tags (the closed-class table, else
// WordNet's open-class readings, else none and the tagger guesses) and
// its pronunciation in the lexicon's MRPA form; closed-class words the
// dictionary lacks are left out. The lines are what the lexicon writer
// reads ("word /NN/VB phones"). Called by english-data and its tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "DictionaryReaders.h"
#include "WordNetTags.h"
#include "exsc/PhoneTries.h"

namespace endata {

struct LexiconLine {
    std::string word, tags, pron; // tags "/NN/VB" or empty
};

struct ConversionCounts {
    size_t words = 0, tagged = 0, closedClass = 0, stressGiven = 0, notConverted = 0;
};

std::vector<LexiconLine> convert_lexicon(const std::vector<DictWord>& dict,
                                         const std::map<std::string, std::vector<int>>& stresses,
                                         const WordNetTags& wordnet, const eng::PhoneTries& tries,
                                         ConversionCounts& counts);

std::string lexicon_source_text(const std::vector<LexiconLine>& lines);

// The dictionary words the letter-to-sound rules are not learned from
// (every tenth converted line), on which their accuracy is measured.
inline bool held_out(size_t line) {
    return line % 10 == 9;
}

} // namespace endata
