// The lexicon conversion (see LexiconConverter.h).
#include "LexiconConverter.h"

#include <algorithm>
#include <sstream>

#include "ArpabetPhones.h"
#include "ClosedClassWords.h"
#include "SecondaryStress.h"
#include "exsc/Syllables.h"

namespace endata {
namespace {

// Festival's addenda name the two readings of "read" and "lead" by their
// sounds; they are the past forms and the others.
std::string addenda_pos(const std::string& pos) {
    if (pos == "red" || pos == "led") return "v_p";
    if (pos == "riid" || pos == "liid") return "present";
    return pos;
}

// The entry that reads `tag`: the one of its part of speech (a past form
// falls back on the verb; any tag but a past one takes a "present" entry),
// else the first.
const FestivalEntry& entry_for(const std::vector<FestivalEntry>& entries, const std::string& tag) {
    const std::string want = festival_pos(tag);
    for (const std::string& pos : {want, want == "v_p" ? std::string("v") : std::string(),
                                   want == "v_p" ? std::string() : std::string("present")})
        for (const FestivalEntry& e : entries)
            if (!pos.empty() && addenda_pos(e.pos) == pos) return e;
    return entries.front();
}

// The homograph groups of a word whose festival entries differ: its tags
// in order, each with its entry's pronunciation, neighbouring tags of one
// pronunciation joined (the lexicon stores a pronunciation once).
bool homograph_groups(LexiconLine& line, const std::vector<FestivalEntry>& entries,
                      const eng::PhoneTries& tries) {
    // A past-form reading festival gives ("read" as "red") makes the word a
    // past form even where WordNet lists no such form: its tags go last, so
    // the tagger's first choice stays.
    for (const FestivalEntry& e : entries)
        if (addenda_pos(e.pos) == "v_p")
            for (const char* past : {"/VBD", "/VBN"})
                if ((line.tags + "/").find(std::string(past) + "/") == std::string::npos) line.tags += past;
    std::vector<std::pair<std::string, std::string>> groups;
    for (size_t i = 1; i < line.tags.size();) {
        size_t j = line.tags.find('/', i);
        if (j == std::string::npos) j = line.tags.size();
        const std::string tag = line.tags.substr(i, j - i);
        i = j + 1;
        const FestivalEntry& e = entry_for(entries, tag);
        const std::string pron =
            lexicon_pron(tries, e.phones, with_secondary_stress(e.stresses, -1), tag.c_str());
        if (pron.empty()) return false;
        // Only neighbours join a group: the tag list, which the tagger's
        // rules match whole, keeps its order.
        if (groups.empty() || groups.back().second != pron)
            groups.emplace_back(tag, pron);
        else
            groups.back().first += "/" + tag;
    }
    if (groups.size() < 2) return false;
    line.tags = "/" + groups[0].first;
    line.pron = groups[0].second;
    line.homographs.assign(groups.begin() + 1, groups.end());
    return true;
}

std::string unstressed(const std::string& pron) {
    std::string out;
    std::istringstream in(pron);
    for (std::string tok; in >> tok;)
        if (tok != "*" && tok != "~") out += (out.empty() ? "" : " ") + tok;
    return out;
}

// The vowel (from 0) of each stress mark of a pronunciation, "*" as 1 and
// "~" as 2, in order.
std::vector<std::pair<int, int>> stress_places(const eng::PhoneTries& tries, const std::string& pron) {
    std::vector<std::pair<int, int>> out;
    std::istringstream in(pron);
    int vowel = 0, mark = 0;
    for (std::string tok; in >> tok;) {
        if (tok == "*" || tok == "~") {
            mark = tok == "*" ? 1 : 2;
        } else if (tok != "." && eng::vowel_class(tries, tok.c_str()) > 0) {
            if (mark) out.emplace_back(vowel, mark);
            ++vowel;
            mark = 0;
        }
    }
    return out;
}

int main_stress_vowel(const eng::PhoneTries& tries, const std::string& pron) {
    for (const auto& [vowel, mark] : stress_places(tries, pron))
        if (mark == 1) return vowel;
    return -1;
}

// An American pronunciation without the r that follows a vowel and is
// followed by no vowel of the same word; e r, i r, u r become the centring
// diphthongs e@, i@, u@ ("t * e r" gives "t * e@", "k * oo r d" "k * oo d").
std::string non_rhotic(const eng::PhoneTries& tries, const std::string& pron) {
    std::vector<std::string> t;
    std::istringstream in(pron);
    for (std::string tok; in >> tok;)
        t.push_back(tok);
    auto vowel = [&](const std::string& x) { return x != "." && eng::vowel_class(tries, x.c_str()) > 0; };
    std::vector<std::string> out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == "r" && !out.empty() && vowel(out.back())) {
            bool vowelNext = false;
            for (size_t j = i + 1; j < t.size() && !vowelNext; ++j) {
                if (t[j] == "*" || t[j] == "~" || t[j] == ".") continue;
                vowelNext = vowel(t[j]);
                break;
            }
            if (!vowelNext) {
                std::string& v = out.back();
                if (v == "e" || v == "i" || v == "u") v += "@";
                continue;
            }
        }
        out.push_back(t[i]);
    }
    std::string text;
    for (const std::string& x : out)
        text += (text.empty() ? "" : " ") + x;
    // A syllable point left at the end by a dropped r goes too.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, " .") == 0)
        text.resize(text.size() - 2);
    return text;
}

std::vector<std::string*> groups_of(LexiconLine& line) {
    std::vector<std::string*> out{&line.pron};
    for (auto& [tags, pron] : line.homographs)
        out.push_back(&pron);
    return out;
}

// Whether both pronunciations have a main stress, on different vowels.
bool other_main_stress(const eng::PhoneTries& tries, const std::string& a, const std::string& b) {
    const int x = main_stress_vowel(tries, a), y = main_stress_vowel(tries, b);
    return x >= 0 && y >= 0 && x != y;
}

// Phones that differ between two pronunciations (marks and syllable
// points left out): the edit distance of their phone sequences.
size_t phone_distance(const std::string& a, const std::string& b) {
    auto phones = [](const std::string& p) {
        std::vector<std::string> out;
        std::istringstream in(p);
        for (std::string tok; in >> tok;)
            if (tok != "*" && tok != "~" && tok != "." && tok != "/") out.push_back(tok);
        return out;
    };
    const auto x = phones(a), y = phones(b);
    std::vector<size_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= y.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[y.size()];
}

} // namespace

std::string with_british(const std::string& british, const std::string& american, bool sameMainStress,
                         const eng::PhoneTries* tries) {
    std::string gb = british;
    // espeak-ng stresses a word said alone; a weak form ("dh @") stays
    // unstressed in British too.
    if (american.find('*') == std::string::npos && american.find('~') == std::string::npos) gb = unstressed(gb);
    if (gb.empty() || gb == american) return american;
    if (sameMainStress && tries) {
        // One reading of a homograph: espeak-ng's is the one whose main
        // stress it shares.
        if (other_main_stress(*tries, gb, american)) return american;
    }
    return gb + " / " + american;
}

std::string festival_pos(const std::string& tag) {
    if (tag.rfind("NN", 0) == 0) return "n";
    if (tag == "VBD" || tag == "VBN") return "v_p";
    if (tag.rfind("VB", 0) == 0) return "v";
    if (tag.rfind("JJ", 0) == 0) return "j";
    if (tag == "DT") return "dt";
    return {};
}

std::vector<LexiconLine> convert_lexicon(const std::vector<DictWord>& dict,
                                         const std::map<std::string, std::vector<int>>& stresses,
                                         const WordNetTags& wordnet, const eng::PhoneTries& tries,
                                         ConversionCounts& counts, const LexiconSources* festival) {
    std::vector<LexiconLine> out;
    std::map<std::string, bool> seen;
    for (const DictWord& w : dict) {
        if (!seen.emplace(w.word, true).second) continue;
        LexiconLine line{w.word, {}, {}};
        if (const char* closed = closed_class_tags(w.word.c_str())) {
            line.tags = closed;
            ++counts.closedClass;
        } else {
            for (const std::string& t : wordnet.tags(w.word))
                line.tags += "/" + t;
        }
        const auto s = stresses.find(w.word);
        static const std::vector<int> none;
        std::vector<int> given = s == stresses.end() ? none : s->second;
        if (festival && stressed_more_than_once(given)) {
            const auto m = festival->mainStress.find(w.word);
            given = with_secondary_stress(given, m == festival->mainStress.end() ? -1 : m->second);
            ++counts.secondary;
        }
        const std::string first = line.tags.empty() ? "" : line.tags.substr(1, line.tags.find('/', 1) - 1);
        line.pron = lexicon_pron(tries, w.phones, given, first.empty() ? nullptr : first.c_str());
        if (festival && !line.pron.empty() && !line.tags.empty()) {
            const auto h = festival->entries.find(w.word);
            if (h != festival->entries.end() && h->second.size() > 1 && homograph_groups(line, h->second, tries))
                ++counts.homographs;
        }
        if (festival && !line.pron.empty() && w.word.size() > 1 && !line.tags.empty()) {
            // (A word of one letter espeak-ng reads as the letter's name. An
            // untagged entry keeps one pronunciation: the lexicon gives a
            // variety its own only through a tag.)
            const auto b = festival->british.find(w.word);
            const std::string gb = b == festival->british.end() ? std::string() : b->second;
            const std::string us = line.pron;
            if (line.homographs.empty()) {
                line.pron = with_british(gb, us, false, &tries);
            } else {
                // espeak-ng gives one reading: it goes to the group nearest it.
                std::string* nearest = &line.pron;
                // (A main stress elsewhere counts as far.)
                auto fit = [&](const std::string& p) {
                    return phone_distance(gb, p) + (other_main_stress(tries, gb, p) ? 100 : 0);
                };
                size_t best = fit(line.pron);
                for (auto& [tags, pron] : line.homographs)
                    if (const size_t d = fit(pron); d < best) {
                        best = d;
                        nearest = &pron;
                    }
                *nearest = with_british(gb, *nearest, true, &tries);
                // The other readings are said without their r before a
                // consonant or at the end, as British English says them.
                for (std::string* p : groups_of(line))
                    if (p != nearest) *p = with_british(non_rhotic(tries, *p), *p, false, &tries);
            }
            counts.british += line.pron != us;
        }
        if (line.pron.empty()) {
            ++counts.notConverted;
            continue;
        }
        size_t vowels = 0;
        for (size_t i = 0; i < w.phones.size();) {
            const size_t j = w.phones.find(' ', i);
            vowels += arpabet_vowel(std::string_view(w.phones).substr(i, j == std::string::npos ? j : j - i));
            i = j == std::string::npos ? w.phones.size() : j + 1;
        }
        counts.stressGiven += !given.empty() && given.size() == vowels;
        counts.tagged += !line.tags.empty();
        ++counts.words;
        out.push_back(std::move(line));
    }
    return out;
}

std::string lexicon_source_text(const std::vector<LexiconLine>& lines) {
    std::string text;
    for (const LexiconLine& l : lines) {
        text += l.word + " " + (l.tags.empty() ? "" : l.tags + " ") + l.pron;
        for (const auto& [tags, pron] : l.homographs)
            text += " // " + tags + " " + pron;
        text += "\n";
    }
    return text;
}

} // namespace endata
