// Variant-0 data from the default description (see VariantZero.h).
#include "VariantZero.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "file2sp/GroupingRules.h"

namespace frenchdata {
namespace {

struct Pair {
    int v1, v0;
};
// The numbers the variant-0 rules read where the default rules read
// another, beyond the grouping rules' general map: the marker walk, verb
// groups, questions and exclamations, a few rule bodies (12, 94, 108, 138,
// 142, 146), the liaisons' category set and the default categories' sets.
constexpr Pair kOwn[] = {
    {562, 579}, {516, 675}, {368, 738}, {232, 759}, {492, 393}, {533, 750}, {677, 925}, {95, 153},
    {56, 47},   {678, 926}, {119, 927}, {513, 672}, {514, 590}, {515, 674}, {535, 769}, {536, 770}, {537, 771}, {323, 327},
};

// The plain letter of an accented one of the analysis's code page, written
// as the description writes it ("\x82"), or 0.
char PlainLetter(std::string_view escape) {
    static const struct {
        const char* escape;
        char plain;
    } kLetters[] = {{"\\x85", 'a'}, {"\\x83", 'a'}, {"\\x84", 'a'}, {"\\x82", 'e'}, {"\\x8A", 'e'},
                    {"\\x88", 'e'}, {"\\x89", 'e'}, {"\\x8C", 'i'}, {"\\x8B", 'i'}, {"\\x93", 'o'},
                    {"\\x94", 'o'}, {"\\x97", 'u'}, {"\\x96", 'u'}, {"\\x81", 'u'}, {"\\x98", 'y'},
                    {"\\x87", 'c'}, {"\\x80", 'c'}};
    for (const auto& l : kLetters)
        if (escape == l.escape) return l.plain;
    return 0;
}

// A key with its accented letters plain; the same key when it has none.
std::string PlainKey(const std::string& key) {
    std::string out;
    for (size_t i = 0; i < key.size();) {
        const char plain = key.compare(i, 2, "\\x") == 0 && i + 4 <= key.size() ? PlainLetter(key.substr(i, 4)) : 0;
        if (plain != 0) {
            out += plain;
            i += 4;
        } else {
            out += key[i++];
        }
    }
    return out;
}

} // namespace

std::vector<int> VariantZeroConditions(int n) {
    std::vector<int> out;
    const int general = f2s::Variant0Condition(n);
    // The variant-0 analysis gives the numbers 554 to 677 meanings of its
    // own: a default set there moves, it is not copied.
    if (general != n || n < 554 || n > 677) out.push_back(general);
    for (const Pair& p : kOwn)
        if (p.v1 == n) out.push_back(p.v0);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int VariantZeroSet(int n) {
    // The liaison initials (40), the unstable-e question set (41) and the
    // label classes (42 to 66) are 9 records lower.
    return n >= 40 && n <= 66 ? n - 9 : n;
}

std::string VariantZeroDescription(std::string_view description) {
    std::istringstream in{std::string(description)};
    std::ostringstream out;
    // The variant-0 analysis looks words up without their accents
    // («employe» for «employés»): every word also under its plain key,
    // unless the list has that key itself.
    std::set<std::string> keys;
    std::vector<std::string> plain;
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string word;
        int n = 0;
        if (line.rfind("word ", 0) == 0) {
            std::string key;
            f >> word >> key;
            keys.insert(key);
            if (PlainKey(key) != key) plain.push_back(line);
            out << line << "\n";
            continue;
        }
        if (!(f >> word) || (word != "condset" && word != "set") || !(f >> n)) {
            out << line << "\n";
            continue;
        }
        std::string rest;
        std::getline(f, rest);
        if (word == "set") {
            out << "set " << VariantZeroSet(n) << rest << "\n";
            continue;
        }
        for (const int m : VariantZeroConditions(n))
            out << "condset " << m << rest << "\n";
    }
    // The variant-0 context rules and defaults take every category not yet
    // final (no category and the provisional ones), not only the missing one.
    out << "condset 287 0 110..208\n";
    for (const std::string& line : plain) {
        std::istringstream f(line);
        std::string word, key, rest;
        f >> word >> key;
        std::getline(f, rest);
        if (keys.insert(PlainKey(key)).second) out << "word " << PlainKey(key) << rest << "\n";
    }
    return out.str();
}

} // namespace frenchdata
