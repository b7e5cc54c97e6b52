// The Brazilian phoneme code table (see BrzPhoneCodes.h). "ii" and "uu" are
// also the glides of diphthongs, so they stay vowels; the affricates "tS"
// and "dZ" count as plosives.
#include "brazilian/BrzPhoneCodes.h"

#include <iterator>

namespace brz {
namespace {

using C = BrzPhoneClass;

// Holds the phoneme codes with their class and voicing, and answers look-ups by code and by class.
// The whole table is handed out as a span, and FindBrzPhoneCode scans the same static array, so
// its results stay valid for the life of the program.
constexpr BrzPhoneCode kCodes[] = {
    {"##", C::Silence, true},    {"aa", C::Vowel, false},     {"AA", C::Vowel, false},
    {"a~", C::Vowel, false},     {"ee", C::Vowel, false},     {"EE", C::Vowel, false},
    {"e~", C::Vowel, false},     {"ii", C::Vowel, false},     {"II", C::Vowel, false},
    {"i~", C::Vowel, false},     {"oo", C::Vowel, false},     {"OO", C::Vowel, false},
    {"o~", C::Vowel, false},     {"uu", C::Vowel, false},     {"UU", C::Vowel, false},
    {"u~", C::Vowel, false},     {"pp", C::Plosive, true},    {"bb", C::Plosive, false},
    {"tt", C::Plosive, true},    {"dd", C::Plosive, false},   {"kk", C::Plosive, true},
    {"gg", C::Plosive, false},   {"tS", C::Plosive, true},    {"dZ", C::Plosive, false},
    {"ff", C::Fricative, true},  {"vv", C::Fricative, false}, {"ss", C::Fricative, true},
    {"zz", C::Fricative, false}, {"SS", C::Fricative, true},  {"ZZ", C::Fricative, false},
    {"mm", C::Nasal, false},     {"nn", C::Nasal, false},     {"n^", C::Nasal, false},
    {"ll", C::Liquid, false},    {"l^", C::Liquid, false},    {"rr", C::Liquid, false},
    {"r^", C::Liquid, false},    {"RR", C::Liquid, true},
};

} // namespace

std::span<const BrzPhoneCode> BrzPhoneCodes() {
    return kCodes;
}

// Removes one leading stress mark and then compares exactly and by case: "'AA" finds "AA", not
// "aa". An empty or unknown code gives nullptr.
const BrzPhoneCode* FindBrzPhoneCode(std::string_view code) {
    if (!code.empty() && code.front() == '\'') code.remove_prefix(1);
    for (const BrzPhoneCode& c : kCodes)
        if (code == c.code) return &c;
    return nullptr;
}

// The class value is the index into the words, so their order must follow the enum. The assertion
// catches a missing word but not two exchanged ones.
const char* BrzPhoneClassWord(BrzPhoneClass cls) {
    static const char* const kWords[] = {"Vogal",    "Liquida",   "Nasal",
                                         "Oclusiva", "Fricativa", "Silencio"};
    static_assert(std::size(kWords) == static_cast<size_t>(BrzPhoneClass::Silence) + 1);
    return kWords[static_cast<int>(cls)];
}

} // namespace brz
