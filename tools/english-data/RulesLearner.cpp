// The alignment and the run statistics of the learned letter-to-sound
// rules (see RulesLearner.h).
#include "RulesLearner.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace endata {
namespace {

using Counts = std::map<std::pair<char, std::string>, double>; // (letter, phones) -> count

// What a letter says in an alignment: "", "p", or "p q" (blank-joined).
std::string joined(const std::vector<std::string>& phones, size_t from, size_t n) {
    // With n of 0 the loop adds nothing and the result is "", the text that stands for a silent
    // letter in all the counts.
    std::string s;
    for (size_t k = 0; k < n; ++k)
        s += (k ? " " : "") + phones[from + k];
    return s;
}

// Seed counts: a letter and a phone at like relative places in a word.
Counts seed_counts(const std::vector<TrainingWord>& words) {
    // Letters and phones are compared by the relative centres of their places. In a word of 4
    // letters and 3 phones, letter 0 sits at 0.125 and phones 0 and 1 at 0.167 and 0.5, so only
    // phone 0 lies within 0.2 and is counted.
    Counts c;
    for (const TrainingWord& w : words) {
        const double nl = static_cast<double>(w.letters.size()), np = static_cast<double>(w.phones.size());
        for (size_t i = 0; i < w.letters.size(); ++i)
            for (size_t j = 0; j < w.phones.size(); ++j)
                if (std::fabs((static_cast<double>(i) + 0.5) / nl - (static_cast<double>(j) + 0.5) / np) < 0.2)
                    c[{w.letters[i], w.phones[j]}] += 1;
    }
    return c;
}

struct Model {
    std::map<char, double> totals;
    Counts counts;
    // Log share of a letter's count that went to p, so that adding scores along a path multiplies
    // shares. The small amounts added to n keep the logarithm finite for pairs never seen; an
    // unseen pair is unlikely but never rules a path out.
    double score(char l, const std::string& p, const Model* seed) const {
        const auto t = totals.find(l);
        const double total = t == totals.end() ? 1 : t->second + 1;
        const auto it = counts.find({l, p});
        double n = it == counts.end() ? 0 : it->second;
        if (seed) { // first round: one phone by the seed, nothing and two phones rarer
            if (p.empty()) return std::log(0.05);
            // The seed counts hold single phones only, so a string of two is split at its blank
            // and each half scored by the branch above, with a further penalty of log 0.02.
            const size_t blank = p.find(' ');
            if (blank == std::string::npos) return std::log((n + 0.01) / total);
            return score(l, p.substr(0, blank), seed) + score(l, p.substr(blank + 1), seed) + std::log(0.02);
        }
        return std::log((n + 0.001) / total);
    }
};

Model model_of(const Counts& c) {
    Model m;
    m.counts = c;
    for (const auto& [k, n] : c)
        m.totals[k.first] += n;
    return m;
}

// The best alignment: what each letter says; false when none fits.
bool align(const TrainingWord& w, const Model& m, bool seeding, std::vector<std::string>& said) {
    // Dynamic programming over prefixes: best[at(i, j)] is the highest score with which the first
    // i letters say the first j phones, and step holds how many phones letter i - 1 took on that
    // path.
    const size_t L = w.letters.size(), P = w.phones.size();
    const double none = -std::numeric_limits<double>::infinity();
    std::vector<double> best((L + 1) * (P + 1), none);
    std::vector<int> step((L + 1) * (P + 1), -1);
    auto at = [&](size_t i, size_t j) { return i * (P + 1) + j; };
    best[at(0, 0)] = 0;
    for (size_t i = 0; i < L; ++i)
        for (size_t j = 0; j <= P; ++j) {
            // A prefix pair that no path reaches is skipped. It has no valid step behind it
            // either.
            if (best[at(i, j)] == none) continue;
            for (size_t n = 0; n <= 2 && j + n <= P; ++n) {
                const double s = best[at(i, j)] + m.score(w.letters[i], joined(w.phones, j, n), seeding ? &m : nullptr);
                if (s > best[at(i + 1, j + n)]) {
                    best[at(i + 1, j + n)] = s;
                    step[at(i + 1, j + n)] = static_cast<int>(n);
                }
            }
        }
    // As scores are finite, only the lengths decide this: a word fails when it has more than two
    // phones per letter, such as 2 letters with 5 phones.
    if (best[at(L, P)] == none) return false;
    said.assign(L, {});
    // Walks back from the full word: step tells how many of the first j phones the last letter
    // took, and the rest belong to the letters before it.
    for (size_t i = L, j = P; i > 0; --i) {
        const size_t n = static_cast<size_t>(step[at(i, j)]);
        said[i - 1] = joined(w.phones, j - n, n);
        j -= n;
    }
    return true;
}

std::string phone_text(const std::string& blankJoined) {
    return blankJoined.empty() ? "" : blankJoined + " ";
}

} // namespace

// Tokens are split at white space and the marks dropped, so "r * e . k @@ d" gives r, e, k, @@, d.
// A "/" between two pronunciations is not dropped, so pass one pronunciation at a time.
std::vector<std::string> plain_phones(const std::string& pron) {
    std::vector<std::string> out;
    std::istringstream in(pron);
    for (std::string t; in >> t;)
        if (t != "*" && t != "~" && t != "-" && t != "." && t != "+" && t != "|") out.push_back(t);
    return out;
}

engrules::RulesSource learn_rules(const std::vector<TrainingWord>& words, const LearnOptions& options) {
    Model m = model_of(seed_counts(words));
    std::vector<std::vector<std::string>> aligned(words.size());
    std::vector<bool> fits(words.size(), false);
    // Round 0 scores by the seed, later rounds by the counts of the round before. The last round's
    // alignments stay in aligned and fits for the run statistics; with 0 rounds no word fits and
    // no run is counted.
    for (int round = 0; round < options.rounds; ++round) {
        Counts c;
        for (size_t k = 0; k < words.size(); ++k) {
            fits[k] = align(words[k], m, round == 0, aligned[k]);
            if (fits[k])
                for (size_t i = 0; i < words[k].letters.size(); ++i)
                    c[{words[k].letters[i], aligned[k][i]}] += 1;
        }
        m = model_of(c);
    }

    // Runs of letters (a trailing blank marks the word's end) and what they say.
    std::map<std::string, std::map<std::string, long>> runs;
    // Each start a is extended letter by letter while says collects the phones. Where "at" is
    // aligned as a and t, the run "at" says "a t", and at a word's end the run "at " is counted
    // too, saying "a t |".
    for (size_t k = 0; k < words.size(); ++k) {
        if (!fits[k]) continue;
        const std::string& l = words[k].letters;
        for (size_t a = 0; a < l.size(); ++a) {
            std::string says;
            for (size_t b = a; b < l.size() && b - a < options.longestRun; ++b) {
                if (!aligned[k][b].empty()) says += (says.empty() ? "" : " ") + aligned[k][b];
                const std::string run = l.substr(a, b - a + 1);
                ++runs[run][says];
                if (b + 1 == l.size()) ++runs[run + " "][says.empty() ? "|" : says + " |"];
            }
        }
    }

    engrules::RulesSource src;
    src.version = "learned-1";
    // The blank between words says the boundary mark by itself, for when no learned run that ends
    // in a blank covers it.
    src.correspondences.push_back({"#", " ", "| "});
    src.rules.push_back({"#", 100, {}, {}});
    // Training letters are a to z only, so the apostrophe and the hyphen get fixed silent entries
    // here.
    for (const char* other : {"'", "-"}) {
        const std::string name = std::string("x") + (other[0] == '\'' ? "q" : "h");
        src.correspondences.push_back({name, other, ""});
        src.rules.push_back({name, 100, {}, {}});
    }
    int serial = 0;
    for (const auto& [run, readings] : runs) {
        long total = 0, top = 0;
        for (const auto& [p, n] : readings) {
            total += n;
            top = std::max(top, n);
        }
        const bool single = run.size() == 1;
        for (const auto& [p, n] : readings) {
            // Share of this reading among all readings of the run. With the default options a
            // longer run read one way 4 times in 20 has share 0.2 but is dropped, as 4 is below
            // minCount. A letter with its end blank has size 2 and falls under the longer runs'
            // bars.
            const double share = static_cast<double>(n) / static_cast<double>(total);
            // Single letters keep every common reading, so that each letter
            // has one; longer runs only their telling ones.
            if (single ? (n < 2 && n != top) || share < 0.01 : n < options.minCount || share < options.minShare)
                continue;
            // Length times share in percent: two letters at share 0.6 weigh 120. The end blank
            // counts as a letter here.
            const long weight = std::lround(100.0 * static_cast<double>(run.size()) * share);
            if (weight < 1) continue;
            const std::string name = "c" + std::to_string(++serial);
            src.correspondences.push_back({name, run, phone_text(p)});
            src.rules.push_back({name, weight, {}, {}});
        }
    }
    return src;
}

} // namespace endata
