// Word and token cutting, trimming, prepending and in-place rewriting of the
// text helpers. Separators are blank, tab, line feed and carriage return.
// Every copy is bounded by the destination's size and always terminated.
#include <cstring>

#include "sycstd/SycStandard.h"
#include "ucstext/TextNormalize.h"

namespace ucstext {
namespace {

using uchar = unsigned char;

// The cast keeps bytes from 0x80 up in the range 128 to 255; where char is signed they would
// otherwise reach the class tests as negative numbers.
uchar at(const char* s, size_t i) {
    return static_cast<uchar>(s[i]);
}

// Copies n bytes of src, cut to what the buffer holds, and terminates.
void copy_cut(char* buffer, size_t size, const char* src, size_t n) {
    // Must come before the next line: with size 0, size - 1 wraps to the largest size_t and
    // nothing would be cut.
    if (size == 0) return;
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, src, n);
    buffer[n] = 0;
}

void trim_right(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && IsSeparator(at(text, n - 1)))
        --n;
    text[n] = 0;
}

int words_in(const char* p) {
    int words = 0;
    size_t i = 0;
    while (p[i]) {
        while (p[i] && IsSeparator(at(p, i)))
            ++i;
        // Separators at the end of the text stop here, so they do not count as one more word.
        if (!p[i]) break;
        ++words;
        while (p[i] && !IsSeparator(at(p, i)))
            ++i;
    }
    return words;
}

} // namespace

// Whatever stands before the first separator counts as one word, even when it is empty. So ""
// gives 1, and " a b" gives 3: an empty first word, then a and b.
int CountWords(const char* text) {
    return 1 + CountWordsAfterFirst(text);
}

int CountWordsAfterFirst(const char* text) {
    size_t i = 0;
    while (text[i] && !IsSeparator(at(text, i)))
        ++i;
    return words_in(text + i);
}

// Returns how far to advance in text, not the length of the word: leading separators, the word and
// the separators after it. "  hello  world" gives 2 + 5 + 2 = 9. A word cut to fit the buffer
// still counts in full.
int GetFirstWord(char* buffer, size_t size, const char* text) {
    size_t i = 0;
    while (text[i] && IsSeparator(at(text, i)))
        ++i;
    size_t start = i;
    while (text[i] && !IsSeparator(at(text, i)))
        ++i;
    copy_cut(buffer, size, text + start, i - start);
    while (text[i] && IsSeparator(at(text, i)))
        ++i;
    return static_cast<int>(i);
}

int GetToken(char* buffer, size_t size, const char* text) {
    size_t i = 0;
    while (text[i] && IsSeparator(at(text, i)))
        ++i;
    size_t start = i;
    // A token that opens with a bracket runs to the first matching close, separators included.
    // Nesting is not tracked, so "[a[b]c]" yields "[a[b]".
    char close = text[i] == '[' ? ']' : (text[i] == '{' ? '}' : 0);
    if (close) {
        while (text[i] && text[i] != close)
            ++i;
        // Takes the closing bracket into the token. Without one, the token is the whole rest of
        // the text and there is nothing to step over.
        if (text[i]) ++i;
    } else {
        while (text[i] && !IsSeparator(at(text, i)))
            ++i;
    }
    copy_cut(buffer, size, text + start, i - start);
    while (text[i] && IsSeparator(at(text, i)))
        ++i;
    return static_cast<int>(i);
}

// Returns the offset of the next run of digits, or the text's length when there is none:
// "ab12cd34" stores "12" and returns 6.
int GetDigits(char* buffer, size_t size, const char* text) {
    auto digit = [&](size_t k) { return text[k] >= '0' && text[k] <= '9'; };
    size_t i = 0;
    while (text[i] && !digit(i))
        ++i;
    size_t start = i;
    while (text[i] && digit(i))
        ++i;
    copy_cut(buffer, size, text + start, i - start);
    while (text[i] && !digit(i))
        ++i;
    return static_cast<int>(i);
}

void CopyTrimRight(char* destination, size_t size, const char* source) {
    copy_cut(destination, size, source, std::strlen(source));
    // Trimming after the cut also removes a blank that the cut left at the end: "ab cd" into 4
    // bytes is cut to "ab " and ends as "ab".
    trim_right(destination);
}

void PrependWord(char* text, size_t size, const char* word) {
    size_t w = std::strlen(word);
    size_t t = std::strlen(text);
    if (size == 0 || w + 1 + t > size - 1) {
        // Keep the word whole and cut the old text's tail.
        if (size == 0 || w + 1 > size - 1) return;
        // Room left after the word, its blank and the terminator. With size 8, "abc" before
        // "defgh" leaves 8 - 1 - 3 - 1 = 3, giving "abc def". A word that does not fit with its
        // blank leaves the text as it was.
        t = size - 1 - w - 1;
    }
    // The old text moves first, since writing the word would overwrite its start; memmove is
    // needed because the two ranges can overlap.
    std::memmove(text + w + 1, text, t);
    std::memcpy(text, word, w);
    text[w] = ' ';
    text[w + 1 + t] = 0;
    // Drops the blank after the word when the old text was empty, along with trailing separators
    // of the old text.
    trim_right(text);
}

void PrependString(char* text, size_t size, const char* prefix) {
    size_t p = std::strlen(prefix);
    size_t t = std::strlen(text);
    if (size == 0 || p > size - 1) return;
    if (p + t > size - 1) t = size - 1 - p;
    std::memmove(text + p, text, t);
    std::memcpy(text, prefix, p);
    text[p + t] = 0;
}

int RemoveAll(char* text, const char* string) {
    size_t n = std::strlen(string);
    // An empty string matches everywhere without moving the read position, so the loop would never
    // end.
    if (n == 0) return 0;
    int removed = 0;
    // The write position never passes the read position, so one buffer serves both. Joined pieces
    // are not searched again: removing "ab" from "aabb" leaves "ab" and returns 1.
    char* out = text;
    for (const char* in = text; *in;) {
        if (std::strncmp(in, string, n) == 0) {
            in += n;
            ++removed;
        } else {
            *out++ = *in++;
        }
    }
    *out = 0;
    return removed;
}

int StrSpan(const char* text, const char* set) {
    int n = 0;
    while (text[n] && IndexInSet(set, at(text, n)) >= 0)
        ++n;
    return n;
}

// Runs over length bytes and does not look for a terminator. Each byte is replaced by one byte, so
// the length comes back unchanged.
int NormalizePunctuation(char* buffer, int length) {
    for (int i = 0; i < length; ++i) {
        switch (static_cast<uchar>(buffer[i])) {
        case 0x27:
        case 0x60:
        case 0x82:
        case 0x91:
        case 0x92:
        case 0xB4:
        case 0xB8:
            buffer[i] = '\'';
            break;
        case 0x2D:
        case 0x5F:
        case 0x96:
        case 0x97:
        case 0x98:
        case 0xAD:
        case 0xAF:
            buffer[i] = '-';
            break;
        case 0x2E:
        case 0x95:
        case 0xB7:
            buffer[i] = '.';
            break;
        default:
            break;
        }
    }
    return length;
}

void LowerCaseAnsi(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(LowerCharAnsi(static_cast<uchar>(*text)));
}

int GetCase(const char* word) {
    bool small = false, capital = false;
    for (size_t i = 0; word[i]; ++i) {
        if (IndexInSet(kSmallAlphabet, at(word, i)) >= 0) small = true;
        if (IndexInSet(kCapitalAlphabet, at(word, i)) >= 0) capital = true;
    }
    // Tested first, so a word without letters, such as "123" or "", gives 2 just like one in
    // capitals.
    if (!small) return 2;
    if (!capital) return 1;
    return 0;
}

} // namespace ucstext
