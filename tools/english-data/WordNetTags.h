// Parts of speech of open-class words from WordNet's database files
// (index.noun/verb/adj/adv for the base forms and their tagged-sense
// counts, noun/verb/adj/adv.exc for irregular forms): a word gets the
// Penn tags its base and inflected readings allow, most frequent first
// (the tagger starts from the first). Inflections follow WordNet's own
// detachment rules ("dogs" NNS of "dog", "barked" VBD/VBN of "bark").
// Read by the lexicon converter; a folder that lacks a file is an error.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace endata {

class WordNetTags {
  public:
    // Reads the eight files of `dir`; false with `error` naming the file.
    bool load(const std::string& dir, std::string& error);
    // Adds one base form (tests state small databases this way): pos is
    // one of "n", "v", "a", "r".
    void add_base(const std::string& lemma, char pos, long count);
    void add_exception(const std::string& form, char pos, const std::string& base);
    // The tags of a lower-case word, most frequent reading first; none
    // for a word WordNet does not know.
    std::vector<std::string> tags(const std::string& word) const;
    size_t base_count() const { return bases_.size(); }

  private:
    // lemma -> per part of speech (n v a r) the tagged-sense count + 1, 0
    // when the lemma lacks that part.
    std::map<std::string, std::array<long, 4>> bases_;
    std::map<std::string, std::vector<std::pair<int, std::string>>> exceptions_;
    long count(const std::string& lemma, int pos) const;
};

} // namespace endata
