// The Windows-1252 character sets of the text helpers and the class tests
// over them. Positions matter: a letter's or symbol's index is the index of
// its spoken name in the caller's table, so the order here is fixed.
#include <cstring>

#include "ucstext/TextNormalize.h"

namespace ucstext {

// Classifies Windows-1252 bytes by their position in constant strings. IndexInSet does each set
// search, and the letter and symbol look-ups pass its result on, with -1 for a byte outside the
// set. The whole-text tests hand all_in a test for one byte, which it applies until a byte fails.
// Nothing here changes at run time, so calls may come in any order.
const char kSmallAlphabet[] = "a\xE0\xE1\xE2\xE3\xE4\xE5\xE6"
                              "bc\xE7"
                              "d"
                              "e\xE8\xE9\xEA\xEB"
                              "fgh"
                              "i\xEC\xED\xEE\xEF"
                              "jklmn\xF1"
                              "o\xF2\xF3\xF4\xF5\xF6\x9C"
                              "pqrst"
                              "u\xF9\xFA\xFB\xFC"
                              "vwxy\xFD\xFF"
                              "z\x9A\x9E\xF0\xF8\xFE\xDF";

// The literals are split because a hex escape takes in every hex digit after it: "\xC6" directly
// followed by "BC" would be read as one oversized escape. \xDF has no capital here and stands
// last, at 60, in both alphabets.
const char kCapitalAlphabet[] = "A\xC0\xC1\xC2\xC3\xC4\xC5\xC6"
                                "BC\xC7"
                                "D"
                                "E\xC8\xC9\xCA\xCB"
                                "FGH"
                                "I\xCC\xCD\xCE\xCF"
                                "JKLMN\xD1"
                                "O\xD2\xD3\xD4\xD5\xD6\x8C"
                                "PQRST"
                                "U\xD9\xDA\xDB\xDC"
                                "VWXY\xDD\x9F"
                                "Z\x8A\x8E\xD0\xD8\xDE\xDF";

// Y and \xD8 count as vowels in both cases. Together with kConsonants this covers both alphabets,
// with no letter in both sets.
const char kVowels[] = "A\xC0\xC1\xC2\xC3\xC4\xC5\xC6"
                       "E\xC8\xC9\xCA\xCB"
                       "I\xCC\xCD\xCE\xCF"
                       "O\xD2\xD3\xD4\xD5\xD6\x8C"
                       "U\xD9\xDA\xDB\xDC"
                       "Y\xDD\x9F\xD8"
                       "a\xE0\xE1\xE2\xE3\xE4\xE5\xE6"
                       "e\xE8\xE9\xEA\xEB"
                       "i\xEC\xED\xEE\xEF"
                       "o\xF2\xF3\xF4\xF5\xF6\x9C"
                       "u\xF9\xFA\xFB\xFC"
                       "y\xFD\xFF\xF8";

const char kConsonants[] = "BC\xC7"
                           "DFGHJKLMN\xD1"
                           "PQRSTVWXZ\x8A\x8E\xD0\xDE"
                           "bc\xE7"
                           "dfghjklmn\xF1"
                           "pqrstvwxz\x9A\x9E\xF0\xFE"
                           "\xDF";

// Blank and digits are absent, but some letters, such as \x8A and \xDF, are also listed, so a byte
// can be both letter and symbol.
const char kSymbols[] = "!\"#$%&'()*+,-./"
                        ":;<=>?@"
                        "[\\]^_`"
                        "{|}~\x7F"
                        "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B"
                        "\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B"
                        "\x9D\x9E"
                        "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"
                        "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF"
                        "\xD0\xD7\xD8\xDE\xDF\xF0\xF7\xF8\xFE";

// Each of these is in kSymbols too, at another index: '+' is 1 here and 10 there, so the two name
// tables are not interchangeable.
const char kMathSymbols[] = "*+-/<=>^\x96\xB1\xB2\xB3\xD7\xF7";

const char* const kUrlPrefixes[] = {
    "ftp://ftp.", "ftp://", "ftp.",    "http://www.", "http://", "www.",    "gopher://",
    "news://",    "news.",  "nntp://", "telnet://",   "wais://", "file://", "prospero://",
    "mailto:",    "mail.",  "pop.",    "//",          "\\\\",    "",
};

// The checks leave out the closing NUL. They catch a wrong count but not two swapped characters.
static_assert(sizeof kSmallAlphabet - 1 == kAlphabetSize);
static_assert(sizeof kCapitalAlphabet - 1 == kAlphabetSize);
static_assert(sizeof kSymbols - 1 == kSymbolCount);
static_assert(sizeof kMathSymbols - 1 == kMathSymbolCount);
static_assert(sizeof kUrlPrefixes / sizeof kUrlPrefixes[0] == kPrefixCount + 1);

int IndexInSet(const char* set, unsigned char c) {
    // strchr would find the closing NUL and give the set's length, 61 for an alphabet, one past
    // the last name.
    if (c == 0) return -1;
    const char* p = std::strchr(set, static_cast<char>(c));
    return p ? static_cast<int>(p - set) : -1;
}

int LetterIndex(unsigned char c) {
    int i = IndexInSet(kSmallAlphabet, c);
    // A capital gets its small letter's index: \xC0 and \xE0 both give 1.
    return i >= 0 ? i : IndexInSet(kCapitalAlphabet, c);
}

int SymbolIndex(unsigned char c) {
    return IndexInSet(kSymbols, c);
}
int MathSymbolIndex(unsigned char c) {
    return IndexInSet(kMathSymbols, c);
}

bool IsSeparator(unsigned char c) {
    // The no-break space \xA0 is not a separator; it is in kSymbols.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

namespace {

bool all_in(const char* text, bool (*test)(unsigned char)) {
    // Reading bytes as unsigned keeps those above 0x7F from turning negative where char is signed.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (!test(*p)) return false;
    return true;
}

} // namespace

bool IsAllConsonants(const char* text) {
    return all_in(text, [](unsigned char c) { return IndexInSet(kConsonants, c) >= 0; });
}
bool IsAllVowels(const char* text) {
    return all_in(text, [](unsigned char c) { return IndexInSet(kVowels, c) >= 0; });
}
bool IsAllUpper(const char* text) {
    // A text of \xDF alone passes both this test and IsAllLower.
    return all_in(text, [](unsigned char c) { return IndexInSet(kCapitalAlphabet, c) >= 0; });
}
bool IsAllLower(const char* text) {
    return all_in(text, [](unsigned char c) { return IndexInSet(kSmallAlphabet, c) >= 0; });
}
bool IsAllSymbols(const char* text) {
    return all_in(text, [](unsigned char c) { return SymbolIndex(c) >= 0; });
}
bool IsAllDigits(const char* text) {
    // Signs and decimal marks fail, so "12.5" gives false.
    return all_in(text, [](unsigned char c) { return c >= '0' && c <= '9'; });
}
bool IsAllLetters(const char* text) {
    return all_in(text, [](unsigned char c) {
        // Each byte is tested separately, so mixed case and mixed vowels and consonants pass.
        return IndexInSet(kConsonants, c) >= 0 || IndexInSet(kVowels, c) >= 0;
    });
}

} // namespace ucstext
