// espeak-ng's British phonemes onto MRPA (see BritishPhones.h).
#include "BritishPhones.h"

#include <string_view>
#include <vector>

#include "ArpabetPhones.h"
#include "exsc/Syllables.h"

namespace endata {
namespace {

struct Pair {
    const char* espeak;
    const char* mrpa; // blank-separated when one phoneme gives two
    bool vowel;       // carries the syllable's stress mark
};

// espeak-ng's en-gb mnemonics. "3" is the final schwa of "water", "a#" and
// "I2" the weak vowels, "i" the final vowel of "happy", "@L" a syllabic l.
constexpr Pair kPhones[] = {
    {"p", "p", false},   {"b", "b", false},    {"t", "t", false},    {"d", "d", false},
    {"k", "k", false},   {"g", "g", false},    {"f", "f", false},    {"v", "v", false},
    {"T", "th", false},  {"D", "dh", false},   {"s", "s", false},    {"z", "z", false},
    {"S", "sh", false},  {"Z", "zh", false},   {"h", "h", false},    {"tS", "ch", false},
    {"dZ", "jh", false}, {"m", "m", false},    {"n", "n", false},    {"N", "ng", false},
    {"l", "l", false},   {"r", "r", false},    {"w", "w", false},    {"j", "y", false},
    {"x", "k", false},   {"I", "i", true},     {"I2", "i", true},    {"I#", "i", true},
    {"i", "i", true},    {"i:", "ii", true},   {"E", "e", true},     {"a", "a", true},
    {"aa", "aa", true},  {"A:", "aa", true},   {"A@", "aa", true},   {"0", "o", true},
    {"O:", "oo", true},  {"O@", "oo", true},   {"U", "u", true},     {"u:", "uu", true},
    {"V", "uh", true},   {"@", "@", true},     {"3:", "@@", true},   {"3", "@", true},
    {"a#", "@", true},   {"@2", "@", true},    {"@5", "@", true},    {"eI", "ei", true},
    {"aI", "ai", true},  {"OI", "oi", true},   {"oU", "ou", true},   {"@U", "ou", true},
    {"aU", "au", true},  {"i@", "i@", true},   {"i@3", "i@", true},  {"e@", "e@", true},
    {"U@", "u@", true},  {"aI@", "ai @", true}, {"aU@", "au @", true}, {"@L", "@ l", true},
    {"o@", "oo", true},  {"IR", "i", true},   {"VR", "uh", true},   {"eI@", "ei @", true},
};

const Pair* find(std::string_view ph) {
    for (const Pair& p : kPhones)
        if (ph == p.espeak) return &p;
    return nullptr;
}

} // namespace

std::string british_pron(const eng::PhoneTries& tries, const std::string& espeak) {
    std::string phones;
    std::vector<const char*> marks;
    bool any = false;
    size_t i = 0;
    while (i < espeak.size()) {
        size_t j = espeak.find_first_of("_ ", i);
        if (j == std::string::npos) j = espeak.size();
        std::string_view ph(espeak.data() + i, j - i);
        i = j + 1;
        const char* mark = nullptr;
        while (!ph.empty() && (ph[0] == '\'' || ph[0] == ',')) {
            mark = ph[0] == '\'' ? "*" : "~";
            ph.remove_prefix(1);
        }
        // ";" marks a word's end for espeak-ng; a linking r at the end ("r-")
        // is said only before a vowel of the next word: the lexicon leaves
        // it out. Inside a word a trailing "-" or "#" of a consonant says
        // the same phone.
        if (ph.empty() || ph == ";") continue;
        if (ph == "r-" && espeak.find_first_not_of("_ ;", i > espeak.size() ? espeak.size() : i) ==
                              std::string::npos)
            continue;
        const Pair* p = find(ph);
        if (!p && ph.size() > 1 && (ph.back() == '-' || ph.back() == '#')) p = find(ph.substr(0, ph.size() - 1));
        if (!p) return {};
        if (p->vowel) {
            marks.push_back(mark);
            // A two-vowel reading ("ai @") carries one mark: the second vowel
            // is unstressed.
            if (std::string_view(p->mrpa).find(' ') != std::string_view::npos &&
                std::string_view(p->mrpa).find("@") != std::string_view::npos &&
                std::string_view(p->mrpa) != "@ l")
                marks.push_back(nullptr);
        }
        phones += std::string(phones.empty() ? "" : " ") + p->mrpa;
        any = true;
    }
    if (!any) return {};
    return marked_syllables(tries, phones, marks);
}

} // namespace endata
