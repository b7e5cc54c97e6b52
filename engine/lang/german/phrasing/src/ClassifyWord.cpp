// ClassifyWord (see ClassifyWord.h). Only the first 20 positions of the
// text count for the first word and 23 characters for the second, as the
// tables' entries are short; a NUL ends a word like a blank.
#include "dpar/ClassifyWord.h"

#include <string>

#include "syk/SycMessage.h"

namespace dpar {

namespace {

constexpr size_t kFirstPositions = 20;
constexpr size_t kSecondMax = 23;

bool Blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

WordClass ClassifyWord(std::string_view text, std::span<const char* const> first,
                       std::span<const char* const> second) {
    WordClass r;
    size_t i = 0;
    while (i < text.size() && text[i] != 0 && Blank(text[i]))
        ++i;
    std::string one;
    for (; i < text.size() && !Blank(text[i]); ++i)
        if (i < kFirstPositions) one += text[i];
    r.firstWordEnd = static_cast<int>(i);
    while (i < text.size() && text[i] != 0 && Blank(text[i]))
        ++i;
    std::string two;
    for (; i < text.size() && !Blank(text[i]); ++i)
        if (two.size() < kSecondMax) two += text[i];
    for (size_t k = 0; k < first.size(); ++k)
        if (one == first[k]) {
            r.kind = 2;
            r.index = static_cast<int>(k);
            return r;
        }
    r.kind = 1;
    for (size_t k = 0; k < second.size(); ++k)
        if (two == second[k]) {
            r.index = static_cast<int>(k);
            return r;
        }
    SycMessage(SYC_ERREUR_FATALE,
               "allcomm (l. 217) : word class (tag entre parenth\xE8ses dans le fichier "
               "d'exception) '%s' not found in code table\n",
               two.c_str());
    r.index = 0;
    return r;
}

} // namespace dpar
