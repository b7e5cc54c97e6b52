// Filing helpers shared by the Spanish main and abbreviation scanners:
// expansions and garbage as cells, web addresses, the spelling check.
// Called from rule actions on the synthesis thread.
#include <cstdio>
#include <cstring>

#include "SpaScanners.h"
#include "ppx/PpxScanner.h"
#include "ucstext/TextNormalize.h"

namespace spa {

void FileWords(PpxContext* ctx, const char* category, const char* text, int w, int n) {
    char token[PPX_TOKEN_MAX + 1];
    char copy[SPA_LINE_SIZE];
    std::snprintf(copy, sizeof copy, "%s", text);
    put_hlp_words(category, ctx, token, copy, w, n);
}

void FileGarbage(PpxContext* ctx) {
    put_hlp_punct("", kPpxGarbageCat, ctx);
}

int WebKeep(const char* match, int length) {
    static const char kClosers[] = ">)}\"' \t\n\r],?;.:*!-\x94\x92\xBB\x9B\x85";
    while (length > 1 && std::strchr(kClosers, match[length - 1]) && match[length - 1])
        --length;
    return length;
}

void FileWebAddress(PpxContext* ctx, const char* address) {
    char text[SPA_LINE_SIZE], line[SPA_LINE_SIZE] = "";
    std::snprintf(text, sizeof text, "%s", address);
    ucstext::LowerCaseAnsi(text);
    int w = ucstext::ReplacePrefix(line, text, SpaWebPrefixes);
    w += SpaWebAddress(line, text, SpaLetterNames, SpaSymbolNames, SpaFigureNames);
    FileWords(ctx, "_WEB_", line, w, 0);
}

int SpaSpellCheck(char* buffer, const char* word) {
    if (std::strcmp(word, "ATB") == 0) return 1;
    std::snprintf(buffer, SPA_LINE_SIZE, "%s", word);
    ucstext::LowerCaseAnsi(buffer);
    static const char* const kTripled[] = {"aaa", "eee", "iii", "ooo", "uuu", ""};
    return ucstext::ContainsAnyOf(buffer, kTripled) ? 1 : 0;
}

} // namespace spa
