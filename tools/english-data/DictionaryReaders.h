// Readers of the two dictionary editions the lexicon is made from: the
// recogniser's pronouncing dictionary (lines "word PH PH ...", variants
// "word(2)" after the first; no stress) and festival's stressed CMU
// edition (lines ("word" pos (((ph ph) 1) ((ph) 0)))), of which only the
// stress of each syllable is taken. Called by the lexicon converter.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace endata {

struct DictWord {
    std::string word;
    std::string phones; // ARPAbet, upper case, blank-separated
};

// The first pronunciation of each word made of lower-case letters and
// apostrophes, in file order; other words and variants are passed over.
std::vector<DictWord> read_pronouncing_dictionary(std::istream& in);

// word -> the stress (0, 1, 2) of each of its syllables, from the first
// entry of each word.
std::map<std::string, std::vector<int>> read_stressed_dictionary(std::istream& in);

} // namespace endata
