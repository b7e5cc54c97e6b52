// The Russian scanner's expansion routines and word tests (RusExpand.h).
// Counts are taken on what each call appended, so a cut line never counts
// words it does not hold.
#include "RusExpand.h"

#include <cstring>

#include "RusTables.h"
#include "ucstext/TextNormalize.h"

namespace rus {
namespace {

using uchar = unsigned char;

// Appends within the line; the count of blank-separated words appended.
class Appender {
  public:
    // Remembers where the line ended on entry, so words() counts what came later, including text
    // that other routines put on the same line meanwhile.
    explicit Appender(char* line) : line_(line), start_(std::strlen(line)) {}
    void add(const char* text) {
        size_t have = std::strlen(line_);
        size_t n = std::strlen(text);
        // The line must already be terminated and shorter than kRusLineSize, or this subtraction
        // wraps. With 1020 bytes held and 10 to add, n becomes 3, which leaves the last byte for
        // the terminator.
        if (have + n >= kRusLineSize) n = kRusLineSize - 1 - have;
        std::memcpy(line_ + have, text, n);
        line_[have + n] = 0;
    }
    void add(char c) {
        const char s[2] = {c, 0};
        add(s);
    }
    // Counts the changes from blank to non-blank starting at start_. The state begins as blank, so
    // text appended directly behind an unfinished word still counts as a new one.
    int words() const {
        int n = 0;
        bool in = false;
        for (const char* p = line_ + start_; *p; ++p) {
            const bool blank = ucstext::IsSeparator(static_cast<uchar>(*p));
            if (!blank && !in) ++n;
            in = !blank;
        }
        return n;
    }

  private:
    char* line_;
    size_t start_;
};

bool is_digit(uchar c) {
    return c >= '0' && c <= '9';
}
bool is_latin(uchar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Small letters only, and y is not among them. The test for zero is needed because strchr would
// find the string's own terminator.
bool is_latin_consonant(uchar c) {
    return c && std::strchr("bcdfghjklmnpqrstvwxz", c) != nullptr;
}

// Position of c in the set, or -1. Zero is refused first, since strchr would match the terminator
// and give an index one past the last entry of the parallel name table.
int index_in(const char* set, uchar c) {
    if (!c) return -1;
    const char* p = std::strchr(set, static_cast<char>(c));
    return p ? static_cast<int>(p - set) : -1;
}

// Both letter strings must keep the same order, because an index from either one selects from the
// single table kRusLetterNames.
int letter_index(uchar c) {
    const int s = index_in(kRusSmalls, c);
    return s >= 0 ? s : index_in(kRusCapitals, c);
}

void add_letter_name(Appender& a, uchar c) {
    if (int i = letter_index(c); i >= 0) a.add(kRusLetterNames[i]);
}

void add_symbol_name(Appender& a, uchar c) {
    if (int i = index_in(kRusSymbols, c); i >= 0) a.add(kRusSymbolNames[i]);
}

} // namespace

// Digits parted by other characters join into one number: "12-34" appends "1234 " and returns 1. A
// text without digits still appends the blank but returns 0.
int AppendDigits(char* line, const char* text) {
    Appender a(line);
    bool any = false;
    for (const char* p = text; *p; ++p)
        if (is_digit(static_cast<uchar>(*p))) {
            a.add(*p);
            any = true;
        }
    a.add(" ");
    return any ? 1 : 0;
}

int AppendWord(char* line, const char* text) {
    Appender a(line);
    for (const char* p = text; *p; ++p) {
        const uchar c = static_cast<uchar>(*p);
        // Only these two capitals change here; the other characters, capitals included, go through
        // as they are.
        a.add(static_cast<char>(c == 0xDE ? 0xFE : c == 0xDF ? 0xFF : c));
    }
    a.add(" ");
    return 1;
}

// Splits the number into sign, mantissa and exponent. "-2e+5" gives "минус 2", the fixed phrase of
// four words and "5", so 7 is returned. ReadDecimal and AppendDigits write to the same line, and
// their words are counted through the Appender.
int ReadExponent(char* line, const char* number) {
    Appender a(line);
    const char* p = number;
    if (*p == '-') {
        a.add("\xEC\xE8\xED\xF3\xF1 "); // минус
        ++p;
    } else if (*p == '+') {
        a.add("\xEF\xEB\xFE\xF1 "); // плюс
        ++p;
    }
    const char* e = p;
    while (*e && *e != 'e' && *e != 'E')
        ++e;
    char mantissa[kRusLineSize];
    size_t n = static_cast<size_t>(e - p);
    if (n >= sizeof mantissa) n = sizeof mantissa - 1;
    std::memcpy(mantissa, p, n);
    mantissa[n] = 0;
    // A separator means there is a fraction to read with its nouns; a plain integer stays as
    // digits.
    if (std::strpbrk(mantissa, ",."))
        ReadDecimal(line, mantissa);
    else
        AppendDigits(line, mantissa);
    // Steps over the e. Without an exponent mark, e already stands on the terminator and must not
    // move past it.
    if (*e) ++e;
    a.add(" \xF3\xEC\xED\xEE\xE6\xE5\xED\xED\xEE\xE5 \xED\xE0 10 \xF1\xF2\xE5\xEF\xE5\xED\xFC "); // умноженное на 10 степень
    if (*e == '-') {
        a.add("\xEC\xE8\xED\xF3\xF1 ");
        ++e;
    } else if (*e == '+') {
        // A plus before the exponent is skipped in silence, while one before the mantissa is
        // spoken.
        ++e;
    }
    if (*e) AppendDigits(line, e);
    return a.words();
}

// Goes through the word with up to two letters of lookahead; used tells how many Latin letters the
// chosen output consumes. Capitals, digits and other characters fall to the default and vanish, so
// the caller has to lower the word first.
int Transliterate(char* line, const char* word) {
    Appender a(line);
    const uchar* w = reinterpret_cast<const uchar*>(word);
    for (size_t i = 0; w[i];) {
        const uchar c = w[i];
        const uchar n1 = w[i + 1];
        // The third character is read only when the second is not the terminator, which keeps the
        // lookahead inside the string.
        const uchar n2 = n1 ? w[i + 2] : 0;
        const char* out = "";
        size_t used = 1;
        switch (c) {
        case 'a': out = n1 == 'e' ? "\xE0\xE0" : "\xE0"; break;
        case 'b': out = "\xE1"; break;
        case 'c':
            if (n1 == 'h') {
                out = "\xF7";
                // A c before a consonant, a, o, u or the word's end is к, otherwise с: "cat" gives
                // "кат", "cent" gives "сэнт".
                used = 2;
            } else if (is_latin_consonant(n1) || n1 == 'a' || n1 == 'o' || n1 == 'u' || !n1) {
                out = "\xEA";
            } else {
                out = "\xF1";
            }
            break;
        case 'd': out = "\xE4"; break;
        case 'e':
            if (n1 == 'e' || n1 == 'a') {
                out = "\xE8";
                used = 2;
            } else if (n1 == 'w') {
                out = "\xFE";
                used = 2;
            } else {
                out = "\xFD";
            }
            break;
        case 'f': out = "\xF4"; break;
        case 'g': out = "\xE3"; break;
        case 'h': out = "\xF5"; break;
        // An i that ends the word is read as ай, so "wifi" becomes "уифай".
        case 'i': out = n1 ? "\xE8" : "\xE0\xE9"; break;
        case 'j': out = "\xE6"; break;
        case 'k':
        case 'q': out = "\xEA"; break;
        case 'l': out = "\xEB"; break;
        case 'm': out = "\xEC"; break;
        case 'n': out = "\xED"; break;
        case 'o':
            if (n1 == 'o' || n1 == 'u') {
                out = "\xF3";
                used = 2;
            } else if (n1 == 'i') {
                out = "\xF3\xE0";
                used = 2;
            } else {
                out = "\xEE";
            }
            break;
        case 'p': out = "\xEF"; break;
        case 'r': out = "\xF0"; break;
        case 's':
            if (n1 == 'h') {
                out = "\xF8";
                used = 2;
            } else if (n1 == 'c' && n2 == 'h') {
                out = "\xF9";
                used = 3;
            } else {
                out = "\xF1";
            }
            break;
        case 't':
            if (n1 == 's') {
                out = "\xF6";
                used = 2;
            } else {
                out = "\xF2";
                used = n1 == 'h' ? 2 : 1;
            }
            break;
        case 'u':
        case 'w': out = "\xF3"; break;
        case 'v': out = "\xE2"; break;
        case 'x': out = "\xEA\xF1"; break;
        case 'y':
            // The pairs below take two letters; the last branch sets this back to one.
            used = 2;
            if (n1 == 'a') {
                out = "\xFF";
            } else if (n1 == 'e') {
                out = "\xE5";
            } else if (n1 == 'u') {
                out = "\xFE";
            } else if (n1 == 'o' && n2 != 'o' && n2 != 'u') {
                out = "\xB8";
            } else {
                out = "\xE9";
                used = 1;
            }
            break;
        case 'z': out = "\xE7"; break;
        default: break;
        }
        a.add(out);
        i += used;
    }
    a.add(" ");
    return a.words();
}

// No blank is put between names here, so the entries of kRusLetterNames have to separate
// themselves. Characters found in neither letter string are skipped.
int SpellLetters(char* line, const char* text) {
    Appender a(line);
    for (const char* p = text; *p; ++p)
        add_letter_name(a, static_cast<uchar>(*p));
    return a.words();
}

int AppendSymbolName(char* line, unsigned char c) {
    Appender a(line);
    add_symbol_name(a, c);
    return a.words();
}

// A character that is no listed operator appends nothing and gives 0.
int AppendOperatorName(char* line, unsigned char c) {
    Appender a(line);
    if (int i = index_in(kRusOperators, c); i >= 0) a.add(kRusOperatorNames[i]);
    return a.words();
}

// Each digit is named on its own, so "20" gives two names where AppendDigits would leave one
// number. Digits are tested first, then symbols; what is left is tried as a letter and dropped if
// unknown.
int SpellMixedRun(char* line, const char* text) {
    Appender a(line);
    for (const char* p = text; *p; ++p) {
        const uchar c = static_cast<uchar>(*p);
        if (is_digit(c))
            a.add(kRusDigitNames[c - '0']);
        else if (index_in(kRusSymbols, c) >= 0)
            add_symbol_name(a, c);
        else
            add_letter_name(a, c);
    }
    return a.words();
}

int SpellWebRun(char* line, const char* text) {
    Appender a(line);
    for (const char* p = text; *p; ++p)
        add_symbol_name(a, static_cast<uchar>(*p));
    return a.words();
}

// Cuts the address into runs and hands each to the routine for its kind, all writing to the same
// line. For "a%20b" the runs are "a", "%20" and "b". Since j starts at i + 1, the loop moves on
// with every run.
int SpellWeb(char* line, const char* text) {
    Appender a(line);
    const size_t len = std::strlen(text);
    char run[kRusLineSize];
    for (size_t i = 0; i < len;) {
        const uchar c = static_cast<uchar>(text[i]);
        size_t j = i + 1;
        enum { kLetters, kDigits, kSymbols, kPercent } kind;
        if (c == '%') {
            kind = kPercent;
            // The percent sign takes the two characters after it along, or fewer when the text
            // ends sooner, as in "%2".
            j = i + 3 < len ? i + 3 : len;
        } else if (is_latin(c)) {
            kind = kLetters;
            while (j < len && is_latin(static_cast<uchar>(text[j])))
                ++j;
        } else if (is_digit(c)) {
            kind = kDigits;
            while (j < len && is_digit(static_cast<uchar>(text[j])))
                ++j;
        } else {
            kind = kSymbols;
            while (j < len) {
                const uchar d = static_cast<uchar>(text[j]);
                // The percent sign must end a symbol run, or the escape behind it would be
                // swallowed and its digits read as a number.
                if (is_latin(d) || is_digit(d) || d == '%') break;
                ++j;
            }
        }
        // A run longer than the buffer is cut to 1023 bytes; i still moves to j, so the remainder
        // is skipped and not read as another run.
        const size_t n = j - i < sizeof run ? j - i : sizeof run - 1;
        std::memcpy(run, text + i, n);
        run[n] = 0;
        switch (kind) {
        case kLetters: {
            char lower[kRusLineSize];
            std::memcpy(lower, run, n + 1);
            LowerCaseRus(lower);
            // Runs of one or two letters, or of consonants alone, are spelled; longer ones are
            // read as a word. The test uses the lowered copy because Transliterate needs small
            // letters too.
            if (IsConsonantWord(lower) || n <= 2) {
                SpellLetters(line, run);
            } else {
                char word[kRusLineSize] = "";
                Transliterate(word, lower);
                const size_t wl = std::strlen(word);
                // Transliterate ends its word with a blank ("mail" gives "маил ") and AppendWord
                // adds another, so the first is removed.
                if (wl > 0 && word[wl - 1] == ' ') word[wl - 1] = 0;
                AppendWord(line, word);
            }
            break;
        }
        case kDigits: AppendDigits(line, run); break;
        case kSymbols: SpellWebRun(line, run); break;
        case kPercent: SpellMixedRun(line, run); break;
        }
        i = j;
    }
    return a.words();
}

// Works in place, byte for byte, so the length never changes.
void LowerCaseRus(char* text) {
    // These capitals have no common distance to their small forms, so the two tables are paired by
    // position: 0xA8 becomes 0xB8. A new entry must go into both at the same index.
    static const uchar kFrom[] = {0x81, 0x8A, 0x8C, 0x8D, 0x8F, 0xA2, 0xA3,
                                  0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xBD};
    static const uchar kTo[] = {0x83, 0x9A, 0x9C, 0x9D, 0x9F, 0xA1, 0xBC,
                                0xB4, 0xB8, 0xBA, 0xBF, 0xB3, 0xBE};
    static_assert(sizeof kFrom == sizeof kTo);
    for (char* p = text; *p; ++p) {
        const uchar c = static_cast<uchar>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) {
            *p = static_cast<char>(c + 0x20);
            continue;
        }
        for (size_t i = 0; i < sizeof kFrom; ++i)
            if (c == kFrom[i]) {
                *p = static_cast<char>(kTo[i]);
                break;
            }
    }
}

// An empty text gives true, since no character fails the test.
bool IsConsonantWord(const char* text) {
    for (const char* p = text; *p; ++p)
        if (index_in(kRusConsonants, static_cast<uchar>(*p)) < 0) return false;
    return true;
}

bool MustSpell(const char* text) {
    if (!text[0]) return true;
    char lower[kRusLineSize];
    // The text is const and LowerCaseRus writes in place, hence the copy. strncpy adds no
    // terminator when the text fills the buffer, so the next line sets it; anything past 1023
    // bytes is not examined.
    std::strncpy(lower, text, sizeof lower - 1);
    lower[sizeof lower - 1] = 0;
    LowerCaseRus(lower);
    static const char* const kTriples[] = {"aaa", "eee", "iii", "ooo", "uuu", ""};
    return ucstext::ContainsAnyOf(lower, kTriples);
}

bool IsOneLetterWord(const char* text) {
    // The text is compared as given, without the lowering that MustSpell does.
    return ucstext::IsInList(text, kRusOneLetterWords);
}

} // namespace rus
