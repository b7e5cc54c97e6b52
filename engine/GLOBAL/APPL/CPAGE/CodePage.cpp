// Code-page tag reader and the in-place conversions of 8-bit text.
// The DOS and 866 tables are the published mappings of those pages to
// Windows 1252 and 1251, generated once, with the engine's own departures
// (DOS: 0xAA, 0xFA, 0xFF deleted, 0xF9 -> 0xB7, 0xFC -> 0xB3; 866: 0xF9 ->
// 0x95, 0xFF deleted). The Arabic pages are transliterated to Latin letters
// and 1250 is permuted into ISO 8859-2.
#include "APPL/CPAGE/CodePage.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace sonaro {

namespace {

using Pair = std::pair<uint8_t, uint8_t>;

// Builds a table from the listed replacements; every other byte is kept
// (identity) or deleted.
constexpr CodePageTable MakeTable(std::initializer_list<Pair> pairs, bool keepOthers) {
    // Entry i stands for byte 128 + i. The zero fill matters because Convert reads 0 as "delete
    // this byte".
    CodePageTable t{};
    for (int i = 0; i < 128; ++i)
        t[i] = keepOthers ? static_cast<uint8_t>(128 + i) : 0;
    // The first value of a pair must be 128 or more, or the index would be negative. Pairs are
    // applied after the fill, so they override identity, and a later pair for the same byte would
    // win.
    for (const Pair& p : pairs)
        t[p.first - 128] = p.second;
    return t;
}

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
constexpr bool IsFigure(char c) {
    return c >= '0' && c <= '9';
}

// Returns a pointer to the terminating zero when there is no figure, so callers can test the
// result without a null check.
const char* SkipToFigure(const char* s) {
    while (*s && !IsFigure(*s))
        ++s;
    return s;
}

// True when s begins with the figures of `want` and no further figure.
bool FiguresAre(const char* s, const char* want) {
    size_t n = std::strlen(want);
    // "1251" is accepted in "1251 text" but not in "12510". The character after the figures is
    // read only once they have matched, so a shorter text is not read past its end.
    return std::strncmp(s, want, n) == 0 && !IsFigure(s[n]);
}

// Takes the text after "iso" and needs 8859 followed by a one-figure part number, with whatever
// non-figures stand between. "-8859-2" gives CP_ISO8859_2, while "8859-15" and a bare "8859" give
// 0.
int IsoCodePage(const char* rest) {
    const char* f = SkipToFigure(rest);
    if (std::strncmp(f, "8859", 4) != 0 || IsFigure(f[4])) return 0;
    f = SkipToFigure(f + 4);
    // The end test comes first so that f[1] is not read beyond the terminating zero.
    if (*f == 0 || IsFigure(f[1])) return 0;
    switch (f[0]) {
    case '1':
        return CP_ISO8859_1;
    case '2':
        return CP_ISO8859_2;
    case '6':
        return CP_ISO8859_6;
    default:
        return 0;
    }
}

// Rewrites the text in its own buffer. A byte yields one byte or none, so w cannot overtake r and
// the result is no longer than the input. The text must be non-null and zero-terminated; the
// result is 1 in each case.
int Convert(char* text, const CodePageTable& table) {
    // An empty text stays empty: its buffer may hold a single byte.
    if (text[0] == 0) return 1;
    // Read as unsigned so that bytes from 128 up give table indexes 0 to 127 instead of negative
    // ones.
    unsigned char* r = reinterpret_cast<unsigned char*>(text);
    unsigned char* w = r;
    for (; *r; ++r) {
        if (*r < 128) {
            *w++ = *r;
        } else if (uint8_t b = table[*r - 128]) {
            *w++ = b;
        }
    }
    *w = 0;
    // A text whose bytes were all deleted becomes the single byte 0x7F, so a non-empty text does
    // not turn into an empty one. This fits: the buffer held at least one byte and its terminating
    // zero.
    if (text[0] == 0) {
        text[0] = '\x7F';
        text[1] = 0;
    }
    return 1;
}

} // namespace

// clang-format off
const CodePageTable kDosToAnsi = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,  // 80
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 88
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,  // 90
    0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x00, 0x83,  // 98
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,  // A0
    0xBF, 0x00, 0x00, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // A8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // B0 box drawing
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // B8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // C0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // C8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // D0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // D8
    0x00, 0xDF, 0x00, 0x00, 0x00, 0x00, 0xB5, 0x00,  // E0 Greek, sharp s, micro
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // E8
    0x00, 0xB1, 0x00, 0x00, 0x00, 0x00, 0xF7, 0x00,  // F0
    0xB0, 0xB7, 0x00, 0x00, 0xB3, 0xB2, 0x00, 0x00,  // F8
};

// Indexed like kDosToAnsi: the comment at a row's end gives the source byte of its first column,
// and 0x00 deletes the byte.
const CodePageTable k866To1251 = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,  // 80
    0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // 88
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,  // 90
    0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // 98
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,  // A0
    0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,  // A8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // B0 box drawing
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // B8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // C0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // C8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // D0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // D8
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7,  // E0
    0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,  // E8
    0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2,  // F0
    0xB0, 0x95, 0xB7, 0x00, 0xB9, 0xA4, 0x00, 0x00,  // F8
};

// Built with keepOthers false, so a high byte missing from the list is deleted. That is why 0xA0
// is listed as itself.
const CodePageTable k1256ToLatin = MakeTable({
    {0xA0, 0xA0}, {0xA1, ','}, {0xBA, ';'}, {0xBF, '?'},
    {0xC1, '\''}, {0xC2, 'A'}, {0xC3, '\''}, {0xC4, '\''}, {0xC5, '\''}, {0xC6, '\''},
    {0xC7, 'A'}, {0xC8, 'b'}, {0xC9, 'T'}, {0xCA, 't'}, {0xCB, 'c'}, {0xCC, 'j'},
    {0xCD, 'H'}, {0xCE, 'x'}, {0xCF, 'd'}, {0xD0, 'v'}, {0xD1, 'r'}, {0xD2, 'z'},
    {0xD3, 's'}, {0xD4, 'O'}, {0xD5, 'S'}, {0xD6, 'D'}, {0xD7, '*'}, {0xD8, 'T'},
    {0xD9, 'Z'}, {0xDA, '`'}, {0xDB, 'G'}, {0xDD, 'f'}, {0xDE, 'q'}, {0xDF, 'k'},
    {0xE1, 'l'}, {0xE3, 'm'}, {0xE4, 'n'}, {0xE5, 'h'}, {0xE6, 'w'}, {0xEC, 'A'},
    {0xED, 'y'}, {0xF0, 'a'}, {0xF1, 'u'}, {0xF2, 'i'}, {0xF3, 'a'}, {0xF5, 'u'},
    {0xF6, 'i'}, {0xF7, '/'}, {0xF8, 'C'}, {0xFA, 'S'},
}, false);

// Several source bytes share one letter, for instance 0xCD, 0xCE and 0xE7 all become 'h', so the
// original text cannot be recovered from the result.
const CodePageTable k88596ToLatin = MakeTable({
    {0xA0, 0xA0}, {0xE0, 0xE0}, {0xBF, '?'},
    {0xC1, '\''}, {0xC3, '\''}, {0xC4, '\''}, {0xC5, '\''}, {0xC6, '\''},
    {0xC2, 'A'}, {0xC7, 'A'}, {0xE9, 'A'}, {0xC8, 'b'}, {0xC9, 'T'},
    {0xCA, 't'}, {0xCB, 't'}, {0xD7, 't'}, {0xCC, 'g'}, {0xDA, 'g'},
    {0xCD, 'h'}, {0xCE, 'h'}, {0xE7, 'h'}, {0xCF, 'd'}, {0xD0, 'd'}, {0xD6, 'd'},
    {0xD1, 'r'}, {0xD2, 'z'}, {0xD8, 'z'}, {0xD3, 's'}, {0xD4, 's'}, {0xD5, 's'},
    {0xD9, '`'}, {0xE1, 'f'}, {0xE2, 'q'}, {0xE3, 'k'}, {0xE4, 'l'}, {0xE5, 'm'},
    {0xE6, 'n'}, {0xE8, 'w'}, {0xEA, 'y'}, {0xEB, 'N'}, {0xEC, 'N'}, {0xED, 'N'},
    {0xEE, 'a'}, {0xEF, 'u'}, {0xF0, 'i'}, {0xF1, 'C'}, {0xF2, 'S'},
}, false);

// Built with keepOthers true: unlisted bytes pass unchanged and no entry is 0, so the text keeps
// its length. Apply it once per text, since a second pass would move bytes again: 0xB9 becomes
// 0xB1, and 0xB1 becomes 0xBE.
const CodePageTable k1250To88592 = MakeTable({
    {0x8A, 0xA9}, {0x8C, 0xA6}, {0x8D, 0xAB}, {0x8F, 0xAC}, {0x9A, 0xB9}, {0x9C, 0xB6},
    {0x9D, 0xBB}, {0x9F, 0xBC}, {0xA1, 0xB7}, {0xA5, 0xA1}, {0xA6, 0x8F}, {0xA9, 0x8A},
    {0xAB, 0x8C}, {0xAC, 0xAE}, {0xAE, 0x9A}, {0xB1, 0xBE}, {0xB5, 0x8D}, {0xB6, 0x9D},
    {0xB7, 0x9F}, {0xB9, 0xB1}, {0xBB, 0x9C}, {0xBC, 0xA5}, {0xBE, 0xB5},
}, true);
// clang-format on

int CodePageOfTag(char* line) {
    if (line == nullptr) return 0;
    // Lower-cases the caller's line in place, even when it proves not to be a tag, so the buffer
    // must be writable. Only A to Z change; high bytes are left as they are.
    for (char* p = line; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');

    const char* s = line;
    while (IsBlank(*s))
        ++s;
    if (s[0] != '/' || s[1] != '/') return 0;
    s += 2;
    while (IsBlank(*s))
        ++s;
    if (*s == 0) return 0;

    if (std::strncmp(s, "iso", 3) == 0) return IsoCodePage(s + 3);
    // Must be tested before "cp", which is also a prefix of "cpm". In the "cp" branch "cpm 1251"
    // would be accepted, while here only 1256 is.
    if (std::strncmp(s, "cpm", 3) == 0)
        return FiguresAre(SkipToFigure(s + 3), "1256") ? CP_WIN1256 : 0;
    if (std::strncmp(s, "cp", 2) == 0) {
        // Non-figures before the number are skipped, so "cp866", "cp 866" and "cp-866" read alike.
        // A number not listed here falls through to 0.
        const char* f = SkipToFigure(s + 2);
        if (FiguresAre(f, "1251")) return CP_WIN1251;
        if (FiguresAre(f, "1256")) return CP_WIN1256;
        if (FiguresAre(f, "866")) return CP_DOS866;
    }
    return 0;
}

// Like the four converters below, it passes the text straight to Convert and so needs a non-null
// pointer; ConvertCodePage is the entry that accepts null.
int ConvertDosToAnsi(char* text) {
    return Convert(text, kDosToAnsi);
}
int Convert866To1251(char* text) {
    return Convert(text, k866To1251);
}
int Convert1256ToLatin(char* text) {
    return Convert(text, k1256ToLatin);
}
int Convert88596ToLatin(char* text) {
    return Convert(text, k88596ToLatin);
}
int Convert1250To88592(char* text) {
    return Convert(text, k1250To88592);
}

// Picks the converter for the text's source page. A null text is accepted, and pages without a
// converter, such as CP_WIN1251 or CP_ISO8859_1, leave the text as it is. Each path returns 1, so
// the result does not tell whether anything was converted.
int ConvertCodePage(char* text, int codePage) {
    if (text == nullptr) return 1;
    switch (codePage) {
    case CP_DOS:
        return ConvertDosToAnsi(text);
    case CP_DOS866:
        return Convert866To1251(text);
    case CP_WIN1256:
        return Convert1256ToLatin(text);
    case CP_ISO8859_6:
        return Convert88596ToLatin(text);
    case CP_WIN1250:
        return Convert1250To88592(text);
    default:
        return 1;
    }
}

// Returns a string literal that the caller must not free or change, or null for a code without a
// name, so test the result before printing it.
const char* CodePageName(int codePage) {
    switch (codePage) {
    case CP_DOS:
        return "dos Code PC/DOS";
    case CP_ISO8859_1:
        return "iso Code ISO 8859/Latin 1";
    case CP_DOS866:
        return "Russian Code Page 866";
    case CP_WIN1251:
        return "Russian Code Page 1251";
    case CP_ISO8859_2:
        return "iso Code ISO 8859/Latin 2";
    case CP_WIN1256:
        return "Arabic Code Page 1256";
    case CP_ISO8859_6:
        return "iso Code ISO 8859/Latin 6";
    case CP_WIN1250:
        return "Polish Windows Code Page 1250";
    default:
        return nullptr;
    }
}

} // namespace sonaro
