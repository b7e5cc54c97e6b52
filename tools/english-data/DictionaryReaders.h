// Readers of the two dictionary editions the lexicon is made from: the
// recogniser's pronouncing dictionary (lines "word PH PH ...", variants
// "word(2)" after the first; no stress) and festival's stressed CMU
// edition (lines ("word" pos (((ph ph) 1) ((ph) 0)))): the stress of each
// syllable, and the whole entries of the words it gives more than once
// (its homographs by part of speech, as "record" n and v). Called by the
// lexicon converter.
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

// One entry of festival's edition: its part of speech ("n", "v", "v_p",
// "j", "dt", "nil", or a name of festival's own as "riid"), its phones in
// ARPAbet upper case ("ax" as "AH") and each syllable's stress.
struct FestivalEntry {
    std::string pos;
    std::string phones;
    std::vector<int> stresses;
};

// word -> every entry of a plain word, in file order. Reads the
// dictionary and festival's lexicon addenda alike (a line's first
// "("word" pos (((" starts its entry).
std::map<std::string, std::vector<FestivalEntry>> read_festival_entries(std::istream& in);

} // namespace endata
