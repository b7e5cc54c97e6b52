// Number helpers of the text functions: digit values, the tests for zero and
// one, integer and decimal extraction, roman numerals and currency signs.
// "Group separator" is always the other of ',' and '.' from the decimal one.
#include <cstring>

#include "ucstext/TextNormalize.h"

namespace ucstext {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char group_of(char decimal) {
    return decimal == ',' ? '.' : ',';
}

// Appends c to a bounded buffer; out is the current length.
void put(char* buffer, size_t size, size_t& out, char c) {
    if (out + 1 < size) buffer[out++] = c;
}

} // namespace

int DigitsToInt(const char* digits, int n) {
    unsigned value = 0; // wraps rather than overflowing on absurd counts
    for (int i = 0; i < n && is_digit(digits[i]); ++i)
        value = value * 10 + (digits[i] - '0');
    return static_cast<int>(value);
}

bool IsZeroNumber(const char* text) {
    for (; *text; ++text)
        if (*text != '0' && *text != ',' && *text != '.') return false;
    return true;
}

bool IsNumberOne(const char* text, char decimal) {
    const char group = group_of(decimal);
    const char* p = text;
    while (*p && !is_digit(*p) && *p != ',' && *p != '.')
        ++p;
    while (*p == '0' || *p == group)
        ++p;
    if (*p != '1') return false;
    ++p;
    if (*p == 0) return true;
    if (*p != decimal) return false;
    for (++p; *p; ++p)
        if (*p != '0') return false;
    return true;
}

int ExtractInteger(char* buffer, size_t size, const char* text, char decimal) {
    const char group = group_of(decimal);
    size_t out = 0, i = 0;
    for (; is_digit(text[i]) || text[i] == group; ++i)
        if (is_digit(text[i])) put(buffer, size, out, text[i]);
    if (out == 0) put(buffer, size, out, '0');
    if (size) buffer[out] = 0;
    if (text[i] == decimal) ++i;
    while (text[i] && !is_digit(text[i]))
        ++i;
    return static_cast<int>(i);
}

int ExtractNumber(char* buffer, size_t size, const char* text, char decimal) {
    const char group = group_of(decimal);
    size_t out = 0, i = 0;
    for (; is_digit(text[i]) || text[i] == group || text[i] == decimal; ++i)
        if (text[i] != group) put(buffer, size, out, text[i]);
    if (size) buffer[out] = 0;
    return static_cast<int>(i);
}

bool SplitDecimal(char* integer, size_t integer_size, char* fraction, size_t fraction_size,
                  const char* text, char separator) {
    size_t i = 0, n = 0;
    bool leading = true;
    for (; text[i] && text[i] != separator; ++i) {
        if (!is_digit(text[i])) continue;
        if (leading && text[i] == '0') continue;
        leading = false;
        put(integer, integer_size, n, text[i]);
    }
    if (integer_size) integer[n] = 0;
    size_t f = 0;
    if (text[i] == separator)
        for (++i; is_digit(text[i]); ++i)
            put(fraction, fraction_size, f, text[i]);
    while (f > 0 && fraction[f - 1] == '0')
        --f;
    if (f == 1) put(fraction, fraction_size, f, '0');
    if (fraction_size) fraction[f] = 0;
    return f == 2;
}

// Read from the end: I, V, X, L, C, D, M in turn, each step taking at most
// three plain letters plus the subtractive pair allowed there. The pair is
// only taken while what follows is smaller than the letter it lowers.
int RomanToInt(const char* text) {
    int i = static_cast<int>(std::strlen(text)) - 1;
    int value = 0;
    auto cur = [&]() { return i >= 0 ? text[i] : 0; };
    auto before = [&]() { return i >= 1 ? text[i - 1] : 0; };

    for (int k = 0; cur() == 'I'; ++k, --i) {
        if (k == 3) return 0;
        value += 1;
    }
    if (cur() == 'V') {
        if (before() == 'I' && value == 0) {
            value = 4;
            i -= 2;
        } else {
            value += 5;
            --i;
        }
    }
    // Tens, hundreds and thousands share one shape: up to three plain letters,
    // and one subtractive pair (IX, XC, CM) while the value is below its limit.
    auto tens_step = [&](char letter, int plain, char lower, int pair, int limit) {
        for (int k = 0; cur() == letter;) {
            if (before() == lower && value < limit) {
                value += pair;
                i -= 2;
                continue;
            }
            if (k == 3) return false;
            value += plain;
            --i;
            ++k;
        }
        return true;
    };
    // Fives (L, D): the pair with the next lower five (VL, LD) needs less
    // after it than the pair with the ten (XL, CD).
    auto fives_step = [&](char letter, int plain, char low_five, int five_pair, int five_limit,
                          char ten, int ten_pair, int ten_limit) {
        if (cur() != letter) return;
        if (before() == low_five && value < five_limit) {
            value += five_pair;
            i -= 2;
        } else if (before() == ten && value < ten_limit) {
            value += ten_pair;
            i -= 2;
        } else {
            value += plain;
            --i;
        }
    };
    if (!tens_step('X', 10, 'I', 9, 1)) return 0;
    fives_step('L', 50, 'V', 45, 5, 'X', 40, 10);
    if (!tens_step('C', 100, 'X', 90, 10)) return 0;
    fives_step('D', 500, 'L', 450, 50, 'C', 400, 100);
    if (!tens_step('M', 1000, 'C', 900, 100)) return 0;
    if (i >= 0 && std::strchr("IVXLCDM", text[i])) return 0;
    return value;
}

unsigned char CurrencyOfSymbol(const char* text) {
    auto has = [&](const char* s) { return std::strstr(text, s) != nullptr; };
    if (has("\x80")) return 0x80;
    if (has("\x83")) return 0x83;
    if (has("\xA3")) return 0xA3;
    if (has("\xA5")) return 0xA5;
    if (has("dm")) return 'd';
    if (has("pf")) return 'P';
    if (has("ff")) return 'F';
    if (has("f")) return 'f';
    if (has("p")) return 'p';
    if (has("\xA2") || has("\xC7") || has("\xE7")) return 0xA2;
    if (has("r$")) return 'r';
    return '$';
}

} // namespace ucstext
