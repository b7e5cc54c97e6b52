// WordNet's files read into base forms and exceptions, and the tags of a
// word from them (see WordNetTags.h).
#include "WordNetTags.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace endata {
namespace {

// This order is the index used throughout: pos_index, the four counts per lemma, the "nvar"
// letters in load and the numbers passed to count must all agree with it.
constexpr const char* kPosNames[4] = {"noun", "verb", "adj", "adv"};

// WordNet marks satellite adjectives "s"; they share the adjective's slot. Any other letter gives
// -1, which callers must test before using it as an index.
int pos_index(char pos) {
    switch (pos) {
    case 'n': return 0;
    case 'v': return 1;
    case 'a':
    case 's': return 2;
    case 'r': return 3;
    default: return -1;
    }
}

// One rule: take suffix off the word, put ending in its place, and if that is a known base form
// the word may bear tag.
struct Detach {
    const char* suffix;
    const char* ending;
    const char* tag;
};

// WordNet's detachment rules per part of speech, with the tag of the
// inflected form.
constexpr Detach kNoun[] = {{"s", "", "NNS"},     {"ses", "s", "NNS"}, {"xes", "x", "NNS"},
                            {"zes", "z", "NNS"},  {"ches", "ch", "NNS"}, {"shes", "sh", "NNS"},
                            {"men", "man", "NNS"}, {"ies", "y", "NNS"}};
// Rules overlap on purpose, since the lookup of the base decides: "baked" gives "bake" and "bak",
// and only a base that WordNet lists yields a tag.
constexpr Detach kVerb[] = {{"s", "", "VBZ"},    {"ies", "y", "VBZ"}, {"es", "e", "VBZ"},
                            {"es", "", "VBZ"},   {"ed", "e", "VBD"},  {"ed", "", "VBD"},
                            {"ing", "e", "VBG"}, {"ing", "", "VBG"}};
constexpr Detach kAdj[] = {{"er", "", "JJR"}, {"est", "", "JJS"}, {"er", "e", "JJR"}, {"est", "e", "JJS"}};

} // namespace

// Needs both the index and the exception file of all four parts of speech. On the first one that
// cannot be opened it returns false with the path in error, and what was read before stays loaded.
bool WordNetTags::load(const std::string& dir, std::string& error) {
    for (int p = 0; p < 4; ++p) {
        const std::string path = dir + "/index." + kPosNames[p];
        std::ifstream in(path);
        if (!in) return error = "cannot read " + path, false;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == ' ') continue; // the licence head
            std::istringstream f(line);
            std::string lemma, pos;
            long synsets = 0, pointers = 0, senses = 0, tagged = 0;
            // The pointer symbols vary in number, so their count is read first and that many are
            // skipped; only then do the sense count and the tagged-sense count come next.
            f >> lemma >> pos >> synsets >> pointers;
            for (std::string skip; pointers-- > 0;)
                f >> skip;
            if (!(f >> senses >> tagged) || pos.size() != 1) continue;
            // Compounds and abbreviations written with these characters are left out, so tags
            // finds nothing for them.
            if (lemma.find_first_of("_-.") != std::string::npos) continue;
            add_base(lemma, pos[0], tagged);
        }
        const std::string exc = dir + "/" + kPosNames[p] + ".exc";
        std::ifstream ex(exc);
        if (!ex) return error = "cannot read " + exc, false;
        for (std::string line; std::getline(ex, line);) {
            std::istringstream f(line);
            std::string form, base;
            // Only the first base on a line is used.
            if (f >> form >> base) add_exception(form, "nvar"[p], base);
        }
    }
    return true;
}

void WordNetTags::add_base(const std::string& lemma, char pos, long count) {
    const int p = pos_index(pos);
    if (p < 0) return;
    auto& counts = bases_.try_emplace(lemma, std::array<long, 4>{}).first->second;
    // One is added so that a lemma listed with a tagged count of 0 is stored as 1 and differs from
    // an unknown one, which count reports as 0. A lemma met twice keeps the larger count.
    counts[static_cast<size_t>(p)] = std::max(counts[static_cast<size_t>(p)], count + 1);
}

void WordNetTags::add_exception(const std::string& form, char pos, const std::string& base) {
    const int p = pos_index(pos);
    // A form equal to its base is skipped, as the plain lookup in tags covers it.
    if (p >= 0 && form != base) exceptions_[form].emplace_back(p, base);
}

long WordNetTags::count(const std::string& lemma, int pos) const {
    const auto it = bases_.find(lemma);
    return it == bases_.end() ? 0 : it->second[static_cast<size_t>(pos)];
}

std::vector<std::string> WordNetTags::tags(const std::string& word) const {
    std::vector<std::pair<long, std::string>> found; // count, tag
    // Each tag is kept once with its highest count, however many rules lead to it, and a count of
    // 0 means no such base, so nothing is added.
    auto add = [&](long n, const std::string& tag) {
        if (n <= 0) return;
        for (auto& f : found)
            if (f.second == tag) {
                f.first = std::max(f.first, n);
                return;
            }
        found.emplace_back(n, tag);
    };
    add(count(word, 0), "NN");
    add(count(word, 1), "VB");
    // A base verb reads as infinitive and as present with the same count; the stable sort below
    // then keeps VB before VBP.
    add(count(word, 1), "VBP");
    add(count(word, 2), "JJ");
    add(count(word, 3), "RB");
    const auto inflect = [&](const auto& rules, int pos) {
        for (const Detach& d : rules) {
            const std::string suffix = d.suffix;
            // At least one letter must remain before the suffix, so "s" or "ing" alone is no
            // inflected form.
            if (word.size() <= suffix.size() || !word.ends_with(suffix)) continue;
            const std::string base = word.substr(0, word.size() - suffix.size()) + d.ending;
            const long n = count(base, pos);
            add(n, d.tag);
            // A regular past form serves as participle too, so VBN gets the same count.
            if (std::string(d.tag) == "VBD") add(n, "VBN");
        }
    };
    inflect(kNoun, 0);
    inflect(kVerb, 1);
    inflect(kAdj, 2);
    // Irregular forms borrow the count of their base: an entry "went go" gives VBD and VBN with
    // the verb count of "go". Adverb exceptions add no tag.
    if (const auto it = exceptions_.find(word); it != exceptions_.end())
        for (const auto& [pos, base] : it->second) {
            const long n = count(base, pos);
            if (pos == 0) add(n, "NNS");
            if (pos == 2) add(n, word.ends_with("st") ? "JJS" : "JJR");
            if (pos == 1 && word.ends_with("ing")) {
                add(n, "VBG");
            } else if (pos == 1) {
                add(n, "VBD");
                add(n, "VBN");
            }
        }
    // Most frequent reading first; equal counts keep the order in which the tags were found, base
    // forms before inflected ones.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

} // namespace endata
