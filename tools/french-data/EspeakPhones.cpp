// The espeak-ng to internal phoneme map of french-data (see EspeakPhones.h).
#include "EspeakPhones.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "file2sp/F2sPhonemes.h"

namespace frenchdata {
namespace {

struct PhoneRow {
    const char* espeak;
    const char* internal; // in the notation of f2s::ParsePhonemes
};

// espeak-ng fr's phonemes (its phoneme table "fr") and their codes.
constexpr PhoneRow kPhones[] = {
    {"a", "a"},      {"A", "{aa}"},   {"e", "e"},      {"E", "{ee}"},   {"i", "i"},
    {"o", "o"},      {"O", "{oo}"},   {"u", "u"},      {"y", "y"},      {"Y", "{eu}"},
    {"W", "{oe}"},   {"@", "{e?}"},   {"E~", "{in}"},  {"A~", "{an}"},  {"O~", "{on}"},
    {"W~", "{un}"},  {"j", "j"},      {"w", "w"},      {"p", "p"},      {"b", "b"},
    {"t", "t"},      {"d", "d"},      {"k", "k"},      {"g", "g"},      {"f", "f"},
    {"v", "v"},      {"s", "s"},      {"z", "z"},      {"S", "{ch}"},   {"Z", "{zh}"},
    {"m", "m"},      {"n", "n"},      {"l", "l"},      {"r", "r"},      {"R", "r"},
    {"N", "ng"},     {"n^", "nj"},    {"h", ""},       {"x", "r"},
    // The t of a liaison inside a multi-word entry (tout à fait).
    {"t2", "t"},
};

// espeak-ng en's phonemes in the words fr reads as English loans
// ((en)...(fr): meeting, parking, week-end), as a French speaker says them;
// its consonants not here are named as in fr.
constexpr PhoneRow kEnglishPhones[] = {
    {"a", "a"},       {"a#", "a"},     {"A:", "a"},     {"A@", "ar"},     {"aa", "a"},
    {"aI", "aj"},     {"aI@", "aj{oe}r"}, {"aU", "a{hu}"}, {"aU@", "a{hu}{oe}r"},
    {"e", "{ee}"},    {"e@", "{ee}r"}, {"E", "{ee}"},   {"eI", "{ee}j"},  {"@", "{oe}"},
    {"@2", "{oe}"},   {"@5", "{oe}"},  {"@L", "{oe}l"}, {"3", "{oe}r"},   {"3:", "{oe}r"},
    {"i", "i"},       {"i:", "i"},     {"I", "i"},      {"I2", "i"},      {"I#", "i"},
    {"i@", "i{oe}r"}, {"i@3", "i{oe}r"}, {"I@", "i{oe}r"}, {"0", "{oo}"}, {"O", "{oo}"},
    {"O:", "{oo}"},   {"O@", "{oo}r"}, {"oU", "o"},     {"@U", "o"},      {"OI", "{oo}j"},
    {"U", "u"},       {"u:", "u"},     {"U@", "ur"},    {"V", "{oe}"},    {"T", "s"},
    {"D", "z"},       {"tS", "t{ch}"}, {"dZ", "d{zh}"}, {"N", "ng"},      {"r", "r"},
    {"r-", "r"},      {"n-", "n"},     {"l-", "l"},     {"m-", "m"},      {"h", ""},
    {"t#", "t"},      {"d#", "d"},     {"z#", "z"},     {"?", ""},
};

bool IsVowelCode(uint8_t c) {
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
        return true;
    default:
        return c >= f2s::kPhEu && c <= f2s::kPhAn;
    }
}

} // namespace

bool EspeakToInternal(std::string_view phonemes, std::string* internal, std::string* why) {
    internal->clear();
    std::string codes;
    std::vector<size_t> wordStarts; // code positions where a word of several begins
    size_t at = 0;
    bool first = true, english = false;
    while (at <= phonemes.size()) {
        size_t end = phonemes.find_first_of("_ \n", at);
        if (end == std::string_view::npos) end = phonemes.size();
        std::string_view p = phonemes.substr(at, end - at);
        if (at > 0 && phonemes[at - 1] == ' ') wordStarts.push_back(codes.size());
        at = end + 1;
        // Stress marks before a phoneme, length marks after it.
        // "!" marks a vowel that no liaison or elision reaches (afin).
        while (!p.empty() && (p.front() == '\'' || p.front() == ',' || p.front() == '!'))
            p.remove_prefix(1);
        while (!p.empty() && (p.back() == ':' || p.back() == '-'))
            p.remove_suffix(1);
        if (p.empty()) continue;
        if (p == "(en)" || p == "(fr)") {
            english = p == "(en)";
            continue;
        }
        if (p.front() == '(') {
            *why = std::string(p);
            return false;
        }
        if (p == "|" || p == "||") {
            if (first) codes.push_back('\'');
            continue;
        }
        bool found = false;
        auto take = [&](const auto& table) {
            for (const PhoneRow& r : table)
                if (p == r.espeak) {
                    std::string bytes;
                    f2s::ParsePhonemes(r.internal, &bytes);
                    codes += bytes;
                    found = true;
                    return;
                }
        };
        if (english) take(kEnglishPhones);
        if (!found) take(kPhones);
        if (!found) {
            *why = std::string(p);
            return false;
        }
        first = false;
    }
    // The glide of nuit, lui, nuage: y before a vowel of its word (not
    // «plus ou moins»).
    for (size_t i = 0; i + 1 < codes.size(); ++i)
        if (codes[i] == 'y' && IsVowelCode(static_cast<uint8_t>(codes[i + 1])) &&
            std::find(wordStarts.begin(), wordStarts.end(), i + 1) == wordStarts.end())
            codes[i] = static_cast<char>(f2s::kPhHu);
    // A glide cannot end a word (espeak-ng gives jouent as Z w): its vowel.
    if (!codes.empty() && codes.back() == 'w') codes.back() = 'u';
    if (codes.empty() || codes == "'") {
        *why = "no phoneme";
        return false;
    }
    *internal = codes;
    return true;
}

} // namespace frenchdata
