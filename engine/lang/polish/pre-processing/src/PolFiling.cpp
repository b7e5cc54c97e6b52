// The filing helpers of the Polish scanners' rule actions (PolScanners.h):
// the expansion filer with the Polish token length, the previous-token
// setter and the web-address reading both scanners share. Called from the
// rule actions on the synthesis thread.
#include <cstdio>
#include <cstring>

#include "PolScanners.h"
#include "polish/Latin2.h"
#include "polish/PolNumbers.h"
#include "polish/PolWords.h"
#include "ppx/PpxScanner.h"
#include "ucstext/TextNormalize.h"

namespace pol {

namespace {

// The cells an expansion can make: its tokens less those in square
// brackets or braces (they fill the next cell).
int cell_tokens(const char* text) {
    char token[PPX_TOKEN_MAX + 1];
    int n = 0;
    for (const char* p = text; *p;) {
        const int used = ucstext::GetToken(token, sizeof token, p);
        if (used <= 0) break;
        if (token[0] && token[0] != '[' && token[0] != '{') ++n;
        p += used;
    }
    return n;
}

} // namespace

int FileWords(PpxContext* ctx, const char* category, const char* text, int w, int k) {
    char copy[kPolLineSize];
    std::snprintf(copy, sizeof copy, "%s", text);
    // A line cut at its size holds fewer words than its reader counted; the
    // runs must not count cells that are never filed.
    const int tokens = cell_tokens(copy);
    if (w > tokens) w = tokens;
    char token[PPX_TOKEN_MAX + 1];
    return put_hlp_words_cut(category, ctx, token, copy, w, k, kPolTokenCut + 1);
}

void SetPrevToken(PpxContext* ctx, const char* text) {
    std::snprintf(ctx->lastText, sizeof ctx->lastText, "%s", text);
}

} // namespace pol

namespace pol {

int FileWebAddress(PpxContext* ctx, const char* text, int n) {
    static const char kTrail[] = ">)}\"' \t\n\r],?;.:*!-\xA0\x84\x85\x95\x96\x97\x9B\xAD\xB7\xBB";
    while (n > 1 && std::strchr(kTrail, text[n - 1]))
        --n;
    char address[kPolLineSize];
    std::snprintf(address, sizeof address, "%.*s", n, text);
    pol_lower_case(address);
    // Spoken forms of the prefixes, in the order of ucstext::kUrlPrefixes.
    static const char* const kSpoken[] = {
        "eftepe dwukropek ukośnik ukośnik eftepe kropka "_l2,
        "eftepe dwukropek ukośnik ukośnik "_l2,
        "eftepe kropka ",
        "hatetepe dwukropek ukośnik ukośnik wuwuwu kropka "_l2,
        "hatetepe dwukropek ukośnik ukośnik "_l2,
        "wuwuwu kropka ",
        "gofer dwukropek ukośnik ukośnik "_l2,
        "nius dwukropek ukośnik ukośnik "_l2,
        "nius kropka ",
        "enentepe dwukropek ukośnik ukośnik "_l2,
        "telnet dwukropek ukośnik ukośnik "_l2,
        "łejs dwukropek ukośnik ukośnik\t"_l2,
        "fajl dwukropek ukośnik ukośnik "_l2,
        "prospero dwukropek ukośnik ukośnik "_l2,
        "mejltu dwukropek ",
        "mejl kropka ",
        "pop kropka ",
        "ukośnik ukośnik "_l2,
        "ukośnik ukośnik "_l2};
    static_assert(sizeof kSpoken / sizeof kSpoken[0] == ucstext::kPrefixCount);
    char line[kPolLineSize] = "";
    int w = ucstext::ReplacePrefix(line, address, kSpoken);
    w += pol_web_address(line, address);
    FileWords(ctx, "_WEB_", line, w, 0);
    PrevCat(ctx) = kCatWeb;
    return n;
}

} // namespace pol
