// The ARPAbet to MRPA mapping (see ArpabetPhones.h). The dictionary is
// American: ER is the r-coloured "@@", AA the open "aa" of "father" and
// "lot" alike; unstressed AH is schwa.
#include "ArpabetPhones.h"

#include <sstream>
#include <vector>

#include "exsc/Syllables.h"

namespace endata {
namespace {

// Converts one word's pronunciation between phone sets, keeping nothing from one call to the next.
// lexicon_pron goes through the phones twice: the first pass checks them and counts vowels, the
// second maps them and collects a mark for each vowel. The word then goes to marked_syllables when
// its stresses fit, or to the transcriber's rules when they don't. Marks are matched to vowels by
// position alone, so arpabet_vowel and eng::vowel_class must agree on what a vowel is.
struct Pair {
    const char* arpabet;
    const char* mrpa;
};

constexpr Pair kPhones[] = {
    {"AA", "aa"}, {"AE", "a"},  {"AH", "uh"}, {"AO", "oo"}, {"AW", "au"}, {"AY", "ai"},
    {"B", "b"},   {"CH", "ch"}, {"D", "d"},   {"DH", "dh"}, {"EH", "e"},  {"ER", "@@"},
    {"EY", "ei"}, {"F", "f"},   {"G", "g"},   {"HH", "h"},  {"IH", "i"},  {"IY", "ii"},
    {"JH", "jh"}, {"K", "k"},   {"L", "l"},   {"M", "m"},   {"N", "n"},   {"NG", "ng"},
    {"OW", "ou"}, {"OY", "oi"}, {"P", "p"},   {"R", "r"},   {"S", "s"},   {"SH", "sh"},
    {"T", "t"},   {"TH", "th"}, {"UH", "u"},  {"UW", "uu"}, {"V", "v"},   {"W", "w"},
    {"Y", "y"},   {"Z", "z"},   {"ZH", "zh"},
};

} // namespace

const char* mrpa_of(std::string_view arpabet, bool unstressed) {
    // Must come before the scan, since the table holds just the full vowel "uh" for AH.
    if (arpabet == "AH" && unstressed) return "@";
    for (const Pair& p : kPhones)
        if (arpabet == p.arpabet) return p.mrpa;
    return nullptr;
}

bool arpabet_vowel(std::string_view arpabet) {
    for (const char* v : {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY", "OW", "OY", "UH", "UW"})
        if (arpabet == v) return true;
    return false;
}

std::string lexicon_pron(const eng::PhoneTries& tries, std::string_view arpabet,
                         const std::vector<int>& stresses, const char* tag) {
    std::vector<std::string> arpa;
    std::istringstream in{std::string(arpabet)};
    size_t vowels = 0;
    for (std::string p; in >> p;) {
        // One unknown phone rejects the whole word, so mrpa_of can't return null in the second
        // pass, where its result is appended to a string.
        if (!mrpa_of(p, false)) return {};
        vowels += arpabet_vowel(p);
        arpa.push_back(p);
    }
    if (arpa.empty()) return {};
    const bool given = stresses.size() == vowels;
    std::string phones;
    std::vector<const char*> marks;
    for (const std::string& p : arpa) {
        // Used when the stresses don't fit: AH becomes "@" in "HH AH L OW" (two vowels) but stays
        // "uh" in "B AH T" (one).
        bool unstressed = vowels > 1;
        if (arpabet_vowel(p) && given) {
            // marks gets an entry for each vowel, null included, so its size is the current
            // vowel's index: {0, 1} on "HH AH L OW" gives null, then "*".
            const int s = stresses[marks.size()];
            unstressed = s == 0;
            marks.push_back(s == 1 ? "*" : s == 2 ? "~" : nullptr);
        }
        phones += std::string(phones.empty() ? "" : " ") + mrpa_of(p, unstressed);
    }
    if (!given) return eng::assign_stress(tries, eng::syllabify(tries, phones), tag);
    return marked_syllables(tries, phones, marks);
}

std::string marked_syllables(const eng::PhoneTries& tries, const std::string& phones,
                             const std::vector<const char*>& marks) {
    const std::string syllables = eng::syllabify(tries, phones);
    std::istringstream syl(syllables);
    std::string out;
    size_t vowel = 0;
    for (std::string tok; syl >> tok;) {
        if (tok != "." && eng::vowel_class(tries, tok.c_str()) > 0) {
            // A vowel beyond the end of marks is written without one.
            if (vowel < marks.size() && marks[vowel]) out += std::string(out.empty() ? "" : " ") + marks[vowel];
            ++vowel;
        }
        out += std::string(out.empty() ? "" : " ") + tok;
    }
    return out;
}

} // namespace endata
