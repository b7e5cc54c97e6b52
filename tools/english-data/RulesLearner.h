// Letter-to-sound rules learned from the pronouncing dictionary, for the
// words the lexicon does not hold. Each word's letters are aligned with
// its phones (a letter says nothing, one phone or two; alignment by
// repeated best paths over the counts of the previous round, seeded by
// letters and phones at like places in their words). Every letter run of
// one to five letters, also one that ends the word, then becomes a
// correspondence for each phone string it was aligned with, weighted by
// how often it says that string and by its length (the best-path search
// adds weights, so a confident longer run beats its letters one by one).
// The result is a description for the rules writer (EnglishRulesWriter.h).
// Called by english-data and its tests.
#pragma once

#include <string>
#include <vector>

#include "EnglishRulesWriter.h"

namespace endata {

struct TrainingWord {
    std::string letters;             // a to z only
    std::vector<std::string> phones; // MRPA, no marks
};

struct LearnOptions {
    int rounds = 4;
    // Chosen on the held-out words: longer runs or lower bars give more
    // correspondences than the loaded set's 16-bit numbers hold.
    size_t longestRun = 5;
    long minCount = 5;       // a run's string must be seen this often
    double minShare = 0.15;  // and be at least this share of the run's readings
};

// The phones of a lexicon pronunciation without stress and syllable marks.
std::vector<std::string> plain_phones(const std::string& pron);

engrules::RulesSource learn_rules(const std::vector<TrainingWord>& words, const LearnOptions& options);

} // namespace endata
