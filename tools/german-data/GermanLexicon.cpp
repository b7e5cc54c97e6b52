// The description builder (see GermanLexicon.h).
#include "GermanLexicon.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "ClosedClassWords.h"
#include "LetterClusters.h"
#include "dmor/MorphData.h"

namespace germanwords {

namespace {

// Room left in each table for what the simulation may place differently.
constexpr int kEntryMargin = 50;
constexpr int kNodeMargin = 300;
constexpr int kStringMargin = 2000;

struct Candidate {
    std::string key, form;
    bool stem = false;
    long score = 0;
};

// The units the phonetic rule sets cut a form into (see the writer).
void Units(const std::string& s, std::set<std::string>& out) {
    for (size_t d = 0; d < s.size();) {
        const size_t len = d + 2 < s.size() && s[d + 2] == '"' ? 3 : 1;
        out.insert(s.substr(d, len));
        d += len;
    }
}

// The block the builder fills as the engine's load would.
class Simulation {
  public:
    Simulation() : bytes_(dmor::kMorphDataSize), m_(bytes_.data(), true) { dmor::InitLexAndSym(m_); }
    bool fits(const std::string& form) const {
        return m_.entryCount() < dmor::kEntryMax - kEntryMargin &&
               m_.nodeCount() + 2 < dmor::kNodeMax - kNodeMargin &&
               stringUse() + static_cast<int>(form.size()) + 1 < dmor::kStringTableSize - kStringMargin;
    }
    void add(int cls, const std::string& category, const std::string& key, const std::string& form) {
        m_.addLexEntry(cls, m_.symbolIndex(category), key, form, 1);
    }
    int stringUse() const { return m_.i32(dmor::kOffStringUse); }
    const dmor::MorphBlock& block() const { return m_; }

  private:
    std::vector<uint8_t> bytes_;
    dmor::MorphBlock m_;
};

const char* const kWordGrammar =
    "# open-class words, compounds, endings, linking elements, prefixes\n"
    "0 W 2\n2 W 2 3\n2 L 3 2\n3 W 2\n2 S 4 2\n2 %A -1\n4 %A -1\n0 PX 5\n5 W 2\n"
    "# letter clusters, the first vowel stressed, after a prefix or a word too\n"
    "0 C 10\n10 C 10\n0 V 11\n10 V 11\n11 C 11\n11 U 11\n5 C 10\n5 V 11\n10 %A -1\n11 %A -1\n"
    "2 C 12\n2 U 12\n4 C 12\n4 U 12\n12 C 12\n12 U 12\n12 %A -1\n10 W 2 2\n11 W 2 2\n"
    "# the joiner of word pieces\n"
    "2 J 0\n4 J 0\n10 J 0\n11 J 0\n12 J 0\n";

} // namespace

std::string BuildDescription(const std::vector<ListWord>& words, const Pronounce& pronounce,
                             LexiconFigures& f) {
    f = {};
    f.listWords = words.size();
    Simulation sim;
    std::string funcLex, morphLex, clusLex, grammar = kWordGrammar;
    std::set<std::string> units;
    std::unordered_set<std::string> taken;

    // function words, their classes and grammar states from 20 on
    int state = 20;
    for (const ClosedClass& c : ClosedClasses()) {
        for (std::string_view w : c.words) {
            std::string key, form;
            if (!GermanKey(w, key) || taken.count(key) || !pronounce(std::string(w), form)) continue;
            taken.insert(key);
            funcLex += std::string(c.category) + " " + key + " " + form + "\n";
            Units(form, units);
            ++f.functionWords;
        }
        grammar += "0 " + std::string(c.category) + " " + std::to_string(state) + "\n" +
                   std::to_string(state) + " " + c.wordClass + " -1\n" + std::to_string(state) +
                   " J 0\n";
        ++state;
    }
    for (const Cluster& c : LetterClusters()) {
        if (c.stressed) {
            clusLex += std::string("V ") + c.key + " " + c.stressed + " 3\n";
            Units(c.stressed, units);
            ++f.clusters;
        }
        clusLex += std::string(c.stressed ? "U " : "C ") + c.key + " " + c.unstressed + " 3\n";
        Units(c.unstressed, units);
        ++f.clusters;
    }
    std::string affixes;
    for (const Affix& a : Affixes()) {
        affixes += std::string(a.category) + " " + a.key + " " + a.form + "\n";
        Units(a.form, units);
    }
    affixes += "J _ %\n";

    // every candidate's form, so the phonetic pairs cover whatever is taken
    std::vector<Candidate> candidates;
    std::unordered_set<std::string> listKeys;
    for (const ListWord& w : words) listKeys.insert(w.key);
    std::unordered_set<std::string> stemKeys;
    for (const ListWord& w : words) {
        std::string form;
        if (!pronounce(w.text, form)) continue;
        ++f.pronounced;
        if (taken.count(w.key)) continue;
        Units(form, units);
        candidates.push_back({w.key, form, false, 0});
        // a verb's stem, for the forms the list does not hold
        static const std::string en = "@.\"n.\"";
        if (!w.capital && w.key.size() >= 5 && w.key.ends_with("en") && form.ends_with(en)) {
            const std::string stem = w.key.substr(0, w.key.size() - 2);
            const std::string stemForm = form.substr(0, form.size() - en.size());
            if (!listKeys.count(stem) && !taken.count(stem) && stemKeys.insert(stem).second &&
                stemForm.find('^') != std::string::npos)
                candidates.push_back({stem, stemForm, true, 0});
        }
    }
    // usefulness: the list words each candidate helps to split into
    // known parts (word + word, word + linking element + word, word + ending)
    std::unordered_set<std::string> known = listKeys;
    for (const Candidate& c : candidates) known.insert(c.key);
    std::unordered_set<std::string> endings, links;
    for (const Affix& a : Affixes()) (a.category[0] == 'S' ? endings : links).insert(a.key);
    std::unordered_map<std::string, long> helps;
    for (const std::string& w : listKeys) {
        for (size_t i = 3; i + 1 < w.size(); ++i) {
            const std::string left = w.substr(0, i);
            if (!known.count(left)) continue;
            const std::string right = w.substr(i);
            if (known.count(right) && right.size() >= 3) {
                ++helps[left];
                ++helps[right];
                continue;
            }
            if (endings.count(right)) {
                ++helps[left];
                continue;
            }
            for (size_t l = 1; l <= 2 && l + 3 <= right.size(); ++l)
                if (links.count(right.substr(0, l)) && known.count(right.substr(l))) {
                    ++helps[left];
                    ++helps[right.substr(l)];
                    break;
                }
        }
    }
    for (Candidate& c : candidates) {
        const auto h = helps.find(c.key);
        c.score = 1 + (h == helps.end() ? 0 : h->second);
        // short open-class words and words without a vowel letter are no stems
        if (c.key.size() < 3 || c.key.find_first_of("aeiouy\x84\x94\x81") == std::string::npos)
            c.score = 0;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.key.size() != b.key.size()) return a.key.size() < b.key.size();
        return a.key < b.key;
    });
    f.candidates = candidates.size();

    // the tables filled in the engine's load order, clusters before the
    // morphemes so that they always fit
    std::string ptwol;
    for (const std::string& u : units) {
        ptwol += "P " + u + " " + u + "\n";
        sim.add(dmor::kClassPhonetic, "P", u, u);
    }
    auto simulate = [&](const std::string& lex, int cls) {
        std::istringstream in(lex);
        for (std::string cat, key, form, rest; in >> cat >> key >> form;) {
            std::getline(in, rest);
            sim.add(cls, cat, key, form == "%" ? "" : form);
        }
    };
    simulate(funcLex, dmor::kClassFunction);
    simulate(clusLex, dmor::kClassCluster);
    simulate(affixes, dmor::kClassMorpheme);
    morphLex = affixes;
    for (const Candidate& c : candidates) {
        if (!sim.fits(c.form)) break;
        sim.add(dmor::kClassMorpheme, "W", c.key, c.form);
        morphLex += "W " + c.key + " " + c.form + "\n";
        ++f.morphemes;
        if (c.stem) ++f.stems;
        f.lastTaken.push_back(c.key);
        if (f.lastTaken.size() > 5) f.lastTaken.erase(f.lastTaken.begin());
    }
    f.entries = sim.block().entryCount();
    f.nodes = sim.block().nodeCount();
    f.stringBytes = sim.stringUse();

    return "# German morphology made by german-data from the word list and espeak-ng\n"
           "[PTwolLex0]\n" + ptwol + "[FuncLex]\n" + funcLex + "[MorphLex]\n" + morphLex +
           "[ClusLex]\n" + clusLex + "[WordGram]\n" + grammar;
}

} // namespace germanwords
