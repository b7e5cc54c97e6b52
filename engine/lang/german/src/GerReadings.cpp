// German readings of times, dates, money, decimals and mixed strings (see
// GerReadings.h), built on the number words of GerNumbers.cpp and the name
// tables of GerTables.cpp. Work copies are std::string; only the line is a
// fixed buffer, appended to through ger_append.
#include "german/GerReadings.h"

#include <cstring>
#include <string>
#include <vector>

#include "german/GerNumbers.h"
#include "german/GerTables.h"
#include "ucstext/TextNormalize.h"

namespace ger {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The digit groups of a text, in order.
std::vector<std::string> groups_of(const char* text) {
    // Whatever is not a digit ends a group, and several such characters in a row make no empty
    // group: "12:30" gives 12 and 30. The last group is added after the loop because nothing
    // follows to end it.
    std::vector<std::string> g;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (is_digit(*p)) {
            cur += *p;
        } else if (!cur.empty()) {
            g.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) g.push_back(cur);
    return g;
}

bool is_zero_group(const std::string& g) {
    // Only one or two zeros count, the widths of an hour, minute or second field.
    return g == "0" || g == "00";
}

std::string skip_one_zero(const std::string& g) {
    // Keeps read_cardinal from speaking the zero of a two-digit field: "05" becomes "5". At least
    // one digit stays, so "00" becomes "0".
    return g.size() > 1 && g[0] == '0' ? g.substr(1) : g;
}

void spell_digits(char* line, const std::string& d) {
    for (char c : d)
        if (is_digit(c)) ger_append(line, kDigitNames[c - '0']);
}

// The readers take this length before they write and later count the words from there, so words
// already on the line are not counted again.
int start(const char* line) {
    return static_cast<int>(std::strlen(line));
}

bool has_vowel(const std::string& s) {
    for (char c : s)
        if (ucstext::IndexInSet(ucstext::kVowels, static_cast<unsigned char>(c)) >= 0) return true;
    return false;
}

bool is_letter(unsigned char c) {
    return ucstext::LetterIndex(c) >= 0;
}

// Maps an accented Windows-1252 letter to one the German reading keeps. The result is one
// character, or 0 with a pair written to *two, as for 0xC6, which becomes a-umlaut and "e". The
// caller must look at *two when it gets 0. Other characters come back unchanged.
unsigned char fold_char(unsigned char c, std::string* two) {
    switch (c) {
    case 0x8A: case 0x9A: case 0xC7: case 0xE7: return 's';
    case 0x8C: case 0x9C: *two = "\xF6" "e"; return 0;
    case 0x8E: case 0x9E: return 'z';
    case 0xC6: case 0xE6: *two = "\xE4" "e"; return 0;
    case 0x9F: case 0xFF: return 0xFC;
    case 0xC4: return 0xE4;
    case 0xD6: return 0xF6;
    case 0xCA: case 0xEA: return 0xE4;
    case 0xD0: case 0xF0: return 'd';
    case 0xD1: case 0xF1: return 'n';
    case 0xDD: case 0xFD: return 'y';
    case 0xDE: case 0xFE: return 'p';
    default: break;
    }
    // The ranges hold what the cases above left over, and the letters that go with an umlaut are
    // already gone: 0xC4 has returned, so 0xC0 to 0xC3 can become a plain "a".
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return 0xFC;
    if ((c >= 0xC0 && c <= 0xC3) || (c >= 0xE0 && c <= 0xE3)) return 'a';
    if (c == 0xC5 || (c >= 0xD2 && c <= 0xD5) || c == 0xD8 || c == 0xE5 ||
        (c >= 0xF2 && c <= 0xF5) || c == 0xF8)
        return 'o';
    if (c == 0xC8 || c == 0xC9 || c == 0xCB || c == 0xE8 || c == 0xE9 || c == 0xEB) return 0xE9;
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return 'i';
    return c;
}

unsigned char small_of(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
    // In this code page a small letter lies 0x20 above its capital. 0xD7 is the multiplication
    // sign in the middle of the capitals and has to be left out.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    // These three capitals lie outside the regular block, with their small forms 0x10 higher; 0x9F
    // has its small form at 0xFF.
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F) return 0xFF;
    return c;
}

} // namespace

// "08:05" gives acht, "Uhr" and fünf, while minutes of 00 are left unsaid. Groups after the second
// are ignored, and a text without digits writes nothing and returns 0.
int read_clock_time(char* line, const char* text) {
    const int from = start(line);
    const std::vector<std::string> g = groups_of(text);
    if (g.empty()) return 0;
    std::string hour = skip_one_zero(g[0]);
    // An hour of 00 arrives here as "0" and is written directly as "null".
    if (hour == "0" || hour.empty())
        ger_append(line, "null ");
    else
        read_cardinal(line, hour.c_str());
    ger_append(line, "Uhr ");
    if (g.size() > 1 && !is_zero_group(g[1])) read_cardinal(line, skip_one_zero(g[1]).c_str());
    return ger_words_since(line, from);
}

// Takes the groups as hours, minutes and seconds in that order and leaves out the parts that are
// zero. "Und" goes before the last part spoken, if another came before it: 2:30:15 has it before
// the seconds, 2:30:00 before the minutes.
int read_duration(char* line, const char* text) {
    const int from = start(line);
    const std::vector<std::string> g = groups_of(text);
    const std::string h = g.size() > 0 ? g[0] : "", m = g.size() > 1 ? g[1] : "",
                      s = g.size() > 2 ? g[2] : "";
    bool wrote = false;
    if (!h.empty() && !is_zero_group(h)) {
        read_cardinal(line, h.c_str());
        ger_append(line, " Stunden ");
        wrote = true;
    }
    if (!m.empty() && !is_zero_group(m)) {
        // Seconds still to come would take the "und" themselves, so the minutes have it only when
        // there are none.
        if (wrote && (s.empty() || is_zero_group(s))) ger_append(line, " und ");
        read_cardinal(line, m.c_str());
        ger_append(line, " Minuten ");
        wrote = true;
    }
    if (!s.empty() && !is_zero_group(s)) {
        if (wrote) ger_append(line, " und ");
        read_cardinal(line, s.c_str());
        ger_append(line, " Sekunden ");
        wrote = true;
    }
    // Reached when no part was spoken, so that the line does not stay silent.
    if (!wrote) ger_append(line, "Null Uhr ");
    return ger_words_since(line, from);
}

int read_numeric_date(char* line, const char* text, bool dative, bool bare) {
    const int from = start(line);
    // Without either flag an ordinal would end in "ns"; a date on its own takes the "r" form
    // instead, as in erster.
    if (!dative && !bare) bare = true;
    const std::vector<std::string> g = groups_of(text);
    // Day and month are both read as ordinals with the same ending, and the third group as a year.
    // Missing groups are passed over.
    if (g.size() > 0) read_ordinal(line, g[0].c_str(), dative, bare);
    if (g.size() > 1) read_ordinal(line, g[1].c_str(), dative, bare);
    if (g.size() > 2) read_year(line, g[2].c_str());
    return ger_words_since(line, from);
}

int read_year_range(char* line, const char* text) {
    const int from = start(line);
    // The years follow each other directly, with no word for the sign between them.
    for (const std::string& y : groups_of(text))
        read_year(line, y.c_str());
    return ger_words_since(line, from);
}

// Expects an optional weekday, the day number, the month's name and an optional year, in that
// order. The names are compared with small-letter keys, so the text has to be in small letters
// already.
int read_month_date(char* line, const char* text, bool dative, bool bare) {
    static const char* const kDayKeys[7] = {"mo", "di", "mi", "do", "fr", "sa", "so"};
    static const char* const kMonthKeys[12] = {"jan", "feb", "mar", "apr", "mai", "jun",
                                               "jul", "aug", "sep", "okt", "nov", "dez"};
    const int from = start(line);
    const char* p = text;
    auto skip_blanks = [&]() {
        while (*p && ucstext::IsSeparator(static_cast<unsigned char>(*p)))
            ++p;
    };
    skip_blanks();
    if (*p && !is_digit(*p)) {
        for (int d = 0; d < 7; ++d)
            if (std::strncmp(p, kDayKeys[d], 2) == 0) {
                ger_append(line, kWeekdayWords[d]);
                ger_append(line, " ");
            }
        // Passes over the rest of the weekday and whatever stands before the day number.
        while (*p && !is_digit(*p))
            ++p;
    }
    std::string day;
    while (is_digit(*p))
        day += *p++;
    if (!dative && !bare) bare = true;
    if (!day.empty()) read_ordinal(line, day.c_str(), dative, bare);
    skip_blanks();
    std::string month;
    while (*p && !is_digit(*p) && !ucstext::IsSeparator(static_cast<unsigned char>(*p)))
        month += *p++;
    // Three letters decide the month, which covers short and full names. March has two more
    // spellings, with the umlaut and as "mrz". A name that matches no key writes nothing.
    const std::string key = month.substr(0, 3);
    for (int m = 0; m < 12; ++m)
        if (key == kMonthKeys[m] || (m == 2 && (key == "m\xE4r" || key == "mrz")))
            ger_append(line, kMonthWords[m]);
    std::string year;
    // The remaining digits are gathered into one year, whatever stands between them.
    for (; *p; ++p)
        if (is_digit(*p)) year += *p;
    if (!year.empty()) read_year(line, year.c_str());
    return ger_words_since(line, from);
}

int read_phone(char* line, const char* text) {
    const int from = start(line);
    for (const std::string& g : groups_of(text)) {
        // A pair of digits is read as a number, as in 45, and groups of another length digit by
        // digit. "00" is spelled as well, like the other groups that are not pairs.
        if (g.size() == 2 && g != "00")
            read_cardinal(line, g.c_str());
        else
            spell_digits(line, g);
    }
    return ger_words_since(line, from);
}

// "komma" is written in any case, so the text should contain one; read_scientific checks this
// before it calls.
int read_decimal(char* line, const char* text) {
    const int from = start(line);
    const char* comma = std::strchr(text, ',');
    std::string integer, fraction;
    for (const char* p = text; *p && p != comma; ++p)
        if (is_digit(*p)) integer += *p;
    if (comma)
        for (const char* p = comma + 1; *p; ++p)
            if (is_digit(*p)) fraction += *p;
    if (!integer.empty()) read_cardinal(line, integer.c_str());
    ger_append(line, " komma ");
    // One or two decimals are read as a number, so 3,14 ends in vierzehn, and longer ones digit by
    // digit. In 0,05 read_cardinal speaks the leading zero, which keeps it distinct from 0,5.
    if (fraction.size() > 2)
        spell_digits(line, fraction);
    else if (!fraction.empty())
        read_cardinal(line, fraction.c_str());
    return ger_words_since(line, from);
}

int read_scientific(char* line, const char* text) {
    const int from = start(line);
    const char* p = text;
    if (*p == '-') ger_append(line, "minus ");
    if (*p == '-' || *p == '+') ++p;
    const char* e = p;
    // The mantissa runs up to the first E of either case. Its sign has been dealt with above, so
    // it can go to either number reader.
    while (*e && *e != 'E' && *e != 'e')
        ++e;
    const std::string mantissa(p, static_cast<size_t>(e - p));
    if (mantissa.find(',') != std::string::npos)
        read_decimal(line, mantissa.c_str());
    else
        read_cardinal(line, mantissa.c_str());
    ger_append(line, " mal z^ehn hoch ");
    // Steps over the E, but not past the closing zero if there was none. A minus in the exponent
    // is spoken and a plus is skipped.
    if (*e) ++e;
    if (*e == '-') ger_append(line, "minus ");
    if (*e == '-' || *e == '+') ++e;
    read_cardinal(line, e);
    return ger_words_since(line, from);
}

// Takes the word out of the text and returns the German one with its blank, or null if there is
// none. The text must be writable and in small letters.
const char* magnitude_word(char* text) {
    // The longer forms come first: "million" is also found inside "millions", and removing it
    // there would leave the "s" behind.
    static const char* const kWords[6] = {"milliones", "billiones", "millions",
                                          "billions",  "million",   "billion"};
    for (const char* w : kWords) {
        if (!std::strstr(text, w)) continue;
        ucstext::RemoveAll(text, w);
        return w[0] == 'm' ? "milli^onen " : "billi^onen ";
    }
    return nullptr;
}

const char* currency_name(unsigned char code, bool subunit, bool plural) {
    // Both cases of this code share one table entry.
    if (code == 'f') code = 'F';
    for (const CurrencyNames& c : kCurrencies)
        if (c.code == code)
            return subunit ? (plural ? c.subMany : c.subOne) : (plural ? c.unitMany : c.unitOne);
    // An unknown code gives an empty name rather than null, so the result can go straight to
    // ger_append.
    return "";
}

int read_money(char* line, const char* text, char separator) {
    const int from = start(line);
    std::string copy(text);
    std::vector<char> work(copy.begin(), copy.end());
    work.push_back(0);
    // Small letters are needed for the search in magnitude_word, and the copy is needed because
    // that search cuts the text.
    ucstext::LowerCaseAnsi(work.data());
    const char* magnitude = magnitude_word(work.data());
    // "us" names the dollar, which is also the fallback of the symbol test.
    const unsigned char code = ucstext::CurrencyOfSymbol(work.data());
    std::string integer, fraction;
    const char* sep = std::strchr(work.data(), separator);
    for (const char* p = work.data(); *p && p != sep; ++p)
        if (is_digit(*p)) integer += *p;
    if (sep)
        for (const char* p = sep + 1; *p; ++p)
            if (is_digit(*p)) fraction += *p;
    // Without its leading zeros an amount such as 0,50 has an empty integer, which below means
    // that there are only cents.
    integer.erase(0, integer.find_first_not_of('0') == std::string::npos
                         ? integer.size()
                         : integer.find_first_not_of('0'));
    // Zeros at the end are dropped first and a single digit is then filled up again, so 5, 50 and
    // 500 all become 50, while 00 becomes empty and leaves no cents to read. Two digits are then
    // cents; three or more are read as decimals.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (fraction.size() == 1) fraction += '0';
    const bool cents = fraction.size() == 2;
    auto unit = [&](bool plural) { ger_append(line, currency_name(code, false, plural)); };
    auto magnitude_and_unit = [&](bool plural) {
        if (magnitude) ger_append(line, magnitude);
        unit(plural);
    };
    bool toCents = false;
    if (integer.empty()) {
        if (cents && !magnitude) {
            toCents = true;
        } else {
            ger_append(line, kZeroWord);
            // Nothing at all in the amount: zero is spoken with the unit in the singular.
            if (fraction.empty()) {
                magnitude_and_unit(false);
                return ger_words_since(line, from);
            }
            toCents = true;
        }
    } else {
        // A plain 1 takes the singular unit. With three or more decimals the unit is held back
        // here, because it has to follow the decimals.
        if (integer == "1" && !magnitude) {
            ger_append(line, kNumberWords[0]);
            if (cents || fraction.empty()) unit(false);
        } else {
            read_cardinal(line, integer.c_str());
            if (cents || fraction.empty()) magnitude_and_unit(true);
        }
        if (fraction.empty()) return ger_words_since(line, from);
        if (cents) {
            ger_append(line, "und ");
            toCents = true;
        }
    }
    if (toCents && cents && !magnitude) {
        // One cent is the only amount that takes the singular. For the others a leading zero is
        // removed, so 05 is read as five and not as zero five.
        if (fraction == "01") {
            ger_append(line, kNumberWords[0]);
            ger_append(line, currency_name(code, true, false));
        } else {
            read_cardinal(line, skip_one_zero(fraction).c_str());
            ger_append(line, currency_name(code, true, true));
        }
        return ger_words_since(line, from);
    }
    // Decimals that are not cents are spelled one by one with the unit last: 12,345 is zwölf komma
    // drei vier fünf and then the currency.
    ger_append(line, "komma ");
    spell_digits(line, fraction);
    magnitude_and_unit(true);
    return ger_words_since(line, from);
}

int fold_word(char* line, const char* text) {
    const int from = start(line);
    std::string out;
    for (size_t i = 0; text[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Apostrophes, accents standing alone and the hyphen become blanks, so the parts are
        // counted and read as separate words.
        if (c == '\'' || c == '-' || c == '`' || c == 0x91 || c == 0x92 || c == 0xB4) {
            out += ' ';
            continue;
        }
        // The first letter is not made small here, so a plain capital at the start of the word
        // survives; fold_char still replaces an accented one.
        if (i > 0) c = small_of(c);
        std::string two;
        const unsigned char f = fold_char(c, &two);
        if (f)
            out += static_cast<char>(f);
        else
            out += two;
    }
    out += ' ';
    ger_append(line, out.c_str());
    return ger_words_since(line, from);
}

// Gathers characters of one kind into a run and reads the run when the kind changes. "mp3haus" is
// cut into mp, 3 and haus: mp is spelled, 3 read as a number and haus read as a word.
int read_mixed(char* line, const char* text) {
    const int from = start(line);
    enum Kind { kNone, kLetters, kDigits, kSymbols };
    std::string run;
    Kind kind = kNone;
    auto flush = [&]() {
        if (run.empty()) return;
        if (kind == kLetters) {
            // A run of letters is taken for a word if it has at least three letters and a vowel
            // among them; shorter or vowelless runs are spelled.
            if (run.size() >= 3 && has_vowel(run) && !ucstext::IsAllConsonants(run.c_str()))
                fold_word(line, run.c_str());
            else
                ucstext::SpellLetters(line, run.c_str(), kLetterNames);
        } else if (kind == kDigits) {
            read_cardinal(line, run.c_str());
        } else if (kind == kSymbols) {
            ucstext::SpellSymbols(line, run.c_str(), kSymbolNames);
        }
        run.clear();
    };
    for (size_t i = 0; text[i];) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A percent sign with two more characters is spelled as one unit, so its digits are not
        // read as a number. The run before it must be flushed first to keep the order of the text,
        // and the kind is reset because nothing is pending.
        if (c == '%' && text[i + 1] && text[i + 2]) {
            flush();
            kind = kNone;
            const char escape[4] = {text[i], text[i + 1], text[i + 2], 0};
            ucstext::SpellMixed(line, escape, kLetterNames, kSymbolNames, kDigitNames);
            i += 3;
            continue;
        }
        const Kind k = is_digit(static_cast<char>(c)) ? kDigits
                       : is_letter(c)                 ? kLetters
                       : ucstext::SymbolIndex(c) >= 0 ? kSymbols
                                                      : kNone;
        if (k != kind) flush();
        kind = k;
        // A character of no known kind is not kept, but it has ended the run before it, so letters
        // on both sides of it are not joined.
        if (k != kNone) run += static_cast<char>(c);
        ++i;
    }
    // The last run has no change of kind after it and would be lost without this call.
    flush();
    return ger_words_since(line, from);
}

int read_web(char* line, char* text) {
    const int from = start(line);
    // The prefix comes before read_mixed, which would otherwise take it apart into letters and
    // symbols.
    ucstext::ReplacePrefix(line, text, kWebPrefixNames);
    read_mixed(line, text);
    return ger_words_since(line, from);
}

} // namespace ger
