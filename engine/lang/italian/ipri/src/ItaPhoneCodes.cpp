// The Italian phone code table (see ItaPhoneCodes.h). Read by the prosody
// rules of ipri and by the voice tools.
#include "italian/ItaPhoneCodes.h"

namespace ita {
namespace {

using C = ItaPhoneClass;

// Holds each phone's two-character code, class, voicing and base duration in one constant table,
// which callers read whole as a span or search by code. One-letter codes are padded with a blank,
// so a search for "a" without the blank finds nothing.
constexpr ItaPhoneCode kCodes[] = {
    {"# ", C::Silence, true, 200},   {"a ", C::Vowel, false, 71},
    {"u ", C::Vowel, false, 66},     {"o ", C::Vowel, false, 65},
    {"O ", C::Vowel, false, 65},     {"e ", C::Vowel, false, 62},
    {"E ", C::Vowel, false, 62},     {"i ", C::Vowel, false, 58},
    {"t ", C::Plosive, true, 75},    {"ts", C::Fricative, true, 111},
    {"S ", C::Fricative, true, 108}, {"tS", C::Fricative, true, 104},
    {"f ", C::Fricative, true, 93},  {"s ", C::Fricative, true, 89},
    {"k ", C::Plosive, true, 80},    {"p ", C::Plosive, true, 78},
    {"b ", C::Plosive, false, 71},   {"d ", C::Plosive, false, 56},
    {"dz", C::Fricative, false, 99}, {"L ", C::Liquid, false, 93},
    {"J ", C::Nasal, false, 92},     {"dZ", C::Fricative, false, 91},
    {"z ", C::Fricative, false, 68}, {"m ", C::Nasal, false, 65},
    {"j ", C::Liquid, false, 58},    {"g ", C::Plosive, false, 58},
    {"v ", C::Fricative, false, 53}, {"n ", C::Nasal, false, 53},
    {"l ", C::Liquid, false, 50},    {"w ", C::Liquid, false, 45},
    {"r ", C::Liquid, false, 38},
};

} // namespace

std::span<const ItaPhoneCode> ItaPhoneCodes() {
    return kCodes;
}

// Compares the whole code, case included, so "s " and "S " are different phones. The result points
// into the static table: the caller does not own it and must test it for null.
const ItaPhoneCode* FindItaPhoneCode(std::string_view code) {
    for (const ItaPhoneCode& c : kCodes)
        if (code == c.code) return &c;
    return nullptr;
}

} // namespace ita
