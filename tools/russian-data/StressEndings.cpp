// The ending rule's fit (StressEndings.h).
#include "StressEndings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <map>
#include <utility>

#include "EspeakStress.h"
#include "HunspellForms.h"
#include "RussianDataWriter.h"
#include "RussianDictionary.h"
#include "engcommon/PrebuiltBlock.h"
#include "russian/RusStressEndings.h"

namespace rudata {
namespace {

// Stress places are counted from the last vowel, 0 to 15; FitStressEndings skips samples stressed
// further from the end, so indexing a Counts stays in range.
constexpr int kPlaces = 16;
using Counts = std::array<size_t, kPlaces>;
using Key = std::pair<std::string, int>; // ending, vowels

// A tie goes to the lower index, the place nearer the word's end, because only a strictly larger
// count replaces the best.
int Best(const Counts& c) {
    int best = 0;
    for (int i = 1; i < kPlaces; ++i)
        if (c[static_cast<size_t>(i)] > c[static_cast<size_t>(best)]) best = i;
    return best;
}

// The middle vowel's place from the last, for the bucket's own count (six
// stands for more: no one place).
int MiddleFromLast(int vowels) {
    // With 5 vowels the middle one is the third, giving 2; with 4 it is the second, also giving 2.
    return vowels - ((vowels - 1) / 2 + 1);
}

} // namespace

// Counts where the stress falls for each ending and vowel bucket, takes the commonest place, and
// emits a rule only where that differs from what the longest shorter ending already gives.
std::vector<StressEndingRule> FitStressEndings(const std::vector<StressSample>& samples,
                                               int minCount) {
    std::map<Key, Counts> counts;
    for (const StressSample& s : samples) {
        const std::string cp = rus_data::ToCp866(ToUtf8(Lower(s.word)));
        int vowels = 0;
        for (char32_t c : s.word)
            vowels += IsVowelLetter(c);
        // 0 is the last vowel: three vowels with the stress on the second give 1.
        const int fromLast = vowels - s.primary;
        if (vowels < 1 || s.primary < 1 || fromLast < 0 || fromLast >= kPlaces) continue;
        const int bucket = std::min(vowels, rus::kStressVowelBucket);
        const size_t longest = std::min<size_t>(cp.size(), rus::kStressEndingMax);
        // k = 0 files the sample under the empty ending too, so every bucket that has samples gets
        // a base node for the longer endings to fall back on.
        for (size_t k = 0; k <= longest; ++k)
            ++counts[{cp.substr(cp.size() - k), bucket}][static_cast<size_t>(fromLast)];
    }
    // Shortest endings first: each is compared with what its nearest kept
    // shorter ending gives.
    std::vector<std::pair<Key, int>> nodes;
    for (const auto& [key, c] : counts) {
        size_t total = 0;
        for (size_t n : c)
            total += n;
        // The empty ending is exempt from minCount, since the longer endings in its bucket are
        // compared with it.
        if (key.first.empty() || total >= static_cast<size_t>(minCount))
            nodes.push_back({key, Best(c)});
    }
    // The loop below looks up shorter endings in `gives`, so they must have been handled before
    // any longer one.
    std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) {
        return a.first.first.size() < b.first.first.size();
    });
    std::map<Key, int> kept;
    std::map<Key, int> gives; // what the lookup gives at each node, kept or not
    std::vector<StressEndingRule> out;
    for (const auto& [key, place] : nodes) {
        const auto& [ending, bucket] = key;
        int parent;
        if (ending.empty()) {
            // The last bucket mixes different vowel counts and has no single middle, so -1, which
            // equals no place, forces its rule out.
            parent = bucket < rus::kStressVowelBucket ? MiddleFromLast(bucket) : -1;
        } else {
            parent = -1;
            // Tries proper suffixes from the longest down to the empty one, all in the same
            // bucket; the first one found is the parent.
            for (size_t k = ending.size(); k-- > 0;) {
                const auto g = gives.find({ending.substr(ending.size() - k), bucket});
                if (g != gives.end()) {
                    parent = g->second;
                    break;
                }
            }
            if (parent < 0 && bucket < rus::kStressVowelBucket) parent = MiddleFromLast(bucket);
        }
        // Recorded even when no rule is emitted: the place then equals the parent's, so longer
        // endings still compare with the right value.
        gives[key] = place;
        if (place != parent) out.push_back({ending, bucket, place});
    }
    // Orders by the leading kStressEndingMax + 1 bytes of the packed records, compared as unsigned
    // bytes, not by the rule's fields.
    std::sort(out.begin(), out.end(), [](const StressEndingRule& a, const StressEndingRule& b) {
        std::array<uint8_t, rus::kStressRecordSize> x{}, y{};
        rus::PackStressRecord(a.ending.c_str(), a.vowels, a.fromLast, x.data());
        rus::PackStressRecord(b.ending.c_str(), b.vowels, b.fromLast, y.data());
        return std::lexicographical_compare(x.begin(), x.begin() + rus::kStressEndingMax + 1,
                                            y.begin(), y.begin() + rus::kStressEndingMax + 1);
    });
    return out;
}

// Each line of `head` becomes a ';' line, and '#' stands for the empty ending: an empty ending
// with 3 vowels and place 0 is written "# 3 0".
std::string StressEndingsText(const std::vector<StressEndingRule>& rules, const std::string& head) {
    std::string text;
    size_t from = 0;
    while (from < head.size()) {
        size_t end = head.find('\n', from);
        if (end == std::string::npos) end = head.size();
        text += "; " + head.substr(from, end - from) + "\n";
        from = end + 1;
    }
    for (const StressEndingRule& r : rules)
        text += (r.ending.empty() ? std::string("#") : r.ending) + " " + std::to_string(r.vowels) +
                " " + std::to_string(r.fromLast) + "\n";
    return text;
}

// Records keep the order of `rules`, so the caller must pass them already sorted as
// FitStressEndings returns them.
std::vector<uint8_t> PackStressEndings(const std::vector<StressEndingRule>& rules) {
    std::vector<uint8_t> out(rules.size() * rus::kStressRecordSize);
    for (size_t i = 0; i < rules.size(); ++i)
        rus::PackStressRecord(rules[i].ending.c_str(), rules[i].vowels, rules[i].fromLast,
                              out.data() + i * rus::kStressRecordSize);
    return out;
}

bool WriteStressEndingsBlock(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    const std::string source = text.str();
    // One more than the newlines, so a last line without a newline is counted as well.
    const int lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> table;
    int badLine = 0;
    const char* why = "";
    const bool parsed = rus::ParseStressEndings(f, lines, table, &badLine, &why);
    std::fclose(f);
    if (!parsed) {
        *error = path + ", line " + std::to_string(badLine) + ": " + why;
        return false;
    }
    // The block goes beside the text file, under its name plus the suffix, and is given the source
    // text along with the table parsed from it.
    return eng::write_prebuilt_block(path + eng::kPrebuiltSuffix, rus::kStressBlockTag, source,
                                     table, *error);
}

// The record count comes from the byte size, so `packed` must hold whole records; an empty table
// is passed as null with a count of 0.
int EndingRuleVowel(const std::vector<uint8_t>& packed, const std::u32string& word) {
    const std::string cp = rus_data::ToCp866(ToUtf8(word));
    return rus::StressEndingVowel(packed.empty() ? nullptr : packed.data(),
                                  static_cast<int>(packed.size() / rus::kStressRecordSize),
                                  cp.c_str());
}

} // namespace rudata
