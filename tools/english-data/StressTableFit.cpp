// The stress table counted from the lexicon (see StressTableFit.h).
#include "StressTableFit.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>

#include "exsc/StressTable.h"
#include "exsc/Syllables.h"

namespace endata {
namespace {

// Empty pieces are kept and the result has at least one element, which is why back() on it is
// valid. The separator must not be empty, or the search would never move on.
std::vector<std::string> split(const std::string& s, const std::string& by) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t next = s.find(by, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return out;
        at = next + by.size();
    }
}

// Weights and stresses of one transcription ("." between syllables, "*"
// and "~" before a stressed vowel).
bool weigh(const std::string& trans, const eng::PhoneTries& tries, std::string& weights, std::string& stresses) {
    // Both strings get one character per syllable that has phones, so they stay equally long and
    // an index into one fits the other.
    weights.clear();
    stresses.clear();
    for (const std::string& syl : split(trans, " . ")) {
        std::string plain;
        char stress = '.';
        std::istringstream in(syl);
        for (std::string tok; in >> tok;) {
            if (tok == "*" || tok == "~") {
                stress = tok[0];
                continue;
            }
            plain += tok + " ";
        }
        if (plain.empty()) continue; // as the transcriber skips an empty syllable
        // Heavy is asked first, then light; a syllable that is neither is written "@".
        weights += eng::is_heavy(tries, plain) ? 'H' : eng::is_light(tries, plain) ? 'L' : '@';
        stresses += stress;
    }
    // False for a transcription without syllables or with more than 11; the caller then drops the
    // group.
    return !weights.empty() && weights.size() <= 11;
}

// Without a main stress the result is the length, so two patterns of equal length that both lack
// one compare as equal.
size_t main_stress(const std::string& s) {
    const size_t at = s.find('*');
    return at == std::string::npos ? s.size() : at;
}

} // namespace

bool stress_held_out(const std::string& word) {
    // 32-bit FNV-1a, written out so that the split depends on the spelling alone and is the same
    // on each run and platform, which std::hash does not promise. The bytes are taken as unsigned
    // so that characters above 127 hash alike everywhere.
    uint32_t h = 2166136261u;
    for (unsigned char c : word)
        h = (h ^ c) * 16777619u;
    return h % 10 == 9;
}

std::vector<StressExample> stress_examples(std::istream& lexicon, const eng::PhoneTries& tries) {
    std::vector<StressExample> out;
    std::string line;
    while (std::getline(lexicon, line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || line.compare(blank + 1, 1, "/") != 0) continue; // untagged
        const std::string word = line.substr(0, blank);
        // Starting two past the blank drops the first group's leading "/", so that "NN/JJ r * e .
        // k @@ d" has the same form as the later groups "VB/VBP r @ . k * oo r d".
        for (std::string group : split(line.substr(blank + 2), " // ")) {
            const size_t cut = group.find(' ');
            if (cut == std::string::npos) continue;
            // Variants are ordered British first, so back() is the American reading, or the only
            // one.
            const std::vector<std::string> readings = split(group.substr(cut + 1), " / ");
            StressExample e{word, "", "", ""};
            if (!weigh(readings.back(), tries, e.weights, e.stresses)) continue;
            // The group's weights and stresses are shared by its tags: "NN/JJ" adds two examples
            // that differ in the tag alone. Counts of words further on are therefore counts of
            // word and tag pairs.
            for (const std::string& tag : split(group.substr(0, cut), "/")) {
                if (tag.empty()) continue;
                e.tag = tag;
                out.push_back(e);
            }
        }
    }
    return out;
}

StressFit fit_stress_table(const std::vector<StressExample>& examples) {
    // tag -> weights -> stresses -> words
    std::map<std::string, std::map<std::string, std::map<std::string, size_t>>> counts;
    StressFit fit;
    for (const StressExample& e : examples) {
        // Held-out words must stay out of the counts, or the figures measured on them would be
        // flattered.
        if (stress_held_out(e.word)) continue;
        ++counts[e.tag][e.weights][e.stresses];
        ++fit.trainWords;
    }
    for (const eng::StressTag& t : eng::stress_tags()) {
        const std::string tag = t.tag;
        // Only the lookup uses the part before "|"; the rows written below keep the full tag. A
        // tag without "|" is looked up whole, and one without examples gets no rows.
        const auto it = counts.find(tag.substr(0, tag.find('|')));
        if (it == counts.end()) continue;
        struct Pattern {
            size_t words;
            std::string weights, stresses;
        };
        std::vector<Pattern> patterns;
        for (const auto& [weights, byStress] : it->second) {
            size_t total = 0;
            const std::pair<const std::string, size_t>* best = nullptr;
            // The strict comparison leaves a tie to the first string in map order. As "*" sorts
            // before ".", "*." wins over ".*" at equal counts. The total takes in the losing
            // stresses too, since it ranks the weight string and not the pattern.
            for (const auto& p : byStress) {
                total += p.second;
                if (!best || p.second > best->second) best = &p;
            }
            patterns.push_back({total, weights, best->first});
        }
        // The stable sort leaves equally frequent weight strings in their alphabetical order, so
        // the same lexicon gives the same table.
        std::stable_sort(patterns.begin(), patterns.end(),
                         [](const Pattern& a, const Pattern& b) { return a.words > b.words; });
        // Cuts the rarest weight strings beyond the run's room. A tag with fewer patterns gives
        // fewer rows; nothing is padded.
        if (patterns.size() > static_cast<size_t>(t.expectedRows)) patterns.resize(static_cast<size_t>(t.expectedRows));
        for (const Pattern& p : patterns)
            fit.rows.push_back({tag, p.weights, p.stresses});
    }
    // fit.rows is passed by reference along with fit itself, so the measuring function may change
    // the counters but must not touch the rows.
    measure_stress_table(fit.rows, examples, fit);
    return fit;
}

void measure_stress_table(const std::vector<StressTableRow>& rows, const std::vector<StressExample>& examples,
                          StressFit& fit) {
    std::map<std::pair<std::string, std::string>, std::string> table;
    for (const StressTableRow& r : rows)
        table.emplace(std::pair{r.tag, r.weights}, r.stresses); // the first row of a run wins
    // Starts the counters afresh, so that a fit can be measured again with another table;
    // trainWords and rows are left alone.
    fit.heldWords = fit.heldRight = fit.heldRightDefault = fit.heldMainRight = fit.heldMainRightDefault = 0;
    for (const StressExample& e : examples) {
        if (!stress_held_out(e.word)) continue;
        ++fit.heldWords;
        // Worked out for every held-out example, as it serves both as the answer for weights the
        // table lacks and as the baseline the table is compared with.
        const std::string fallback = eng::default_stress_pattern(e.weights);
        const auto it = table.find({e.tag, e.weights});
        const std::string& got = it == table.end() ? fallback : it->second;
        fit.heldRight += got == e.stresses;
        fit.heldRightDefault += fallback == e.stresses;
        // Compares only the position of "*": "*.~" and "*.." agree here though they differ as
        // whole patterns.
        fit.heldMainRight += main_stress(got) == main_stress(e.stresses);
        fit.heldMainRightDefault += main_stress(fallback) == main_stress(e.stresses);
    }
}

void write_stress_table(const StressFit& fit, std::ostream& out) {
    char line[200];
    // With no held-out words the divisor is 1, so the percentages print as 0.0 instead of dividing
    // by zero.
    const double n = fit.heldWords ? static_cast<double>(fit.heldWords) : 1;
    out << "# The English transcriber's stress table, made by english-data (converted data):\n"
           "# counted by tag and syllable weights from the lexicon made of cmudict-en-us,\n"
           "# festlex-cmu and WordNet (see NOTICE).\n";
    std::snprintf(line, sizeof line,
                  "# held out %zu tagged words: main stress right %.1f %% (default rule alone %.1f %%), "
                  "whole pattern %.1f %% (%.1f %%)\n",
                  fit.heldWords, 100.0 * static_cast<double>(fit.heldMainRight) / n,
                  100.0 * static_cast<double>(fit.heldMainRightDefault) / n,
                  100.0 * static_cast<double>(fit.heldRight) / n, 100.0 * static_cast<double>(fit.heldRightDefault) / n);
    out << line;
    for (const StressTableRow& r : fit.rows)
        out << r.tag << " " << r.weights << " " << r.stresses << "\n";
}

} // namespace endata
