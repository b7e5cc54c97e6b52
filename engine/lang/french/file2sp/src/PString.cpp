// The length-prefixed string routines of file2sp (see PString.h). Every
// position is checked against the string's own length and every write
// against the caller's limit before a byte moves.
#include "file2sp/PString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "syk/SycMessage.h"

namespace f2s {

// The length byte sets the size, so a zero byte inside the text survives.
std::string pstr_text(CPStr s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Cuts the text to size - 1 bytes to keep room for the terminator; with size 0 nothing is written.
void pstr_to_c(CPStr s, char* out, size_t size) {
    if (size == 0) return;
    size_t n = s[0];
    if (n > size - 1) n = size - 1;
    std::memcpy(out, s + 1, n);
    out[n] = 0;
}

// cap counts the length byte as well: a field of 16 takes 15 characters and the rest is dropped
// silently.
void pset(PStr s, int cap, std::string_view text) {
    size_t n = text.size();
    if (cap < 1) return;
    if (n > static_cast<size_t>(cap - 1)) n = static_cast<size_t>(cap - 1);
    if (n > 255) n = 255;
    std::memcpy(s + 1, text.data(), n);
    s[0] = static_cast<uint8_t>(n);
}

// For an empty string this reads the length byte itself and so gives 0.
uint8_t plast(CPStr s) {
    return s[s[0]];
}

bool pequal(CPStr s, CPStr t) {
    return s[0] == t[0] && std::memcmp(s + 1, t + 1, s[0]) == 0;
}

// Compares unsigned bytes; when one text begins the other, the shorter sorts first, so "ab"
// against "abc" gives -1.
int pcompare_bytes(CPStr s, const uint8_t* t, int tlen) {
    const int n = s[0] < tlen ? s[0] : tlen;
    for (int i = 0; i < n; ++i)
        if (s[1 + i] != t[i]) return s[1 + i] < t[i] ? -1 : 1;
    if (s[0] == tlen) return 0;
    return s[0] < tlen ? -1 : 1;
}

int pcompare(CPStr s, CPStr t) {
    return pcompare_bytes(s, t + 1, t[0]);
}

// A piece reaching past the end is clipped: with length 5, p = 4 and n = 9, n becomes 2 and the
// length 3. A start outside the string changes nothing.
void pdelete(PStr s, int p, int n) {
    const int l = s[0];
    if (p < 1 || n <= 0 || p > l) return;
    if (p + n - 1 > l) n = l - p + 1;
    std::memmove(s + p, s + p + n, static_cast<size_t>(l - (p + n - 1)));
    s[0] = static_cast<uint8_t>(l - n);
}

// All or nothing: a result above limit leaves s untouched and returns false. limit counts
// characters and is held to 255, the most a length byte can say. t must not point into s, since
// the tail is moved before t is read; insert() makes a copy for that reason.
bool insert_bytes(PStr s, const uint8_t* t, int tlen, int p, int limit) {
    const int l = s[0];
    if (limit > 255) limit = 255;
    if (l + tlen > limit) {
        SycMessage(SYC_ATTENTION, "[X%d]file2sp/utility: excess detected in insert()\n", 6);
        return false;
    }
    if (p < 1) p = 1;
    if (p > l + 1) p = l + 1;
    if (p <= l) std::memmove(s + p + tlen, s + p, static_cast<size_t>(l - p + 1));
    std::memmove(s + p, t, static_cast<size_t>(tlen));
    s[0] = static_cast<uint8_t>(l + tlen);
    return true;
}

bool insert(PStr s, CPStr t, int p, int limit) {
    // t may alias s: copy it first.
    uint8_t copy[256];
    std::memcpy(copy, t, static_cast<size_t>(t[0]) + 1);
    return insert_bytes(s, copy + 1, copy[0], p, limit);
}

bool pappend(PStr s, CPStr t, int limit) {
    return insert(s, t, s[0] + 1, limit);
}

// The size is checked before it is narrowed to int.
bool pappend_text(PStr s, std::string_view t, int limit) {
    if (t.size() > 255) return false;
    return insert_bytes(s, reinterpret_cast<const uint8_t*>(t.data()), static_cast<int>(t.size()),
                        s[0] + 1, limit);
}

bool pappend_char(PStr s, uint8_t c, int limit) {
    return insert_bytes(s, &c, 1, s[0] + 1, limit);
}

// Cuts to cap - 1 characters. memmove lets source and destination overlap; cap must be at least 1.
void pcopy(PStr dst, int cap, CPStr s) {
    int n = s[0];
    if (n > cap - 1) n = cap - 1;
    std::memmove(dst + 1, s + 1, static_cast<size_t>(n));
    dst[0] = static_cast<uint8_t>(n);
}

// A range that is not wholly inside s, or too long for out, gives an empty string rather than a
// shorter piece.
void psub(PStr out, int cap, CPStr s, int p, int n) {
    if (p < 1 || n < 0 || p + n - 1 > s[0] || n > cap - 1) {
        out[0] = 0;
        return;
    }
    std::memmove(out + 1, s + p, static_cast<size_t>(n));
    out[0] = static_cast<uint8_t>(n);
}

// m counts characters, hence the capacity m + 1. n is cut first because psub() would answer an
// excess with an empty string.
void pstrncpy2(PStr out, int m, CPStr s, int p, int n) {
    if (n > m) {
        SycMessage(SYC_ATTENTION, "[X%d]file2sp/utility: excess detected in pstrncpy2()\n", 7);
        n = m;
    }
    psub(out, m + 1, s, p, n);
}

void psubrange(PStr out, int cap, CPStr s, int p1, int p2) {
    if (p1 < 1) p1 = 1;
    if (p2 > s[0]) p2 = s[0];
    // A reversed range becomes one character: in a string of 5, 4 to 2 gives the character at 4,
    // while 6 to 2 gives nothing.
    if (p2 < p1) p2 = p1;
    if (p2 > s[0]) {
        out[0] = 0;
        return;
    }
    psub(out, cap, s, p1, p2 - p1 + 1);
}

// Gives kEndMark on both sides of the string, so callers can test neighbours without checking the
// bounds themselves.
uint8_t pchar(CPStr s, int p) {
    return p < 1 || p > s[0] ? kEndMark : s[p];
}

// Positions start at 1, which leaves 0 free to mean not found and to end the callers' loops.
int pfindchar(CPStr s, uint8_t c, int p) {
    for (int i = p < 1 ? 1 : p; i <= s[0]; ++i)
        if (s[i] == c) return i;
    return 0;
}

// An empty pattern counts as not found.
static int find_bytes(CPStr s, const uint8_t* t, int tlen, int p) {
    if (tlen == 0) return 0;
    for (int i = p < 1 ? 1 : p; i + tlen - 1 <= s[0]; ++i)
        if (std::memcmp(s + i, t, static_cast<size_t>(tlen)) == 0) return i;
    return 0;
}

int pfind(CPStr s, CPStr t, int p) {
    return find_bytes(s, t + 1, t[0], p);
}

int pfind_text(CPStr s, std::string_view t, int p) {
    return find_bytes(s, reinterpret_cast<const uint8_t*>(t.data()), static_cast<int>(t.size()), p);
}

bool pmatch_range(CPStr s, CPStr t, int p1, int p2) {
    if (p1 < 1 || p2 > s[0] || p2 - p1 + 1 != t[0]) return false;
    return std::memcmp(s + p1, t + 1, t[0]) == 0;
}

// n must be the full length of t; a part of t cannot be matched this way.
bool pmatch_n(CPStr s, CPStr t, int p, int n) {
    if (t[0] != n || p < 1 || p + n - 1 > s[0]) return false;
    return std::memcmp(s + p, t + 1, static_cast<size_t>(n)) == 0;
}

static uint8_t upper(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

// The exact spelling is accepted in any mode. Mode 1 also takes t in capitals throughout, mode 2
// with a capital first letter: for t = "dupont", "DUPONT" needs mode 1 and "Dupont" mode 2.
bool pmatch_at(CPStr s, CPStr t, int p, int mode) {
    const int n = t[0];
    if (p < 1 || p + n - 1 > s[0]) return false;
    if (std::memcmp(s + p, t + 1, static_cast<size_t>(n)) == 0) return true;
    if (mode == 1) {
        for (int i = 0; i < n; ++i)
            if (s[p + i] != upper(t[1 + i])) return false;
        return true;
    }
    if (mode == 2 && n > 0) {
        if (s[p] != upper(t[1])) return false;
        return std::memcmp(s + p + 1, t + 2, static_cast<size_t>(n - 1)) == 0;
    }
    return false;
}

bool pmatch_text(CPStr s, std::string_view t, int p) {
    const int n = static_cast<int>(t.size());
    if (p < 1 || p + n - 1 > s[0]) return false;
    return std::memcmp(s + p, t.data(), static_cast<size_t>(n)) == 0;
}

void pupper(PStr s) {
    for (int i = 1; i <= s[0]; ++i)
        s[i] = upper(s[i]);
}

int cindex(const char* z, char c) {
    for (int i = 0; z[i] != 0; ++i)
        if (z[i] == c) return i;
    return -1;
}

// A single letter fails, and so does a letter outside a to z, accented ones included.
bool all_lower(CPStr s) {
    if (s[0] < 2) return false;
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] < 'a' || s[i] > 'z') return false;
    return true;
}

// True for an empty string; code 253 passes as a numeral.
bool all_numerals(CPStr s) {
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] != 253 && (s[i] < '0' || s[i] > '9')) return false;
    return true;
}

// The list must end in -1, so -1 itself cannot be looked up.
bool in_list(int v, const int* list) {
    for (; *list != -1; ++list)
        if (*list == v) return true;
    return false;
}

// Bits count from 1: n = 4 sets 0x08. Numbers outside 1 to 16 are ignored.
void set_bit(uint16_t* w, int n) {
    if (n >= 1 && n <= 16) *w = static_cast<uint16_t>(*w | (1u << (n - 1)));
}

void clear_bit(uint16_t* w, int n) {
    if (n >= 1 && n <= 16) *w = static_cast<uint16_t>(*w & ~(1u << (n - 1)));
}

void malloc_error(const char* name) {
    SycMessage(SYC_ATTENTION, "[X%d]file2sp malloc Error in: %s\n", 9, name);
}

// Cuts the message to 255 characters. The finished text is passed through "%s" so that a percent
// sign in it is not read as a format.
void F2sTrace(const char* format, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    SycMessage(SYC_TRACE, "%s", buf);
}

} // namespace f2s
