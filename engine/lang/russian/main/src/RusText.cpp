// The Russian text utilities (RusText.h), bounded by their callers'
// capacities.
#include "russian/RusText.h"

#include <cstdarg>
#include <cstring>

namespace rus {

// The table holds single-byte codes and is searched as signed chars, hence the cast back to char.
bool IsRusVowel(unsigned char c) {
    static const char kVowels[] = "\x80\x85\xF0\x88\x8E\x93\x9B\x9D\x9E\x9F"
                                  "\xA0\xA5\xF1\xA8\xAE\xE3\xEB\xED\xEE\xEF";
    // strchr also finds the terminator, so without the test for 0 a zero byte would count as a
    // vowel.
    return c && std::strchr(kVowels, static_cast<char>(c)) != nullptr;
}

// The letters lie in two blocks; 0xB0 to 0xDF between them are not letters.
bool IsRusLetter(unsigned char c) {
    return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);
}

bool IsRusUpper(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xF0;
}

bool IsDriverWordChar(unsigned char c) {
    return IsRusLetter(c) || (c >= '0' && c <= '9') || c == '<' || c == '>' || c == '-' ||
           c == 0x1F;
}

// Walks the argument list until -1, which the caller must pass last or the loop reads past the
// arguments. IsOneOf(5, 3, 5, -1) steps over 3 and finds 5.
int IsOneOf(int value, int first, ...) {
    // Returns before va_start, so no va_end is owed.
    if (value == first) return 1;
    va_list ap;
    va_start(ap, first);
    int found = 0;
    for (int v = first; v != -1; v = va_arg(ap, int))
        if (v == value) {
            found = 1;
            break;
        }
    va_end(ap);
    return found;
}

// An empty part is never contained, whereas strstr alone would report it at the start of any text.
bool ContainsText(const char* text, const char* part) {
    return text[0] && part[0] && std::strstr(text, part) != nullptr;
}

int FindText(const char* text, const char* part) {
    if (!text[0] || !part[0]) return -1;
    const char* p = std::strstr(text, part);
    return p ? static_cast<int>(p - text) : -1;
}

// strcspn gives the text's length when the mark is absent, so the write then only renews the
// terminator. After both steps the text ends at whichever mark came first.
void CutLineEnd(char* text) {
    text[std::strcspn(text, "\r")] = 0;
    text[std::strcspn(text, "\n")] = 0;
}

void CopyCount(char* dst, size_t size, const char* src, size_t n) {
    if (size == 0) return;
    // A count of 0 still copies one character: n = 0 with "abc" gives "a". The limits that follow
    // come later on purpose, so an empty src or a size of 1 still gives an empty string.
    if (n < 1) n = 1;
    const size_t have = std::strlen(src);
    if (n > have) n = have;
    if (n > size - 1) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// Character 0 gives -1 rather than the position of the terminator.
int CharIndex(const char* text, char ch) {
    const char* p = ch ? std::strchr(text, ch) : nullptr;
    return p ? static_cast<int>(p - text) : -1;
}

void DeleteChars(char* text, size_t pos, size_t count) {
    const size_t len = std::strlen(text);
    if (pos >= len) return;
    // Compared with the remainder instead of adding pos + count, which could wrap for a huge
    // count.
    if (count > len - pos) count = len - pos;
    // The extra byte carries the terminator along: "abcdef" with pos 2 and count 3 moves "f" and
    // the 0, leaving "abf".
    std::memmove(text + pos, text + pos + count, len - pos - count + 1);
}

// All or nothing: if the result and its terminator do not fit, text stays untouched. A pos past
// the end appends. The tail moves before part is copied, so part must not lie inside text.
bool InsertText(const char* part, char* text, size_t size, size_t pos) {
    const size_t len = std::strlen(text), n = std::strlen(part);
    if (len + n + 1 > size) return false;
    if (pos > len) pos = len;
    std::memmove(text + pos + n, text + pos, len - pos + 1);
    std::memcpy(text + pos, part, n);
    return true;
}

bool InsertChar(char ch, char* text, size_t size, size_t pos) {
    const char part[2] = {ch, 0};
    return InsertText(part, text, size, pos);
}

// Positions past the end of text read as 0, and a 0 matched on both sides ends the comparison
// early. With count 3, "abc" differs from "ab" at the third place; with count 2 it does not.
bool DiffersAt(const char* text, size_t pos, size_t count, const char* other) {
    const size_t len = std::strlen(text);
    for (size_t i = 0; i < count; ++i) {
        const char a = pos + i < len ? text[pos + i] : 0;
        if (a != other[i]) return true;
        if (!other[i]) break;
    }
    return false;
}

// Byte 0 holds the length and the characters follow without a terminator. Longer text is cut to
// 255, so dst may need 256 bytes.
void CToPStr(uint8_t* dst, const char* text) {
    size_t n = std::strlen(text);
    if (n > 255) n = 255;
    dst[0] = static_cast<uint8_t>(n);
    std::memcpy(dst + 1, text, n);
}

void PStrToC(char* dst, const uint8_t* counted, size_t max) {
    if (max == 0) return;
    size_t n = counted[0];
    if (n > max - 1) n = max - 1;
    std::memcpy(dst, counted + 1, n);
    dst[n] = 0;
}

void PStrCopyWhole(uint8_t* dst, const uint8_t* counted) {
    std::memcpy(dst, counted, static_cast<size_t>(counted[0]) + 1);
}

// from counts from 1, as the length sits at index 0. Length 6, from 5, count 4 copies the last two
// characters. dst is emptied first, so bad arguments give an empty string, and dst must not be the
// source.
void PStrCopy(uint8_t* dst, const uint8_t* counted, int from, int count) {
    dst[0] = 0;
    if (from < 1 || from > counted[0] || count <= 0) return;
    int n = counted[0] - from + 1;
    if (n > count) n = count;
    std::memcpy(dst + 1, counted + from, static_cast<size_t>(n));
    dst[0] = static_cast<uint8_t>(n);
}

// Searches from 1-based from up to the smaller of length and limit; 0 means not found, since no
// character has that index.
int PStrPos(const uint8_t* counted, int from, int limit, uint8_t ch) {
    const int last = counted[0] < limit ? counted[0] : limit;
    for (int i = from < 1 ? 1 : from; i <= last; ++i)
        if (counted[i] == ch) return i;
    return 0;
}

// Length 6, pos 3, count 2 moves the two bytes at 5 and 6 down to 3 and sets the length to 4.
void PStrDelete(uint8_t* counted, int pos, int count) {
    const int len = counted[0];
    if (pos < 1 || pos > len || count <= 0) return;
    if (count > len - pos + 1) count = len - pos + 1;
    std::memmove(counted + pos, counted + pos + count, static_cast<size_t>(len - pos - count + 1));
    counted[0] = static_cast<uint8_t>(len - count);
}

void PStrAppend(uint8_t* dst, const uint8_t* src) {
    int n = src[0];
    // Whatever would pass 255 is dropped: 250 characters plus 10 take only the first 5.
    if (dst[0] + n > 255) n = 255 - dst[0];
    std::memcpy(dst + 1 + dst[0], src + 1, static_cast<size_t>(n));
    dst[0] = static_cast<uint8_t>(dst[0] + n);
}

// Orders by unsigned byte value; when one string begins the other, the shorter comes first.
int PStrCompare(const uint8_t* a, const uint8_t* b) {
    const int n = a[0] < b[0] ? a[0] : b[0];
    for (int i = 1; i <= n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return a[0] == b[0] ? 0 : a[0] < b[0] ? -1 : 1;
}

int PStrCompareC(const uint8_t* counted, const char* text) {
    uint8_t other[256];
    CToPStr(other, text);
    return PStrCompare(counted, other);
}

// Lower case is split in two blocks, so the offset changes midway: 0x8F becomes 0xAF, but 0x90
// becomes 0xE0. Other bytes, ASCII included, pass unchanged.
unsigned char ToLowerChar(unsigned char c) {
    if (c >= 0x80 && c <= 0x8F) return static_cast<unsigned char>(c + 0x20);
    if (c >= 0x90 && c <= 0x9F) return static_cast<unsigned char>(c + 0x50);
    if (c == 0xF0) return 0xF1;
    return c;
}

unsigned char ToUpperChar(unsigned char c) {
    if (c >= 0xA0 && c <= 0xAF) return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xEF) return static_cast<unsigned char>(c - 0x50);
    if (c == 0xF1) return 0xF0;
    return c;
}

bool ToLowerText(char* text) {
    bool changed = false;
    for (char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const unsigned char l = ToLowerChar(c);
        if (l != c) {
            *p = static_cast<char>(l);
            changed = true;
        }
    }
    return changed;
}

void CopyLower(char* dst, size_t size, const char* text) {
    CopyCount(dst, size, text, std::strlen(text));
    if (!text[0] && size) dst[0] = 0;
    ToLowerText(dst);
}

// i counts words, not bytes, and the low byte comes first: bytes 0x34, 0x12 read as 0x1234 on any
// host.
uint16_t WordAt(const uint8_t* table, int i) {
    return static_cast<uint16_t>(table[2 * i] | table[2 * i + 1] << 8);
}

// Dropped marks take no room in dst. Writing never overtakes reading, so dst may be src itself.
char* StripStressMarks(char* dst, size_t size, const char* src) {
    size_t n = 0;
    for (const char* p = src; *p && n + 1 < size; ++p)
        if (*p != '<' && *p != '>') dst[n++] = *p;
    if (size) dst[n] = 0;
    return dst;
}

// One output character per input byte. A letter is raised to upper case and indexes the 32
// entries: 0xA1 becomes 0x81, entry 1, "B". Several letters share a Latin one, so the result
// cannot be turned back.
void ToLatinLetters(const char* src, char* dst, size_t size) {
    static const char kLatin[] = "ABVGDEJZIJKLMNOPRSTUFHCCSS'Y'EUA";
    size_t n = 0;
    for (const char* p = src; *p && n + 1 < size; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80 && c != 0xF0 && c != 0xF1) {
            const unsigned char u = ToUpperChar(c);
            c = u >= 0x80 && u <= 0x9F ? static_cast<unsigned char>(kLatin[u - 0x80]) : '?';
        }
        dst[n++] = static_cast<char>(c);
    }
    if (size) dst[n] = 0;
}

} // namespace rus
