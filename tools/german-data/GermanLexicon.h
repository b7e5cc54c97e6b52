// The German morphology's description (the sections make-german-data's
// writer turns into the eleven files) made from the word list and the
// words' pronunciations: the closed classes as function words, the most
// useful list words and verb stems as morphemes (as many as the
// morphology's fixed tables hold), the affixes, the letter clusters, the
// phonetic pairs and the word grammar. Called by german-data and its tests.
//
// Usefulness: a word counts 1 and the list words it helps split into
// known parts (word + word, word + linking element + word, word +
// ending), since the grammar joins morphemes that way; equal counts go
// shorter first. With a word order (see WordOrder) the office words and
// the most frequent words go first. The tables are filled in a real
// MorphData block as the engine fills them, stopping a margin short of
// each limit.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "WordList.h"

namespace germanwords {

// A word (UTF-8) to its lexicon form; false when it has none.
using Pronounce = std::function<bool(const std::string& utf8, std::string& form)>;

struct LexiconFigures {
    size_t listWords = 0;     // usable words of the list
    size_t pronounced = 0;    // with a form
    size_t candidates = 0;    // morpheme candidates (words and stems)
    size_t functionWords = 0; // closed-class entries
    size_t morphemes = 0;     // morpheme entries taken
    size_t stems = 0;         // of them verb stems
    size_t clusters = 0;      // cluster entries
    size_t fixedParts = 0;    // parts of the pre-processing's words taken
    size_t fixedUnread = 0;   // of them without a pronunciation (left to the clusters)
    int entries = 0, nodes = 0, stringBytes = 0; // the block's use
    std::vector<std::string> lastTaken; // the last few morphemes taken
    // with a word order: held-out words (tokens) and office words the
    // lexicon holds, in that order and in the usefulness order alone
    size_t heldOut = 0, heldOutKnown = 0, heldOutKnownByUse = 0;
    size_t officeWords = 0, officeKnown = 0, officeKnownByUse = 0;
};

// The order of the morphemes by frequency: the office words first, then
// the `common` most frequent candidates of the counts, then usefulness.
struct WordOrder {
    std::vector<std::string> office;               // UTF-8
    std::unordered_map<std::string, long> counts;  // by key
    size_t common = 2000;
    std::vector<std::string> heldOut;              // keys, measured only
};

// `fixedWords` are the words the pre-processing writes (1252, with its
// marks "^" and "_", see PreprocessingWords.h): their parts go in before
// any list word, keyed with their carets, so every one of them is read.
std::string BuildDescription(const std::vector<ListWord>& words, const Pronounce& pronounce,
                             LexiconFigures& figures,
                             const std::vector<std::string>& fixedWords = {},
                             const WordOrder* order = nullptr);

} // namespace germanwords
