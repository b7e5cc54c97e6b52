// The French readings of numbers, times, durations, dates, money,
// fractions, ratios, scientific notation and web addresses (FraNumbers.h).
// Digit runs are found with the text helpers' GetDigits; every append is
// bounded by FRA_LINE_SIZE.
#include "french/FraNumbers.h"

#include <climits>
#include <cstring>
#include <string>

#include "french/FraTables.h"
#include "ucstext/TextNormalize.h"

namespace fra {
namespace {

using namespace ucstext;

// Turns written numbers, times, dates, sums of money and web addresses into French words, appended
// to a line the caller passes in. The line must already end with a NUL, because each append finds
// its place with strlen. Readers that take a scratch buffer pull one digit run at a time into it,
// so what they need from a run must be taken before the next one overwrites it. The word readers
// return how many words they added, and 0 from date_words or currency_words means the line was
// left alone.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A full line drops the character silently; the last byte stays reserved for the NUL.
void append_char(char* line, char c) {
    const size_t n = std::strlen(line);
    if (n + 1 >= FRA_LINE_SIZE) return;
    line[n] = c;
    line[n + 1] = 0;
}

void ensure_blank(char* line) {
    const size_t n = std::strlen(line);
    if (n == 0 || line[n - 1] != ' ') append_char(line, ' ');
}

// The word, then a blank unless the line already ends with one.
void append_word(char* line, const char* word) {
    FraAppend(line, word);
    ensure_blank(line);
}

bool is_zero_run(const char* run) {
    return std::strcmp(run, "0") == 0 || std::strcmp(run, "00") == 0;
}

// The value of a digit run, held at INT_MAX when it would overflow.
int run_value(const char* run) {
    long long v = 0;
    for (const char* p = run; is_digit(*p); ++p) {
        v = v * 10 + (*p - '0');
        // Tested after each digit, so v never passes INT_MAX * 10 + 9, which long long holds. An
        // empty run gives 0.
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
}

// The next digit run of text at `at` into scratch; `at` moves past it and
// the characters that follow it.
void next_run(char* scratch, const char* text, size_t* at) {
    *at += static_cast<size_t>(GetDigits(scratch, FRA_LINE_SIZE, text + *at));
}

// The digits, a blank and a further blank.
void append_run_spaced(char* line, const char* run) {
    FraAppend(line, run);
    FraAppend(line, "  ");
}

} // namespace

// Cuts the text off once FRA_LINE_SIZE - 1 characters are in the line, possibly in mid-word, and
// still ends it with a NUL.
void FraAppend(char* line, const char* text) {
    size_t n = std::strlen(line);
    for (; *text && n + 1 < FRA_LINE_SIZE; ++text)
        line[n++] = *text;
    line[n] = 0;
}

// Everything but digits is dropped, so "12 345" becomes "12345 ". The blank and the count of 1
// come even when the text holds no digit.
int num_add_digits(char* line, const char* text, bool with_de) {
    for (; *text; ++text)
        if (is_digit(*text)) append_char(line, *text);
    append_char(line, ' ');
    if (!with_de) return 1;
    FraAppend(line, "de ");
    return 2;
}

// Keeps digits, unaccented letters and 0xE8 (è in Windows-1252), so "2-ième" with that byte is
// closed up to "2ième " as a single word.
int num_add_ordinal(char* line, const char* text) {
    for (; *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (is_digit(*text) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0xE8)
            append_char(line, *text);
    }
    append_char(line, ' ');
    return 1;
}

int word_add_folded(char* line, const char* text) {
    for (; *text; ++text) {
        // Through unsigned char, since a signed char would be negative for accented bytes and
        // match none of the cases below.
        const unsigned char c = static_cast<unsigned char>(*text);
        const char* to = nullptr;
        char one = static_cast<char>(c);
        switch (c) {
        // In this code page these capitals stand 0x20 below their small forms: 0xC9 (É) becomes
        // 0xE9 (é).
        case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCE: case 0xCF: case 0xD1: case 0xD4:
            one = static_cast<char>(c + 0x20);
            break;
        case 0xC0: one = '\xE0'; break;
        case 0xC2: one = '\xE2'; break;
        case 0xC4: one = '\xE4'; break;
        case 0xC1: case 0xC3: case 0xC5: case 0xE1: case 0xE3: case 0xE5: one = 'a'; break;
        case 0xC6: case 0xE6: one = '\xE9'; break;
        case 0xC7: one = '\xE7'; break;
        case 0xCC: case 0xCD: case 0xEC: case 0xED: one = 'i'; break;
        case 0xD0: case 0xF0: one = 'd'; break;
        case 0xD6: one = '\xF6'; break;
        case 0xD2: case 0xD3: case 0xD5: case 0xD8: case 0xF2: case 0xF3: case 0xF5: case 0xF8:
            one = 'o';
            break;
        case 0xD9: one = '\xF9'; break;
        case 0xDB: one = '\xFB'; break;
        case 0xDC: one = '\xFC'; break;
        case 0xDA: case 0xFA: one = 'u'; break;
        case 0xDE: case 0xFE: one = 'p'; break;
        case 0xDF: one = 'b'; break;
        case 0x9F: case 0xDD: case 0xFD: case 0xFF: one = 'y'; break;
        case 0x8A: case 0x9A: one = 's'; break;
        case 0x8E: case 0x9E: one = 'z'; break;
        // The ligature is the one case that yields two characters, hence the separate string `to`.
        case 0x8C: case 0x9C: to = "oe"; break;
        // Backquote, curly quotes and the acute accent become a plain apostrophe.
        case 0x60: case 0x91: case 0x92: case 0xB4: one = '\''; break;
        default: break;
        }
        if (to != nullptr)
            FraAppend(line, to);
        else
            append_char(line, one);
    }
    append_char(line, ' ');
    return 1;
}

// The comma is the decimal mark and points are stripped afterwards: if scratch holds "1.234,5",
// the line gets "1234,5 ".
int num_add_number(char* line, char* scratch, const char* text) {
    ExtractNumber(scratch, FRA_LINE_SIZE, text, ',');
    RemoveAll(scratch, ".");
    FraAppend(line, scratch);
    append_char(line, ' ');
    return 1;
}

// "14h30" gives "14  heures 30  " and 3, while "12h30" gives "midi et demi " and 3, because
// midnight and noon take no "heures".
int hour_words(char* line, char* scratch, const char* text) {
    size_t at = 0;
    next_run(scratch, text, &at);
    // Both the singular test and the value are taken now, as the minutes will reuse scratch.
    const bool one = IsNumberOne(scratch, ',');
    const int h = run_value(scratch);
    bool named = true;
    if (is_zero_run(scratch)) {
        FraAppend(line, "minuit ");
    } else if (std::strcmp(scratch, "12") == 0) {
        FraAppend(line, "midi ");
    } else {
        append_run_spaced(line, scratch);
        named = false;
    }
    int count = 1;
    if (text[at] == 0) return count;
    if (!named) {
        FraAppend(line, one ? "heure " : "heures ");
        ++count;
    }
    next_run(scratch, text, &at);
    if (is_zero_run(scratch)) return count;
    // Quarter and half are worded only up to 12 o'clock: 9h15 gives "9  heures et quart ", but
    // 15h15 keeps its digits.
    if (std::strcmp(scratch, "15") == 0 && h <= 12) {
        FraAppend(line, "et quart ");
        return count + 2;
    }
    if (std::strcmp(scratch, "30") == 0 && h <= 12) {
        FraAppend(line, "et demi ");
        return count + 2;
    }
    // Feminine, to agree with the unspoken "minute".
    if (std::strcmp(scratch, "01") == 0) {
        FraAppend(line, "une ");
        return count + 1;
    }
    append_run_spaced(line, scratch);
    return count + 1;
}

// Reads hours, minutes and optional seconds in turn, leaving out zero parts: "1:00:05" gives "1
// heure 05  secondes " and 4.
int duration_words(char* line, char* scratch, const char* text) {
    static const char* const kUnits[3][2] = {
        {" heure ", " heures "}, {" minute ", " minutes "}, {" seconde ", " secondes "}};
    size_t at = 0;
    int count = 0;
    for (int part = 0; part < 3; ++part) {
        if (part == 2 && text[at] == 0) break; // the seconds are optional
        next_run(scratch, text, &at);
        if (is_zero_run(scratch)) continue;
        FraAppend(line, scratch);
        append_char(line, ' ');
        FraAppend(line, kUnits[part][IsNumberOne(scratch, ',') ? 0 : 1]);
        count += 2;
    }
    // All parts were zero, so something must still be said.
    if (count == 0) {
        FraAppend(line, "z\xE9ro seconde ");
        return 2;
    }
    return count;
}

int date_words(char* line, const char* text, const char* order) {
    static const char* const kOrders[] = {"mdy", "dmy", "ymd", "ym", "my", "dm", "md", ""};
    const char* use = "dmy";
    // An order that is null, empty, "yr" or not in the list falls back to day, month, year. The
    // empty string needs its own test because it also stands in kOrders.
    if (order != nullptr && order[0] != 0 && std::strcmp(order, "yr") != 0 &&
        IsInList(order, kOrders))
        use = order;
    DateRecord date{};
    ParseDate(date, text, use);
    // Returns before anything is appended, and keeps a month above 12 or equal to 0 from indexing
    // outside kMonthNames.
    if (date.month == 0 || date.month > 12) return 0;
    // French uses the ordinal for the first of the month only: "premier", but "5  mars ".
    if (std::strcmp(date.day_text, "1") == 0) {
        FraAppend(line, kOrdinalWords[1]);
    } else {
        FraAppend(line, date.day_text);
        append_char(line, ' ');
    }
    append_char(line, ' ');
    FraAppend(line, kMonthNames[date.month - 1]);
    int count = 2;
    if (date.year_text[0] != 0) {
        append_run_spaced(line, date.year_text);
        ++count;
    }
    return count;
}

int year_pair_words(char* line, char* scratch, const char* text) {
    size_t at = 0;
    next_run(scratch, text, &at);
    append_run_spaced(line, scratch);
    next_run(scratch, text, &at);
    append_run_spaced(line, scratch);
    return 2;
}

// Ends when `at` reaches the NUL, so it relies on next_run moving forward on each pass. "01 23 45"
// gives three words.
int digit_groups_words(char* line, char* scratch, const char* text) {
    size_t at = 0;
    int count = 0;
    while (text[at] != 0) {
        next_run(scratch, text, &at);
        append_run_spaced(line, scratch);
        ++count;
    }
    return count;
}

// "-1,5E-3" reads as "moins", "1,5", "fois dix exposant", "moins", "3" and returns 7. `work`
// receives a copy of the text after the sign, so the mantissa can be cut off at the mark.
int real_e_words(char* line, char* scratch, char* work, const char* text) {
    int count = 0;
    if (*text == '-' || *text == '+') {
        FraAppend(line, *text == '-' ? "moins " : "plus ");
        ++count;
        ++text;
    }
    size_t n = 0;
    for (; text[n] && n + 1 < FRA_LINE_SIZE; ++n)
        work[n] = text[n];
    work[n] = 0;
    char* mark = work;
    while (*mark && *mark != 'E' && *mark != 'e')
        ++mark;
    // Must be noted before the next line overwrites the mark with a NUL.
    const bool hasMark = *mark != 0;
    *mark = 0;
    // A mantissa with a comma needs its decimal mark, which num_add_digits would drop.
    if (std::strchr(work, ',') != nullptr)
        num_add_number(line, scratch, work);
    else
        num_add_digits(line, work, false);
    FraAppend(line, " fois dix exposant ");
    count += 4;
    // Without a mark the pointer already sits on the ending NUL, and one step further would leave
    // the string.
    const char* exponent = hasMark ? mark + 1 : mark;
    if (*exponent == '-') {
        FraAppend(line, "moins ");
        ++count;
        ++exponent;
    } else if (*exponent == '+') {
        ++exponent;
    }
    num_add_digits(line, exponent, false);
    append_char(line, ' ');
    return count + 1;
}

namespace {

// The names carry their own trailing blank, so callers add none.
struct Currency {
    int code;
    const char* names[4]; // singular, plural, sub-unit singular, sub-unit plural
};

const Currency* find_currency(int code) {
    // Literals are split after an escape such as \xE7 when the next letter is a hex digit, which
    // the escape would otherwise swallow.
    static const Currency kCurrencies[] = {
        {36, {"dollar ", "dollars ", "c\xE8ntt ", "c\xE8ntss "}},
        {70, {"franc fran\xE7" "ais ", "francs fran\xE7" "ais ", "centime ", "centimes "}},
        {80, {"pfennigue ", "pfennigues ", "pfennigue ", "pfennigues "}},
        {100, {"deutschmark ", "deutschmarks ", "c\xE8ntt ", "c\xE8ntss "}},
        {102, {"franc ", "francs ", "centime ", "centimes "}},
        {112, {"p\xE9" "c\xE9ta ", "p\xE9" "c\xE9tas ", "c\xE8ntt ", "c\xE8ntss "}},
        {114, {"r\xE9-al ", "r\xE9-als ", "cintavo ", "cintavos "}},
        {128, {"euro ", "euros ", "c\xE8ntt ", "c\xE8ntss "}},
        {131, {"florin ", "florins ", "c\xE8ntt ", "c\xE8ntss "}},
        {162, {"cent ", "cents ", "c\xE8ntt ", "c\xE8ntss "}},
        {163, {"livre-sterlinngg ", "livres-sterlinngg ", "penny ", "pennce "}},
        {165, {"yen ", "yens ", "c\xE8ntt ", "c\xE8ntss "}},
    };
    for (const Currency& c : kCurrencies)
        if (c.code == code) return &c;
    return nullptr;
}

// The word must not be empty, since strchr also finds the ending NUL.
bool starts_with_vowel(const char* w) {
    return std::strchr("aeiou\xE9\xE8", w[0]) != nullptr;
}

// "de" before the currency that a round million or milliard counts ("un
// million d'euros", "deux milliards de francs"); the words a unit counts.
int de_currency_words(char* line, int code) {
    const Currency* c = find_currency(code);
    // Checked before the preposition goes in, so an unknown code never leaves a stray "de ".
    if (c == nullptr) return 0;
    FraAppend(line, starts_with_vowel(c->names[1]) ? "d'" : "de ");
    return 1 + currency_words(line, code, true, false);
}

// A whole number of millions: its currency takes "de".
bool round_millions(const char* integer) {
    const size_t n = std::strlen(integer);
    // The length test comes first because it keeps the pointer inside the string. "2000000"
    // passes; "2500000" does not, as its last six digits are "500000".
    return n >= 7 && std::strspn(integer + n - 6, "0") == 6;
}

} // namespace

int currency_words(char* line, int code, bool plural, bool subunit) {
    const Currency* c = find_currency(code);
    if (c == nullptr) return 0;
    // The index runs from 0 to 3: the sub-unit adds 2 and the plural adds 1, so plural sub-units
    // are names[3].
    FraAppend(line, c->names[(subunit ? 2 : 0) + (plural ? 1 : 0)]);
    // The main names of code 70 are two words ("francs français"); its sub-unit is one.
    return code == 70 && !subunit ? 2 : 1;
}

// Cuts the scale word out of text, which must be lower-case, and puts it in out with a blank. When
// it returns 0, both are unchanged.
int big_number_name(char* out, char* text) {
    // Longer forms stand before the shorter ones they contain: trying "million" first on
    // "millions" would leave an "s" behind in the text.
    static const char* const kBig[] = {"milliards", "milliones", "billiones", "millions",
                                       "billions",  "milliard",  "million",   "billion"};
    for (const char* w : kBig) {
        if (std::strstr(text, w) == nullptr) continue;
        RemoveAll(text, w);
        out[0] = 0;
        FraAppend(out, w);
        FraAppend(out, " ");
        return 1;
    }
    return 0;
}

// With code 128, integer "3", fraction "05" and `two` true, the line gets "3 euros et 5 cèntss "
// and the count is 5. With integer "2", fraction "5" and the scale word "millions", it gets "2
// virgule 5 millions d'euros " and 6.
int money_words(char* line, char* work, const char* text, char separator) {
    size_t n = 0;
    for (; text[n] && n + 1 < FRA_LINE_SIZE; ++n)
        work[n] = text[n];
    work[n] = 0;
    // Lower-casing comes before the scale word is sought, and that word is gone before the
    // currency lookup and the split see the text.
    LowerCaseAnsi(work);
    char big_name[FRA_LINE_SIZE] = "";
    const bool big = big_number_name(big_name, work) == 1;
    const int code = CurrencyOfSymbol(work);
    char integer[FRA_LINE_SIZE], fraction[FRA_LINE_SIZE];
    const bool two = SplitDecimal(integer, sizeof integer, fraction, sizeof fraction, work,
                                  separator);
    const bool cEmpty = fraction[0] == 0;
    int count = 0;
    bool toFraction = true; // step 7 follows (else the fraction part of step 6)
    if (integer[0] == 0) {
        // The case left out is a missing integer with a sub-unit fraction: no zero is said, and
        // the sub-units stand alone.
        if (cEmpty || !two || big) {
            append_word(line, kDigitWords[0]);
            count = 1;
            if (cEmpty) {
                if (big) {
                    FraAppend(line, big_name);
                    count = 2;
                }
                count += currency_words(line, code, false, false);
            } else if (two && big) {
                count += currency_words(line, code, false, false);
            }
        }
    } else if (std::strcmp(integer, "1") == 0 && !big) {
        // "un" rather than the digit, with a singular currency. A scale word sends "1" to the
        // branch below instead.
        append_word(line, "un");
        count = 1;
        // When the fraction is to be read after "virgule", the currency waits until the end: "un
        // virgule ... euros".
        if (two || cEmpty) count += currency_words(line, code, false, false);
        toFraction = false;
    } else {
        append_word(line, integer);
        count = 1;
        if ((two || cEmpty) && !big) {
            // "2000000" with no fraction takes "d'euros"; any other amount takes the bare plural.
            if (cEmpty && round_millions(integer))
                count += de_currency_words(line, code);
            else
                count += currency_words(line, code, true, false);
        }
        if (cEmpty && big) {
            FraAppend(line, big_name);
            count += 1 + de_currency_words(line, code);
        }
        toFraction = false;
    }
    if (!toFraction && !big) { // step 6
        if (cEmpty) return count;
        if (two) {
            FraAppend(line, "et ");
            ++count;
        }
    }
    if (cEmpty) return count;
    if (two && !big) {
        // One sub-unit is the only singular case.
        if (std::strcmp(fraction, "01") == 0) {
            append_word(line, "un");
            return count + 1 + currency_words(line, code, false, true);
        }
        // Drops the leading zero, so "05" is read as "5".
        append_word(line, fraction[0] == '0' ? fraction + 1 : fraction);
        return count + 1 + currency_words(line, code, true, true);
    }
    FraAppend(line, "virgule ");
    ++count;
    size_t f = std::strlen(fraction);
    // A two-digit fraction loses its final zero: "50" after "virgule" becomes "5".
    if (f == 2 && fraction[1] == '0') fraction[--f] = 0;
    // Before a scale word, up to three decimals are read as one number; otherwise they are spelled
    // digit by digit.
    if (big && f <= 3) {
        append_word(line, fraction);
        ++count;
    } else {
        count += SpellDigits(line, fraction, kDigitWords);
    }
    if (big) {
        FraAppend(line, big_name);
        return count + 1 + de_currency_words(line, code);
    }
    return count + currency_words(line, code, true, false);
}

// Gathers neighbouring characters of one class into a segment and reads it out when the class
// changes. Digits stay digits; number_words serves only the % escapes.
int web_words(char* line, const char* text, const char* const* letter_names,
              const char* const* symbol_names, const char* const* number_words) {
    enum Class { NONE, LETTER, DIGIT, SYMBOL, ESCAPE };
    std::string seg;
    Class open = NONE;
    int count = 0;
    auto read = [&]() {
        if (seg.empty()) return;
        switch (open) {
        case LETTER: {
            if (seg.size() <= 2 || IsAllConsonants(seg.c_str())) {
                count += SpellLetters(line, seg.c_str(), letter_names);
                break;
            }
            std::string lower = seg;
            for (char& c : lower)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            size_t from = 0;
            // A hard initial pair has its first letter spelled and the rest read as a word:
            // "ctest" gives the name of "c", then "Test". A listed exception such as "xmas" stays
            // whole.
            if (IsInSortedList(lower.substr(0, 2).c_str(), kConsonantPairs, kConsonantPairCount) &&
                !IsInSortedList(lower.c_str(), kPairExceptions, kPairExceptionCount)) {
                count += SpellLetters(line, seg.substr(0, 1).c_str(), letter_names);
                from = 1;
            }
            const size_t at = std::strlen(line);
            count += word_add_folded(line, seg.c_str() + from);
            // Capitalizes the first letter just appended. If the line was full, line[at] is the
            // NUL and the test fails.
            if (line[at] >= 'a' && line[at] <= 'z') line[at] = static_cast<char>(line[at] - 32);
            break;
        }
        case DIGIT:
            count += num_add_digits(line, seg.c_str(), false);
            break;
        case SYMBOL:
            // Only a lone "@" takes this word; in a longer symbol run it goes through
            // symbol_names.
            if (seg == "@") {
                FraAppend(line, "ahtt ");
                ++count;
            } else {
                count += SpellSymbols(line, seg.c_str(), symbol_names);
            }
            break;
        case ESCAPE:
            count += SpellMixed(line, seg.c_str(), letter_names, symbol_names, number_words);
            break;
        case NONE:
            break;
        }
        seg.clear();
    };
    for (size_t i = 0; text[i] != 0;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        Class k = NONE;
        size_t take = 1;
        // An escape takes three characters, or two when the text ends early. text[i + 2] is looked
        // at only once text[i + 1] is known not to be the NUL.
        if (c == '%' && text[i + 1] != 0) {
            k = ESCAPE;
            take = text[i + 2] != 0 ? 3 : 2;
        } else if (LetterIndex(c) >= 0) {
            k = LETTER;
        } else if (is_digit(text[i])) {
            k = DIGIT;
        } else if (SymbolIndex(c) >= 0) {
            k = SYMBOL;
        }
        // A skipped character does not close the segment, so runs of the same class on both sides
        // of it join.
        if (k == NONE) {
            ++i;
            continue;
        }
        if (k != open) {
            // Must run before `open` changes, since it reads the old segment by its old class.
            read();
            open = k;
        }
        seg.append(text + i, take);
        i += take;
    }
    // The last segment has no class change after it to trigger its reading.
    read();
    return count;
}

// "3/4" gives "trois-quarts " and 1, the hyphen making one word; "12/25" gives "12 25-ième " and
// 2.
int fraction_words(char* line, char* scratch, const char* text) {
    size_t at = 0;
    next_run(scratch, text, &at);
    const int v = run_value(scratch);
    int count = 0;
    bool singular = false;
    // Only values from 0 to 9 have a row in kDigitWords.
    if (v >= 10) {
        FraAppend(line, scratch);
        append_char(line, ' ');
        count = 1;
    } else {
        std::string w = kDigitWords[v];
        // The table's trailing blank would otherwise stand before the hyphen.
        while (!w.empty() && w.back() == ' ')
            w.pop_back();
        FraAppend(line, w.c_str());
        FraAppend(line, "-");
        singular = IsNumberOne(scratch, ',');
    }
    next_run(scratch, text, &at);
    const int d = run_value(scratch);
    switch (d) {
    case 1: FraAppend(line, singular ? "1-i\xE8me " : "1-i\xE8mes "); break;
    case 2: FraAppend(line, singular ? "demi " : "demis "); break;
    case 3: FraAppend(line, "tiers "); break;
    case 4: FraAppend(line, singular ? "quart " : "quarts "); break;
    default:
        if (d >= 0 && d <= 9) {
            FraAppend(line, kOrdinalWords[d]);
            if (d == 0) ensure_blank(line);
        } else {
            // Here d is at least 10, so a nonzero digit exists and stops the loop over leading
            // zeros.
            const char* digits = scratch;
            while (*digits == '0')
                ++digits;
            FraAppend(line, digits);
            FraAppend(line, "-i\xE8me ");
        }
        break;
    }
    return count + 1;
}

// "10/2" with the word "sur" gives "10  sur 2 ". The word counts as one, however many it holds.
int division_words(const char* word, char* line, char* scratch, const char* text) {
    size_t at = 0;
    next_run(scratch, text, &at);
    append_run_spaced(line, scratch);
    FraAppend(line, word);
    append_char(line, ' ');
    next_run(scratch, text, &at);
    FraAppend(line, scratch);
    append_char(line, ' ');
    return 3;
}

} // namespace fra
