// The description builder (see GermanLexicon.h).
#include "GermanLexicon.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "ClosedClassWords.h"
#include "EspeakPhones.h"
#include "LetterClusters.h"
#include "dmor/Dmor.h"
#include "dmor/MorphData.h"
#include "ppx/PpxContext.h"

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

// After a joiner the grammar stands in state 6, which allows what state 0
// does and the joining "und" of number words (category NU), so that
// "^ein_und_zwanzig" is one word with no glottal onset on its "und".
constexpr int kJoinedState = 6;
const char* const kJoinedGrammar = "6 NU 7\n7 J 6\n";

// The grammar with every joiner leading to the joined state, which takes
// a copy of every transition that leaves state 0.
std::string WithJoinedState(const std::string& grammar) {
    std::istringstream in(grammar);
    std::string out, copies;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string from, symbol, to;
        if (line.empty() || line[0] == '#' || !(fields >> from >> symbol >> to)) {
            out += line + "\n";
            continue;
        }
        if (symbol == "J" && to == "0") line = from + " J " + std::to_string(kJoinedState);
        if (from == "0") copies += std::to_string(kJoinedState) + line.substr(1) + "\n";
        out += line + "\n";
    }
    return out + "# after a joiner\n" + copies + kJoinedGrammar;
}

// Number words join these parts unstressed and without a glottal onset.
const char* const kJoiningParts[] = {"und"};

// A form's vowel after a glottal onset made a plain one, its stress marks
// taken off.
std::string JoinedForm(const std::string& form) {
    static const char* const kPlain[][2] = {
        {"Hi", "i."}, {"HI", "I."}, {"He", "e."}, {"HE", "E."}, {"HF", "ae"}, {"Hy", "y."},
        {"HY", "Y."}, {"Hq", "oe"}, {"HQ", "OE"}, {"Hu", "u."}, {"HU", "U."}, {"Ho", "o."},
        {"HO", "O."}, {"Ha", "a."}, {"HA", "A."}, {"ai", "AI"}, {"au", "AU"}, {"oy", "OY"}};
    std::string plain;
    for (char c : form)
        if (c != '^' && c != ',') plain += c;
    for (const auto& [h, v] : kPlain)
        if (plain.rfind(std::string(h) + "\"", 0) == 0) return std::string(v) + plain.substr(2);
    return plain;
}

// The phonetic rules of set 0: every unit as it is, but a main stress
// after the first one of the word becomes secondary.
const char* const kStressRules = "0 P 0\n0 S1 1\n1 P 1\n1 S2 1\n0 %% -1\n1 %% -1\n";
// Set 1 leaves every unit as it is.
const char* const kSameRules = "0 P 0\n0 S1 0\n0 %% -1\n";

// A part of a pre-processing word: its key (code page 437, lower case, the
// caret kept) and its text without carets (UTF-8, for the pronouncer).
struct Part {
    std::string key, utf8;
    bool caret = false;
};

bool KeyLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x81 || c == 0xE1 ||
           c == 0x82 || c == 0x85 || c == 0x8A || c == 0x87 || c == 0xA4;
}

// One part (1252, no joints) to its key and text; false for a part with
// anything but letters and carets.
bool MakePart(const std::string& w, Part& p) {
    p = {};
    for (unsigned char c : w) {
        if (c == '^') {
            p.key += '^';
            p.caret = true;
            continue;
        }
        if (c >= 0x80 && c < 0xA0) return false;
        const uint8_t low = ger::GermanLower(kPpx1252To437[c]);
        if (!KeyLetter(low)) return false;
        p.key += static_cast<char>(low);
        if (c < 0x80) {
            p.utf8 += static_cast<char>(c);
        } else {
            p.utf8 += static_cast<char>(0xC0 | c >> 6);
            p.utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return !p.utf8.empty() && p.key.size() < 40;
}

// Whether key is made of two or more known parts, the last one possibly an
// ending.
bool Composed(const std::string& key, const std::unordered_set<std::string>& parts,
              const std::unordered_set<std::string>& endings) {
    const size_t n = key.size();
    std::vector<int> pieces(n + 1, -1); // least pieces to reach a position
    pieces[0] = 0;
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i] < 0) continue;
        for (size_t j = i + 1; j <= n; ++j) {
            const std::string piece = key.substr(i, j - i);
            if (!parts.count(piece) && !(j == n && i > 0 && endings.count(piece))) continue;
            if (pieces[j] < 0 || pieces[i] + 1 < pieces[j]) pieces[j] = pieces[i] + 1;
        }
    }
    return pieces[n] >= 2;
}

// The main stress on a stressed part: espeak-ng's own, else its secondary
// one, else the first vowel.
void Stressed(std::string& form) {
    if (form.find('^') != std::string::npos) return;
    if (const size_t c = form.find(','); c != std::string::npos) {
        form[c] = '^';
        return;
    }
    for (size_t d = 0; d + 2 < form.size(); d += 3)
        if (form[d + 2] == '"' && IsVowelCode(form.substr(d, 2))) {
            form.insert(d, "^");
            return;
        }
}

// Words espeak-ng stresses on the wrong vowel: the key and the number of
// the vowel that carries the main stress.
struct StressFix {
    const char* key;
    int vowel;
};
constexpr StressFix kStressFixes[] = {{"b\x81ro", 2}};

void FixStress(const std::string& key, std::string& form) {
    for (const StressFix& fix : kStressFixes) {
        if (key != fix.key) continue;
        std::string plain;
        for (char c : form)
            if (c != '^' && c != ',') plain += c;
        int vowel = 0;
        for (size_t d = 0; d + 2 < plain.size(); d += 3)
            if (plain[d + 2] == '"' && IsVowelCode(plain.substr(d, 2)) && ++vowel == fix.vowel) {
                plain.insert(d, "^");
                form = plain;
                return;
            }
    }
}

} // namespace

std::string BuildDescription(const std::vector<ListWord>& words, const Pronounce& pronounce,
                             LexiconFigures& f, const std::vector<std::string>& fixedWords,
                             const WordOrder* order) {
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
    affixes += "J _ %\nJ - %\n";

    // the parts of the pre-processing's words; parts made of other parts
    // (ordinals, units with a prefix) are left to the word grammar
    std::vector<Part> parts;
    std::unordered_set<std::string> partSeen;
    for (const std::string& w : fixedWords) {
        size_t from = 0;
        for (size_t i = 0; i <= w.size(); ++i) {
            if (i < w.size() && w[i] != '_' && w[i] != '-') continue;
            Part p;
            if (i > from && MakePart(w.substr(from, i - from), p) && partSeen.insert(p.key).second)
                parts.push_back(p);
            from = i + 1;
        }
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.key.size() < b.key.size(); });
    // only the ordinals' endings compose parts: "s^echs" is a word of its
    // own, not "s^ech" with an ending
    std::unordered_set<std::string> partKeys,
        endingKeys = {"te", "ten", "ter", "tes", "tens", "ste", "sten", "ster", "stes", "stens"};
    std::string fixedLex;
    std::unordered_set<std::string> fixedTaken;
    for (const Part& p : parts) {
        if (Composed(p.key, partKeys, endingKeys)) continue;
        std::string form;
        if (!pronounce(p.utf8, form)) {
            ++f.fixedUnread;
            continue;
        }
        FixStress(p.key, form);
        partKeys.insert(p.key);
        if (p.caret) Stressed(form);
        fixedLex += "W " + p.key + " " + form + "\n";
        for (const char* joining : kJoiningParts)
            if (p.key == joining) fixedLex += "NU " + p.key + " " + JoinedForm(form) + " 0\n";
        fixedTaken.insert(p.key);
        Units(form, units);
        ++f.fixedParts;
    }

    // every candidate's form, so the phonetic pairs cover whatever is taken
    std::vector<Candidate> candidates;
    std::unordered_set<std::string> listKeys;
    for (const ListWord& w : words) listKeys.insert(w.key);
    std::unordered_set<std::string> stemKeys;
    for (const ListWord& w : words) {
        std::string form;
        if (!pronounce(w.text, form)) continue;
        FixStress(w.key, form);
        ++f.pronounced;
        if (taken.count(w.key) || fixedTaken.count(w.key)) continue;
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
    auto byUse = [](const Candidate& a, const Candidate& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.key.size() != b.key.size()) return a.key.size() < b.key.size();
        return a.key < b.key;
    };
    std::sort(candidates.begin(), candidates.end(), byUse);
    // by frequency: the office words, then the most common words of the
    // counted texts, then the rest by usefulness
    std::vector<Candidate> ordered = candidates;
    if (order != nullptr) {
        std::unordered_map<std::string, size_t> office;
        for (const std::string& w : order->office) {
            std::string key;
            if (GermanKey(w, key) && !office.count(key)) {
                const size_t rank = office.size();
                office[key] = rank;
            }
        }
        std::unordered_set<std::string> have;
        for (const Candidate& c : ordered) have.insert(c.key);
        for (const std::string& w : order->office) {
            std::string key, form;
            if (!GermanKey(w, key) || have.count(key) || taken.count(key) || fixedTaken.count(key) ||
                !pronounce(w, form))
                continue;
            have.insert(key);
            Units(form, units);
            ordered.push_back({key, form, false, 1});
        }
        std::vector<std::pair<long, std::string>> common;
        for (const Candidate& c : ordered)
            if (const auto n = order->counts.find(c.key); n != order->counts.end() && c.score > 0)
                common.emplace_back(-n->second, c.key);
        std::sort(common.begin(), common.end());
        std::unordered_map<std::string, size_t> commonRank;
        for (size_t i = 0; i < common.size() && i < order->common; ++i) commonRank[common[i].second] = i;
        auto rank = [&](const Candidate& c) -> std::pair<int, size_t> {
            if (const auto o = office.find(c.key); o != office.end()) return {0, o->second};
            if (const auto r = commonRank.find(c.key); r != commonRank.end()) return {1, r->second};
            return {2, 0};
        };
        std::stable_sort(ordered.begin(), ordered.end(), [&](const Candidate& a, const Candidate& b) {
            return rank(a) < rank(b);
        });
    }
    f.candidates = ordered.size();

    // the tables filled in the engine's load order, clusters before the
    // morphemes so that they always fit
    std::string ptwol;
    for (const std::string& u : units) {
        if (u == "^") {
            ptwol += "S1 ^ ^\nS2 ^ ,\n";
            continue;
        }
        ptwol += "P " + u + " " + u + "\n";
    }
    // fills a block as the engine's load would; the morphemes taken
    auto fill = [&](Simulation& sim, const std::vector<Candidate>& list) {
        for (const std::string& u : units) {
            if (u == "^") {
                sim.add(dmor::kClassPhonetic, "S1", u, u);
                sim.add(dmor::kClassPhonetic, "S2", u, ",");
                continue;
            }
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
        simulate(fixedLex, dmor::kClassMorpheme);
        size_t n = 0;
        for (const Candidate& c : list) {
            if (!sim.fits(c.form)) break;
            sim.add(dmor::kClassMorpheme, "W", c.key, c.form);
            ++n;
        }
        return n;
    };
    const size_t takenCount = fill(sim, ordered);
    morphLex = affixes + fixedLex;
    std::unordered_set<std::string> inLexicon(taken.begin(), taken.end());
    inLexicon.insert(fixedTaken.begin(), fixedTaken.end());
    for (size_t i = 0; i < takenCount; ++i) {
        const Candidate& c = ordered[i];
        morphLex += "W " + c.key + " " + c.form + "\n";
        inLexicon.insert(c.key);
        ++f.morphemes;
        if (c.stem) ++f.stems;
        f.lastTaken.push_back(c.key);
        if (f.lastTaken.size() > 5) f.lastTaken.erase(f.lastTaken.begin());
    }
    if (order != nullptr) {
        // the held-out words the lexicon holds, in this order and in the
        // usefulness order alone
        Simulation alone;
        const size_t aloneCount = fill(alone, candidates);
        std::unordered_set<std::string> aloneLexicon(taken.begin(), taken.end());
        aloneLexicon.insert(fixedTaken.begin(), fixedTaken.end());
        for (size_t i = 0; i < aloneCount; ++i) aloneLexicon.insert(candidates[i].key);
        f.heldOut = order->heldOut.size();
        for (const std::string& k : order->heldOut) {
            f.heldOutKnown += inLexicon.count(k);
            f.heldOutKnownByUse += aloneLexicon.count(k);
        }
        for (const std::string& w : order->office) {
            std::string key;
            if (GermanKey(w, key)) {
                ++f.officeWords;
                f.officeKnown += inLexicon.count(key);
                f.officeKnownByUse += aloneLexicon.count(key);
            }
        }
    }
    f.entries = sim.block().entryCount();
    f.nodes = sim.block().nodeCount();
    f.stringBytes = sim.stringUse();

    return "# German morphology made by german-data from the word list and espeak-ng\n"
           "[PTwolLex0]\n" + ptwol + "[PTwolGram0]\n" + kStressRules + "[PTwolGram1]\n" + kSameRules + "[FuncLex]\n" + funcLex + "[MorphLex]\n" + morphLex +
           "[ClusLex]\n" + clusLex + "[WordGram]\n" + WithJoinedState(grammar);
}

} // namespace germanwords
