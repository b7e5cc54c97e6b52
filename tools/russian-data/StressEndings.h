// The ending rule of stress fitted on the word list: for every ending of up
// to five letters and number of vowels (six or more together) the place of
// the stress, counted from the last vowel, that most of the list's forms
// with that ending have, by the transcriber. Endings met fewer than
// `minCount` times are not listed; an ending whose place is the one its
// next shorter listed ending (or, for the empty ending, the middle vowel)
// already gives is left out, so the table is small. The engine reads it
// from stress.end (russian/RusStressEndings.h). Called by the russian-data
// tool and its tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rudata {

struct StressSample {
    std::u32string word; // lower case, without ё
    int primary;         // 1-based stressed vowel
};

struct StressEndingRule {
    std::string ending; // CP866, lower case
    int vowels;         // 1..6
    int fromLast;       // 0: the last vowel
};

// The rules, sorted as stress.end wants them.
std::vector<StressEndingRule> FitStressEndings(const std::vector<StressSample>& samples,
                                               int minCount);

// The text of stress.end (CP866) with `head` as its comment lines.
std::string StressEndingsText(const std::vector<StressEndingRule>& rules, const std::string& head);

// The rules packed as the engine's records.
std::vector<uint8_t> PackStressEndings(const std::vector<StressEndingRule>& rules);

// Writes "<path>.blk", the prebuilt block of the stress.end text at `path`
// (what the engine's reader would parse from it, stamped with the text's
// size and hash); false with `error` set.
bool WriteStressEndingsBlock(const std::string& path, std::string* error);

// The vowel the packed rules stress in `word` (UTF-32, any case).
int EndingRuleVowel(const std::vector<uint8_t>& packed, const std::u32string& word);

} // namespace rudata
