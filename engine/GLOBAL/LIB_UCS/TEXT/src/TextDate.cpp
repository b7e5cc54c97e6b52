// Numeric dates: splits a date text into up to three digit groups and picks
// the order of day, month and year from their values, their lengths and the
// caller's preferred order. A group is "short" with at most two digits. The
// decision tables are those of the language scanners' date rules; a failure
// leaves the record all zeros.
#include <cstring>

#include "ucstext/TextNormalize.h"

namespace ucstext {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_short(const DateGroup& g) {
    return g.digits <= 2;
}

bool eq(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// Two groups. Returns the chosen order or null.
const char* two_groups(const DateGroup& ga, const DateGroup& gb, const char* pref) {
    const int a = ga.value, b = gb.value;
    if (a >= 1 && a <= 31 && is_short(ga) && b != 0 && is_short(gb)) {
        if (eq(pref, "ym")) return "ym";
        if (eq(pref, "my")) return "my";
        if (a > 12 && b > 12) {
            if (eq(pref, "mdy") || eq(pref, "dmy")) return "my";
            if (eq(pref, "ymd")) return "ym";
            return nullptr;
        }
        if (eq(pref, "dm")) return "dm";
        if (eq(pref, "md")) return "md";
        if (eq(pref, "mdy")) return a > 12 ? nullptr : "md";
        if (eq(pref, "dmy")) {
            if (gb.text[1] != '0') return b > 12 ? "my" : "dm";
            return a <= 12 ? "my" : "dm";
        }
        if (eq(pref, "ymd")) {
            if (gb.text[0] != '0') return a > 12 ? "ym" : "md";
            return b <= 12 ? "ym" : "md";
        }
        return nullptr;
    }
    if (a >= 1 && a <= 31 && is_short(ga)) {
        if (a > 12 || eq(pref, "ym")) return nullptr;
        return "my";
    }
    if (b != 0 && is_short(gb) && b <= 12 && !eq(pref, "my")) return "ym";
    return nullptr;
}

// Three groups. Returns the chosen order or null.
const char* three_groups(const DateGroup& ga, const DateGroup& gb, const DateGroup& gc,
                         const char* pref) {
    const int a = ga.value, b = gb.value, c = gc.value;
    const size_t plen = std::strlen(pref);
    if (a > 12 && b > 12 && c > 12) return nullptr;
    if (a == 0 || a > 31 || !is_short(ga)) { // year first
        if (b == 0 || c == 0 || !is_short(gb) || !is_short(gc)) return nullptr;
        if (b > 12) return c <= 12 ? "ydm" : nullptr;
        if (c > 12) return "ymd";
        if (plen != 3) return nullptr;
        if (pref[0] == 'y' && pref[1] == 'm') return "ymd";
        if (pref[0] == 'y') return "ydm";
        return "ymd";
    }
    if (b < 1 || b > 31 || !is_short(gb)) return nullptr;
    if (c == 0 || c > 31 || !is_short(gc)) { // year last
        if (a > 12) return b <= 12 ? "dmy" : nullptr;
        if (b > 12) return "mdy";
        if (plen != 3) return nullptr;
        const char* d = std::strchr(pref, 'd');
        const char* m = std::strchr(pref, 'm');
        if (!d || !m) return nullptr;
        return d < m ? "dmy" : "mdy";
    }
    // All three short and at most 31.
    if (plen == 0 || eq(pref, "yr")) return nullptr;
    if (eq(pref, "mdy") || eq(pref, "dmy") || eq(pref, "ymd")) return pref;
    if (a > 12 && b > 12) return (eq(pref, "ym") || eq(pref, "md")) ? "ymd" : nullptr;
    if (a > 12 && b <= 12 && c > 12) return eq(pref, "md") ? "mdy" : nullptr;
    if (a <= 12 && b > 12 && c > 12) return (eq(pref, "my") || eq(pref, "dm")) ? "dmy" : nullptr;
    if (a == b && b == c) return "dmy";
    if (eq(pref, "ym")) return "ymd";
    if (eq(pref, "my") || eq(pref, "dm")) return "dmy";
    if (eq(pref, "md")) return gc.text[0] == '0' ? "mdy" : "ymd";
    return nullptr;
}

// Day and month texts lose one leading zero.
void day_or_month_text(char out[3], const DateGroup& g) {
    const char* t = g.text;
    if (t[0] == '0' && t[1]) ++t;
    size_t n = std::strlen(t);
    if (n > 2) n = 2;
    std::memcpy(out, t, n);
    out[n] = 0;
}

} // namespace

int SplitDate(DateGroup groups[3], const char* text) {
    std::memset(groups, 0, 3 * sizeof(DateGroup));
    size_t i = 0;
    int found = 0;
    while (found < 3) {
        while (text[i] && !is_digit(text[i]))
            ++i;
        if (!text[i]) break;
        DateGroup& g = groups[found++];
        for (; is_digit(text[i]); ++i) {
            if (g.digits < 4) {
                g.text[g.digits] = text[i];
                g.value = g.value * 10 + (text[i] - '0');
            }
            ++g.digits;
        }
        if (g.digits > 4) g.digits = 4 + 1; // long; value of the first four
        g.text[g.digits < 4 ? g.digits : 4] = 0;
    }
    return found;
}

void BuildDateRecord(DateRecord& record, const DateGroup groups[3], const char* order) {
    std::memset(&record, 0, sizeof record);
    for (int k = 0; order[k] && k < 3; ++k) {
        const DateGroup& g = groups[k];
        switch (order[k]) {
        case 'd':
            day_or_month_text(record.day_text, g);
            record.day = static_cast<uint8_t>(g.value);
            break;
        case 'm':
            day_or_month_text(record.month_text, g);
            record.month = static_cast<uint8_t>(g.value);
            break;
        case 'y':
            std::memcpy(record.year_text, g.text, sizeof record.year_text);
            record.year = static_cast<int16_t>(g.value);
            break;
        }
    }
}

int ParseDate(DateRecord& record, const char* text, const char* preferred) {
    std::memset(&record, 0, sizeof record);
    if (!text || !preferred) return 0;
    DateGroup g[3];
    // A missing second group counts as a zero group of no digits.
    int n = SplitDate(g, text);
    const char* order =
        n < 3 ? two_groups(g[0], g[1], preferred) : three_groups(g[0], g[1], g[2], preferred);
    if (!order) return 0;
    BuildDateRecord(record, g, order);
    return 1;
}

} // namespace ucstext
