// Spelling by name: appends the caller's names of letters, symbols and
// digits to a line. The four spelling functions keep a running length (the
// line's length plus every name looked up, appended or not) and append only
// while it stays below TEXT_SPELL_LIMIT, so after the first name that does not
// fit nothing more of the same call is appended. The single-name appenders
// have no such budget; they still never write past TEXT_LINE_SIZE.
#include <cstring>

#include "ucstext/TextNormalize.h"

namespace ucstext {
namespace {

using uchar = unsigned char;

// Appends a whole name when it fits the line buffer; false otherwise.
bool append_bounded(char* line, const char* name) {
    size_t l = std::strlen(line), n = std::strlen(name);
    if (l + n > TEXT_LINE_SIZE - 1) return false;
    std::memcpy(line + l, name, n + 1);
    return true;
}

int words_appended(const char* line, size_t from) {
    return line[from] ? CountWords(line + from) : 0;
}

// The running-length budget of one spelling call.
struct SpellBudget {
    explicit SpellBudget(char* l) : line(l), start(std::strlen(l)), running(start) {}
    // Looks a name up: counts it, and appends it while the budget allows.
    void take(const char* name) {
        if (!name) return;
        running += std::strlen(name);
        if (stopped || running >= TEXT_SPELL_LIMIT) {
            stopped = true;
            return;
        }
        std::strcat(line, name);
        ++names;
    }
    char* line;
    size_t start;
    size_t running;
    bool stopped = false;
    int names = 0;
};

} // namespace

int SpellLetters(char* line, const char* text, const char* const* letter_names) {
    SpellBudget b(line);
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p) {
        int i = LetterIndex(*p);
        if (i >= 0) b.take(letter_names[i]);
    }
    return words_appended(line, b.start);
}

int SpellSymbols(char* line, const char* text, const char* const* symbol_names) {
    SpellBudget b(line);
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p) {
        int i = SymbolIndex(*p);
        if (i >= 0) b.take(symbol_names[i]);
    }
    return words_appended(line, b.start);
}

int SpellDigits(char* line, const char* text, const char* const* digit_names) {
    SpellBudget b(line);
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p)
        if (*p >= '0' && *p <= '9') b.take(digit_names[*p - '0']);
    return b.names;
}

int SpellMixed(char* line, const char* text, const char* const* letter_names,
               const char* const* symbol_names, const char* const* digit_names) {
    SpellBudget b(line);
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            b.take(digit_names[*p - '0']);
        } else if (int s = SymbolIndex(*p); s >= 0) {
            b.take(symbol_names[s]);
        } else if (int l = LetterIndex(*p); l >= 0) {
            b.take(letter_names[l]);
        }
    }
    return words_appended(line, b.start);
}

int AppendSymbolName(char* line, unsigned char c, const char* const* names) {
    int i = SymbolIndex(c);
    if (i < 0 || !append_bounded(line, names[i])) return 0;
    return CountWords(names[i]);
}

int AppendMathSymbolName(char* line, unsigned char c, const char* const* names) {
    int i = MathSymbolIndex(c);
    if (i < 0 || !append_bounded(line, names[i])) return 0;
    return CountWords(names[i]);
}

int AppendByNumber(char* line, const char* digits, const char* const* names) {
    int n = DigitsToInt(digits, static_cast<int>(std::strlen(digits)));
    if (n >= 1) append_bounded(line, names[n - 1]);
    return 1;
}

int ReplacePrefix(char* line, char* text, const char* const* names) {
    for (int k = 0; kUrlPrefixes[k][0]; ++k) {
        size_t n = std::strlen(kUrlPrefixes[k]);
        if (std::strncmp(text, kUrlPrefixes[k], n) != 0) continue;
        if (!append_bounded(line, names[k])) return 0;
        std::memmove(text, text + n, std::strlen(text + n) + 1);
        return CountWords(names[k]);
    }
    return 0;
}

} // namespace ucstext
