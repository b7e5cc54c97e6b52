// The English lexicon's source lines from the dictionaries: each word of
// the pronouncing dictionary with its tags (the closed-class table, else
// WordNet's open-class readings, else none and the tagger guesses) and
// its pronunciation in the lexicon's MRPA form; closed-class words the
// dictionary lacks are left out. The lines are what the lexicon writer
// reads ("word /NN/VB phones"). A word festival's CMU edition gives as
// homographs by part of speech gets one group per pronunciation, each
// with the tags that read it ("record /NN/JJ r * e . k @@ d // VB/VBP
// r @ . k * oo r d"). Called by english-data and its tests.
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
    // Further homograph groups: tags ("VB/VBP", no leading "/"), phones.
    std::vector<std::pair<std::string, std::string>> homographs;
};

// What the converter takes beyond the dictionary and its stresses: from
// festival's edition every entry of the words it gives more than once,
// per word stressed more than once the syllable of its main stress (-1
// unknown), and the British pronunciations (espeak-ng's en-gb, in MRPA).
// A word whose British pronunciation differs gets both, British first, as
// the lexicon keeps a variety's pronunciations ("w * oo . t @ / w * oo . t @@").
struct LexiconSources {
    std::map<std::string, std::vector<FestivalEntry>> entries;
    std::map<std::string, int> mainStress;
    std::map<std::string, std::string> british;
};

// Festival's part of speech for a Penn tag ("n" for NNS, "v_p" for VBN,
// "j" for JJR, "dt" for DT; empty for the others).
std::string festival_pos(const std::string& tag);

struct ConversionCounts {
    size_t words = 0, tagged = 0, closedClass = 0, stressGiven = 0, notConverted = 0;
    size_t homographs = 0, secondary = 0, british = 0;
};

std::vector<LexiconLine> convert_lexicon(const std::vector<DictWord>& dict,
                                         const std::map<std::string, std::vector<int>>& stresses,
                                         const WordNetTags& wordnet, const eng::PhoneTries& tries,
                                         ConversionCounts& counts, const LexiconSources* festival = nullptr);

// The pronunciations of a lexicon group: "british / american" when they
// differ, else the American one alone; with `sameMainStress` (a homograph's
// group) the British one only where its main stress is on the same vowel.
// A weak form without stress marks takes the British one without marks.
std::string with_british(const std::string& british, const std::string& american, bool sameMainStress,
                         const eng::PhoneTries* tries);

std::string lexicon_source_text(const std::vector<LexiconLine>& lines);

// The dictionary words the letter-to-sound rules are not learned from
// (every tenth converted line), on which their accuracy is measured.
inline bool held_out(size_t line) {
    return line % 10 == 9;
}

} // namespace endata
