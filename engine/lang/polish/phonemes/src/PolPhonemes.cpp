// The Polish phoneme inventory and its conversions (see PolPhonemes.h).
#include "polish/PolPhonemes.h"

#include <cstring>
#include <initializer_list>

namespace pol {

// Turns phoneme strings between the one-byte form and the two-character codes, and derives the
// class tables from the same inventory. kPolPhonemes drives php_build_classes and, through
// phoneme_of, php_codes_out. prp_codes_in spells the codes out in its own tests, so a phoneme
// changed in the table must be changed there too. No state is kept between calls; the caller owns
// every buffer and passes its size.
const PolPhoneme kPolPhonemes[kPolPhonemeCount] = {
    {'i', "i ", 1, 1},    {'I', "I ", 1, 1},    {'e', "e ", 1, 1},    {'a', "a ", 1, 1},
    {'o', "o ", 1, 1},    {'u', "u ", 1, 1},    {'p', "p ", 2, 2},    {'b', "b ", 2, 1},
    {'t', "t ", 2, 2},    {'d', "d ", 2, 1},    {'k', "k ", 2, 2},    {kPhKPal, "k'", 2, 2},
    {'g', "g ", 2, 1},    {kPhGPal, "g'", 2, 1}, {'f', "f ", 3, 2},   {'v', "v ", 3, 1},
    {'s', "s ", 3, 2},    {'z', "z ", 3, 1},    {'S', "S ", 3, 2},    {'Z', "Z ", 3, 1},
    {kPhSi, "s'", 3, 2},  {kPhZi, "z'", 3, 1},  {'x', "x ", 3, 2},    {'c', "ts", 2, 2},
    {kPhDz, "dz", 2, 1},  {kPhCz, "tS", 2, 2},  {kPhDzh, "dZ", 2, 1}, {kPhCi, "Ts", 2, 2},
    {kPhDzi, "Dz", 2, 1}, {'m', "m ", 3, 1},    {'n', "n ", 3, 1},    {kPhNi, "n'", 3, 1},
    {'N', "N ", 3, 0},    {'l', "l ", 3, 1},    {'r', "r ", 3, 1},    {'w', "w ", 3, 1},
    {'j', "j ", 3, 1}};

namespace {

// Null tells php_codes_out that the byte is a mark or some other character, not a phoneme.
const PolPhoneme* phoneme_of(unsigned char b) {
    for (const PolPhoneme& p : kPolPhonemes)
        if (p.byte == b) return &p;
    return nullptr;
}

constexpr char kOneCharMarks[] = "$%&'*+/=>@]^_`{|~";

} // namespace

// Clears all 256 entries first, because class 0 means "none" and only the listed letters and
// phonemes are set afterwards.
void php_build_classes(PolClasses* c) {
    std::memset(c, 0, sizeof *c);
    // Vowel letters a e i o u y ą ę ó; voiceless letters c f h k p s t ś ć.
    for (unsigned char v : std::initializer_list<unsigned char>{'a', 'e', 'i', 'o', 'u', 'y', 0xB1, 0xEA, 0xF3})
        c->letter[v] = 1;
    for (unsigned char v : std::initializer_list<unsigned char>{'c', 'f', 'h', 'k', 'p', 's', 't', 0xB6, 0xE6})
        c->letter[v] = 2;
    for (const PolPhoneme& p : kPolPhonemes) {
        c->phoneme[p.byte] = p.phonemeClass;
        c->voicing[p.byte] = p.voicingClass;
    }
}

int php_codes_out(char* out, size_t capacity, const unsigned char* ph, int length) {
    size_t o = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char b = ph[i];
        char pair[2];
        size_t n = 2;
        if (const PolPhoneme* p = phoneme_of(b)) {
            // A one-letter phoneme has a blank as its second character, so each phoneme takes two
            // bytes: 'l' gives "l ", kPhCz gives "tS".
            pair[0] = p->code[0];
            pair[1] = p->code[1];
        } else if (b && std::strchr(kOneCharMarks, b)) {
            pair[0] = static_cast<char>(b);
            n = 1;
        } else {
            pair[0] = static_cast<char>(b);
            pair[1] = ' ';
        }
        // A pair is written whole or not at all, and the output ends at the first one that does
        // not fit.
        if (o + n > capacity) break;
        std::memcpy(out + o, pair, n);
        o += n;
    }
    return static_cast<int>(o);
}

int prp_codes_in(unsigned char* out, size_t capacity, const char* codes, int length) {
    size_t o = 0;
    auto put = [&](unsigned char b) {
        // Once the output is full, further bytes are dropped while the reading goes on, so the
        // result never exceeds the capacity.
        if (o < capacity) out[o++] = b;
    };
    for (int i = 0; i < length; ++i) {
        const char c = codes[i];
        const char next = i + 1 < length ? codes[i + 1] : 0;
        // Two-character codes are tried before single letters, otherwise "ts" would read as t and
        // s. Those two phonemes in a row are written "t s ", so the blank keeps them apart. The
        // test on c is needed because strchr also finds the terminating zero.
        if (next == '\'' && std::strchr("kgszn", c) && c) {
            put(c == 'k' ? kPhKPal : c == 'g' ? kPhGPal : c == 's' ? kPhSi : c == 'z' ? kPhZi : kPhNi);
            ++i;
        } else if (c == 't' && next == 's') {
            put('c');
            ++i;
        } else if (c == 't' && next == 'S') {
            put(kPhCz);
            ++i;
        } else if (c == 'd' && next == 'z') {
            put(kPhDz);
            ++i;
        } else if (c == 'd' && next == 'Z') {
            put(kPhDzh);
            ++i;
        } else if (c == 'T' && next == 's') {
            put(kPhCi);
            ++i;
        } else if (c == 'D' && next == 'z') {
            put(kPhDzi);
            ++i;
        } else if (c && std::strchr("INSZabdefgijklmnoprstuvwxz", c)) {
            put(static_cast<unsigned char>(c));
        } else if (c && std::strchr("!#'*,-./:;=>?]`|~", c)) {
            put(static_cast<unsigned char>(c));
        } else if (c && std::strchr("$%&+@^_{", c)) {
            put(static_cast<unsigned char>(c));
            // Keeps one blank after a class mark. The blank that pads a phoneme matches no branch
            // and is dropped: "@  |x " reads back as "@ |x".
            if (next == ' ') {
                put(' ');
                ++i;
            }
        }
    }
    return static_cast<int>(o);
}

} // namespace pol
