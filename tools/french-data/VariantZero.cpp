// Variant-0 data from the default description (see VariantZero.h).
#include "VariantZero.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "file2sp/Analysis.h"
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

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The words whose plain keys two readings share once the text has lost
// its accents: a past participle or a noun in -é, -és (signé, arrivés,
// salariés) and a verb form or noun without the accent (signe, arrives,
// élève). The context decides them, as the disambiguation passes decide
// the homographs.
struct Shared {
    std::string plain, verb, accented; // keys
    bool noun = false;                 // the accented reading is a noun
    bool plural = false;               // a plural participle
    bool twinNoun = false;             // the other reading is also a noun (agences, agencés)
    bool adjective = false;            // the other reading is also a feminine adjective (absente)
};

// Variant 0's classes with room for their rules. The plural participles'
// are above 255, which the first pass decides by the words before them
// (all but a class's last rule): the agreement rules between the passes
// then see «(vous) etes arrives» as an auxiliary and its participle.
constexpr int kParticipleClass = kVariantZeroFirstOwnClass, kNounClass = 224, kPluralParticipleClass = 259,
              kPluralOfNounParticipleClass = 260, kAdjectiveClass = 261, kPluralAdjectiveClass = 262;

// The classes' rules, after the records the description's own rules take.
std::string SharedClassRules(int rulesBefore, int entriesBefore) {
    std::ostringstream o;
    // after an auxiliary or a participle (a signé, est arrivé, a été encaissé)
    o << "condset 961 15 17 74 103 104\n"
      << "condset 962 44 68 69 70\n"        // an adverb between (a bien reçu)
      << "condset 963 47 48 67 81 83\n"  // a subject or object pronoun, ne (il signe)
      << "condset 964 9 10 12 109 150 151\n" // a noun before, a verb after
      << "condset 965 3 4 6 16 17\n"     // (le chèque signé est arrivé; not the end: le taux baisse.)
      << "condset 966 21 25..29 86..90\n" // a determiner or number (les salariés)
      << "condset 967 47 81 83\n"        // a subject pronoun after the auxiliary (avez-vous signés)
      << "condset 968 25..29\n"          // a determiner, not a number (dix livres)
      << "condset 969 17\n"              // être (elle est absente)
      << "condset 970 48\n"              // a reflexive pronoun before it (il s'est absenté)
      << "disambtab 3 1\ndisambtab 104 2\ndisambtab 12 2\ndisambtab 103 2\ndisambtab 20 1\n";
    const int verb = entriesBefore + 1, singular = entriesBefore + 2, noun = entriesBefore + 3,
              plural = entriesBefore + 4, adjective = entriesBefore + 5;
    int count = rulesBefore;
    auto rule = [&](int l2, int l1, int r1, int entry) {
        o << "disamb 0 0 0 " << l2 << ' ' << l1 << ' ' << r1 << " 0 0 0 0 255 0 0 " << entry << "\n";
        ++count;
    };
    // Rules that never pass up to record `next` - 1.
    auto padTo = [&](int next) {
        for (; count + 1 < next; ++count)
            o << "disamb 0 0 0 0 0 0 0 0 0 0 254 0 0 0\n";
    };
    // The default reading ends the class: above 255 at its last record,
    // which the first pass leaves for the second.
    auto byDefault = [&](int cls, int entry) {
        if (cls > 255) padTo(f2s::ClassFirstRule(cls + 1, 0) - 1);
        rule(0, 0, 0, entry);
    };
    // A plural's verb form is the second person (tu arrives): after a noun
    // it can only be the participle (les jours ouvrés), and after a
    // determiner too unless it is also a noun (les invités, nos agences).
    auto participleRules = [&](int cls, int participle, bool pluralForm, bool afterDeterminer) {
        rule(0, 961, 0, participle);
        rule(961, 962, 0, participle);
        rule(961, 967, 0, participle);
        rule(0, 963, 0, verb);
        rule(0, 964, pluralForm ? 0 : 965, participle);
        if (afterDeterminer) rule(0, 968, 0, participle);
        byDefault(cls, verb);
    };
    padTo(f2s::ClassFirstRule(kParticipleClass, 0));
    participleRules(kParticipleClass, singular, false, false);
    padTo(f2s::ClassFirstRule(kNounClass, 0));
    rule(0, 963, 0, verb);
    rule(0, 966, 0, noun);
    rule(0, 961, 0, noun);
    byDefault(kNounClass, verb);
    padTo(f2s::ClassFirstRule(kPluralParticipleClass, 0));
    participleRules(kPluralParticipleClass, plural, true, true);
    padTo(f2s::ClassFirstRule(kPluralOfNounParticipleClass, 0));
    participleRules(kPluralOfNounParticipleClass, plural, true, false);
    // A feminine adjective in -e that is also a verb, whose participle in
    // -é is the shared key's other reading (absente, absenté): after être
    // the adjective (elle est absente; the passive «il est présenté» is
    // given up for it), after avoir the participle.
    auto adjectiveRules = [&](int cls, int participle, bool pluralForm) {
        rule(970, 969, 0, participle); // il s'est absenté
        rule(0, 969, 0, adjective);
        rule(969, 962, 0, adjective);
        participleRules(cls, participle, pluralForm, false);
    };
    padTo(f2s::ClassFirstRule(kAdjectiveClass, 0));
    adjectiveRules(kAdjectiveClass, singular, false);
    padTo(f2s::ClassFirstRule(kPluralAdjectiveClass, 0));
    adjectiveRules(kPluralAdjectiveClass, plural, true);
    return o.str();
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

std::string VariantZeroDescription(std::string_view description, const std::set<std::string>& adjectiveVerbs) {
    // The variant-0 analysis looks words up without their accents
    // («employe» for «employés»): every word also under its plain key,
    // unless the list has that key itself or two readings share it.
    struct Word {
        std::string trans;
        int category = 0;
    };
    std::map<std::string, Word> lexicon;
    std::map<std::string, std::vector<std::string>> byPlain; // plain key -> keys, in order
    int rulesBefore = 0, entriesBefore = 0;
    {
        std::istringstream in{std::string(description)};
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            std::string w, key;
            Word word;
            f >> w;
            if (w == "disamb") ++rulesBefore;
            if (w == "disambtab") ++entriesBefore;
            if (w != "word" || !(f >> key >> word.trans >> word.category)) continue;
            lexicon[key] = word;
            byPlain[PlainKey(key)].push_back(key);
        }
    }
    std::map<std::string, Shared> shared; // by plain key
    std::set<std::string> sharedVerbs;
    for (const auto& [plain, keys] : byPlain) {
        if (keys.size() < 2) continue;
        Shared sh;
        sh.plain = plain;
        for (const std::string& k : keys) {
            const Word& w = lexicon[k];
            const bool acute = EndsWith(k, "\\x82") || EndsWith(k, "\\x82s");
            if (acute && sh.accented.empty() && (w.category == 103 || w.category == 104))
                sh.accented = k, sh.plural = w.category == 103;
            else if (acute && sh.accented.empty() && w.category >= 9 && w.category <= 12)
                sh.accented = k, sh.noun = true;
            else if (!acute && sh.verb.empty() &&
                     (w.category == 3 || w.category == 4 || w.category == 150 || w.category == 151))
                sh.verb = k, sh.twinNoun = w.category >= 150;
        }
        // A plain word of the list's own that is not the verb keeps its key.
        if (sh.accented.empty() || sh.verb.empty() || lexicon[sh.verb].trans == lexicon[sh.accented].trans ||
            (lexicon.count(plain) && sh.verb != plain))
            continue;
        sh.adjective = adjectiveVerbs.count(sh.verb) > 0;
        shared[plain] = sh;
        sharedVerbs.insert(sh.verb);
    }
    std::istringstream in{std::string(description)};
    std::ostringstream out;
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
            // A plain key two readings share is the shared class's.
            if (!(shared.count(key) && sharedVerbs.count(key))) out << line << "\n";
            continue;
        }
        if (line.rfind("idiom ", 0) == 0) {
            // Fixed expressions and inversions too, when the plain head is
            // no other word's («\x85 peu pr\x8As» would make the verb «a» one).
            std::string head, cont, rest;
            f >> word >> head >> cont;
            std::getline(f, rest);
            out << line << "\n";
            const std::string ph = PlainKey(head), pc = PlainKey(cont);
            if ((ph != head || pc != cont) && (ph == head || !lexicon.count(ph)))
                out << "idiom " << ph << " " << pc << rest << "\n";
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
    for (const auto& [p, sh] : shared) {
        keys.insert(p);
        out << "word " << p << " -" << lexicon[sh.verb].trans << ";" << lexicon[sh.accented].trans << "; "
            << (sh.noun              ? kNounClass
                : sh.adjective       ? (sh.plural ? kPluralAdjectiveClass : kAdjectiveClass)
                : !sh.plural         ? kParticipleClass
                : sh.twinNoun        ? kPluralOfNounParticipleClass
                                     : kPluralParticipleClass)
            << "\n";
    }
    if (!shared.empty()) out << SharedClassRules(rulesBefore, entriesBefore);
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
