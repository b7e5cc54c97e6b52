// Spanish cardinal and ordinal number words and the noun-form guess (see
// SpaNumbers.h). Digits are read in groups of three from the right on the
// long scale Spanish counts by: mil, mill√≥n (10^6), mil millones (10^9),
// bill√≥n (10^12), mil billones, trill√≥n (10^18), mil trillones; a number of
// more than 24 significant digits is read figure by figure.
#include "spanish/SpaNumbers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ucstext/TextNormalize.h"

namespace spa {

namespace {

const char* const kUnits[20] = {
    "",        "uno ",   "dos ",     "tres ",      "cuatro ",     "cinco ",     "seis ",
    "siete ",  "ocho ",  "nueve ",   "diez ",      "once ",       "doce ",      "trece ",
    "catorce ", "quince ", "diecis\xE9is ", "diecisiete ", "dieciocho ", "diecinueve "};
// The units after "veinti", where the joined word takes its accent.
const char* const kTwentyUnits[10] = {"", "uno ", "d\xF3s ", "tr\xE9s ", "cuatro ", "cinco ",
                                      "s\xE9is ", "siete ", "ocho ", "nueve "};
const char* const kTens[10] = {"",          "",          "veinte ",  "treinta ", "cuarenta ",
                               "cincuenta ", "sesenta ", "setenta ", "ochenta ", "noventa "};
const char* const kHundredStems[10] = {"", "", "dos", "tres", "cuatro", "", "seis", "sete", "ocho",
                                       "nove"};
// The word after each group: "mil" after the odd groups, the scale word
// after the even ones (said once for the thousands group above it too).
const char* const kGroupPlural[8] = {"",           "mil ", "millones ", "mil ",
                                     "billones ", "mil ", "trillones ", "mil "};
const char* const kGroupSingular[8] = {"",          "mil ", "mill\xF3n ", "mil ",
                                       "bill\xF3n ", "mil ", "trill\xF3n ", "mil "};
const char* const kFigures[10] = {"cero ", "uno ",  "dos ",  "tres ", "cuatro ",
                                  "cinco ", "seis ", "siete ", "ocho ", "nueve "};

const char* const kOrdUnits[10] = {"",      "primer", "segund", "tercer", "cuart",
                                   "quint", "sext",   "s\xE9ptim", "octav",  "noven"};
const char* const kOrdTeens[3] = {"d\xE9" "cim", "und\xE9" "cim", "duod\xE9" "cim"};
const char* const kOrdTens[10] = {"",           "",          "vig\xE9sim",     "trig\xE9sim",
                                  "cuadrag\xE9sim", "cincuag\xE9sim", "sexag\xE9sim", "septuag\xE9sim",
                                  "octog\xE9sim",   "nonog\xE9sim"};
const char* const kOrdGroupPlural[8] = {"",
                                        "mil\xE9sim",
                                        "millon\xE9sim",
                                        "milmillon\xE9sim",
                                        "billon\xE9sim",
                                        "milbillon\xE9sim",
                                        "trillon\xE9sim",
                                        "miltrillon\xE9sim"};
const char* const kOrdGroupSingular[8] = {"",
                                          "mil\xE9sim",
                                          "millon\xE9sim",
                                          "milmillon\xE9sim",
                                          "billon\xE9sim",
                                          "milbillon\xE9sim",
                                          "trillon\xE9sim",
                                          "miltrillon\xE9sim"};

// Words after which a number stands alone ("uno"): conjunctions, adverbs,
// prepositions, verbs of being ("p\xE1gina 1 de 3", "son 21 y 22").
const char* const kNoNoun[] = {"pero",  "d\xF3nde",    "donde",  "y",      "pues",
                               "pu\xE9s",  "luego",    "tanto",  "entonces", "cuando",
                               "depu\xE9s", "despues", "muy",    "m\xE1s",    "menos",
                               "de",    "del",      "a",      "al",       "en",
                               "con",   "por",      "para",   "sin",      "sobre",
                               "entre", "hasta",    "desde",  "o",        "u",
                               "e",     "ni",       "que",    "es",       "son",
                               "fue",   "era",      "est\xE1",  "est\xE1n",    "como",
                               "si",    "no",       "ya",     ""};
const char* const kMasculineA[] = {"problema", "poeta", "poema", "clima", "programa",
                                   "dia",      "d\xED" "a",   "artista", ""};
const char* const kMasculineD[] = {"sud", "hu\xE9sped", "huesped", ""};
const char* const kFeminineI[] = {"di\xF3" "cesi", "diocesi", ""};
const char* const kFeminineL[] = {"c\xE1rcel", "carcel", "sal", "miel", "se\xF1" "al", ""};
const char* const kMasculineIon[] = {"cami\xF3n", "camion", "gorri\xF3n", "gorrion", ""};
const char* const kFeminineO[] = {"radio", "mano", ""};
const char* const kFeminineOr[] = {"flor", ""};
const char* const kFeminineU[] = {"tribu", ""};
const char* const kMasculineZ[] = {"arroz", "lapiz", "l\xE1piz", ""};

const char* ending(bool masculine, bool plural) {
    return masculine ? (plural ? "os " : "o ") : (plural ? "as " : "a ");
}

// Appends stem + end as one word.
int add_joined(char* out, const char* stem, const char* end) {
    std::string w = std::string(stem) + end;
    return SpaAppend(out, w.c_str());
}

// The significant digits of a number text from its first digit (other
// characters skipped) and the "menos " signs before it; `from1` starts at
// the first digit from 1 to 9 (ordinals).
std::string digits_of(char* out, const char* text, bool from1, int* words) {
    std::string d;
    bool started = false;
    for (const char* p = text; *p; ++p) {
        const bool digit = *p >= '0' && *p <= '9';
        if (!started) {
            if (digit && (!from1 || *p != '0')) {
                started = true;
            } else {
                if (*p == '-') *words += SpaAppend(out, "menos ");
                continue;
            }
        }
        if (digit) d += *p;
    }
    size_t z = 0;
    while (z < d.size() && d[z] == '0')
        ++z;
    return d.substr(z);
}

// Calls `group` for each group of three from the left.
template <class Group> int by_groups(const std::string& d, Group group) {
    int words = 0;
    const int n = static_cast<int>(d.size());
    const int groups = (n + 2) / 3;
    for (int g = groups - 1; g >= 0; --g) {
        const int end = n - 3 * g; // one past the group's units digit
        auto at = [&](int k) { return k >= 0 ? d[static_cast<size_t>(k)] - '0' : 0; };
        words += group(at(end - 3), at(end - 2), at(end - 1), g);
    }
    return words;
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

} // namespace

int SpaWordCount(const char* text) {
    int n = 0;
    bool in = false;
    for (const char* p = text; *p; ++p) {
        const bool sep = ucstext::IsSeparator(static_cast<unsigned char>(*p));
        if (!sep && !in) ++n;
        in = !sep;
    }
    return n;
}

int SpaAppend(char* out, const char* text) {
    const size_t have = std::strlen(out);
    size_t n = std::strlen(text);
    if (have + n > SPA_LINE_SIZE - 1) n = SPA_LINE_SIZE - 1 - have;
    std::memcpy(out + have, text, n);
    out[have + n] = 0;
    return SpaWordCount(out + have);
}

namespace {

// The words of one group of three without the word after it.
int group_words(char* out, int h, int t, int u, int g, int form) {
    int words = 0;
    const bool round = t == 0 && u == 0;
    if (h == 1 && !round) {
        words += SpaAppend(out, "ciento ");
    } else if (h == 1) {
        words += SpaAppend(out, "cien ");
    } else if (h == 5) {
        words += SpaAppend(out, form == SPA_FEMININE && round ? "quinientas " : "quinientos ");
    } else if (h >= 2) {
        words += add_joined(out, kHundredStems[h], form == SPA_FEMININE && round ? "cientas " : "cientos ");
    }
    auto unit_word = [&](int digit) -> const char* {
        if (digit != 1) return kUnits[digit];
        if (g > 0) return "un ";
        return form == SPA_FEMININE ? "una " : form == SPA_PLAIN ? "uno " : "un ";
    };
    if (t == 1) {
        words += SpaAppend(out, kUnits[10 + u]);
    } else if (t == 2) {
        // veinti√∫n: the shortened one keeps the stress on its last syllable.
        const char* unit = u != 1 ? kTwentyUnits[u] : g > 0 || form == SPA_MASCULINE ? "\xFAn " : unit_word(1);
        words += u == 0 ? SpaAppend(out, "veinte ") : add_joined(out, "veinti", unit);
    } else if (t >= 3) {
        words += SpaAppend(out, kTens[t]);
        if (u != 0) {
            words += SpaAppend(out, "y ");
            words += SpaAppend(out, unit_word(u));
        }
    } else if (u != 0) {
        const bool lone = h == 0 && u == 1;
        // "mil", "mil millones": a thousands group of one says no "un".
        if (!(lone && g % 2 == 1)) words += SpaAppend(out, lone && g >= 2 ? "un " : unit_word(u));
    }
    return words;
}

} // namespace

int SpaCardinalGroup(char* out, int h, int t, int u, int g, int form) {
    if (h == 0 && t == 0 && u == 0) return 0;
    int words = group_words(out, h, t, u, g, form);
    if (g >= 1 && g <= 7) {
        const bool one = h == 0 && t == 0 && u == 1;
        words += SpaAppend(out, one ? kGroupSingular[g] : kGroupPlural[g]);
    }
    return words;
}

int SpaCardinal(char* out, const char* text, int form, bool withDe) {
    int words = 0;
    const std::string d = digits_of(out, text, false, &words);
    if (d.empty()) {
        words += SpaAppend(out, "cero ");
    } else if (d.size() > static_cast<size_t>(SPA_MAX_DIGITS)) {
        for (char c : d)
            words += SpaAppend(out, kFigures[c - '0']);
    } else {
        // A scale word follows its group of three and the thousands group
        // above it: 2.000.000.000 "dos mil millones", 1.001.000.000 "mil un
        // millones".
        bool thousandsAbove = false;
        words += by_groups(d, [&](int h, int t, int u, int g) {
            const bool zero = h == 0 && t == 0 && u == 0;
            int w = 0;
            if (g % 2 == 1 || g == 0 || !thousandsAbove) {
                w = SpaCardinalGroup(out, h, t, u, g, form);
            } else {
                if (!zero) w = group_words(out, h, t, u, g, form);
                w += SpaAppend(out, kGroupPlural[g]);
            }
            thousandsAbove = g % 2 == 1 && !zero;
            return w;
        });
    }
    if (withDe) words += SpaAppend(out, "de ");
    return words;
}

int SpaOrdinalGroup(char* out, int h, int t, int u, int g, bool masculine, bool plural) {
    if (h == 0 && t == 0 && u == 0) return 0;
    const char* end = ending(masculine, plural);
    int words = 0;
    if (h == 5) {
        words += add_joined(out, "quinient", end);
        words += add_joined(out, "g\xE9sim", end);
    } else if (h >= 2) {
        words += add_joined(out, (std::string(kHundredStems[h]) + "cent\xE9sim").c_str(), end);
    } else if (h == 1 && (t != 0 || u != 0)) {
        words += add_joined(out, "cent\xE9sim", end);
    }
    if (t == 1 && u >= 3) words += add_joined(out, "decim", end);
    if (t >= 2 && u != 0) words += add_joined(out, kOrdTens[t], end);
    if (t == 1) {
        words += add_joined(out, u <= 2 ? kOrdTeens[u] : kOrdUnits[u], end);
    } else if (t >= 2 && u == 0) {
        words += add_joined(out, kOrdTens[t], end);
    } else if (h == 1 && t == 0 && u == 0) {
        words += add_joined(out, "cent\xE9sim", end);
    } else if (u >= 1) {
        const bool lone = h == 0 && t == 0 && u == 1;
        if (!(lone && g >= 1)) words += add_joined(out, kOrdUnits[u], end);
    }
    if (g >= 1 && g <= 7) {
        const bool one = h == 0 && t == 0 && u == 1;
        words += add_joined(out, one ? kOrdGroupSingular[g] : kOrdGroupPlural[g], end);
    }
    return words;
}

// ´primeroª and ´terceroª ending the ordinal (el tercero, el vigÈsimo
// primero) lose their o before a masculine singular noun: el primer piso,
// el vigÈsimo primer dÌa.
void DropFinalO(char* out) {
    const size_t n = std::strlen(out);
    for (const char* w : {"primero ", "tercero "}) {
        const size_t k = std::strlen(w);
        if (n >= k && std::strcmp(out + n - k, w) == 0) {
            out[n - 2] = ' ';
            out[n - 1] = 0;
            return;
        }
    }
}

// The side of a floor after its ordinal in an address (3.∫ izquierda: the
// third, on the left), which the ordinal does not qualify.
const char* const kFloorSides[] = {"izquierda", "derecha", "izda", "izq", "dcha", "dch", ""};

bool SpaOrdinalNoun(char* work, const char* word) {
    if (SpaNounForm(work, word) == SPA_PLAIN) return false;
    std::snprintf(work, SPA_LINE_SIZE, "%s", word);
    ucstext::LowerCaseAnsi(work);
    return !ucstext::IsInList(work, kFloorSides);
}

int SpaOrdinal(char* out, const char* text, bool masculine, bool plural, bool beforeNoun) {
    const int words = SpaOrdinal(out, text, masculine, plural);
    if (masculine && !plural && beforeNoun) DropFinalO(out);
    return words;
}

int SpaOrdinal(char* out, const char* text, bool masculine, bool plural) {
    int words = 0;
    const std::string d = digits_of(out, text, true, &words);
    if (d.empty()) return words + SpaAppend(out, "cero ");
    if (d.size() > static_cast<size_t>(SPA_MAX_DIGITS)) {
        for (char c : d)
            words += SpaAppend(out, kFigures[c - '0']);
        return words;
    }
    return words + by_groups(d, [&](int h, int t, int u, int g) {
               return SpaOrdinalGroup(out, h, t, u, g, masculine, plural);
           });
}

int SpaNounForm(char* work, const char* word) {
    std::snprintf(work, SPA_LINE_SIZE, "%s", word);
    ucstext::LowerCaseAnsi(work);
    std::string w = work;
    if (ucstext::IsInList(w.c_str(), kNoNoun)) return SPA_PLAIN;
    if (!w.empty() && w.back() == 's') {
        if (w.size() < 2) return SPA_FEMININE;
        if (ends_with(w, "is")) return w == "cutis" ? SPA_MASCULINE : SPA_FEMININE;
        w.pop_back();
        if (!w.empty() && w.back() == 'e') w.pop_back();
    }
    if (w.empty()) return SPA_PLAIN;
    auto in = [&](const char* const* list) { return ucstext::IsInList(w.c_str(), list); };
    switch (w.back()) {
    case 'a':
        return in(kMasculineA) ? SPA_MASCULINE : SPA_FEMININE;
    case 'd':
        return in(kMasculineD) ? SPA_MASCULINE : SPA_FEMININE;
    case 'i':
        return in(kFeminineI) ? SPA_FEMININE : SPA_MASCULINE;
    case 'l':
        return in(kFeminineL) ? SPA_FEMININE : SPA_MASCULINE;
    case 'n':
        if (w.size() >= 3 && (ends_with(w, "ion") || ends_with(w, "i\xF3n")))
            return in(kMasculineIon) ? SPA_MASCULINE : SPA_FEMININE;
        return SPA_MASCULINE;
    case 'o':
        return in(kFeminineO) ? SPA_FEMININE : SPA_MASCULINE;
    case 'r':
        if (w.size() >= 2 && ends_with(w, "or")) return in(kFeminineOr) ? SPA_FEMININE : SPA_MASCULINE;
        return SPA_MASCULINE;
    case 'u':
        return in(kFeminineU) ? SPA_FEMININE : SPA_MASCULINE;
    case 'z':
        return in(kMasculineZ) ? SPA_MASCULINE : SPA_FEMININE;
    default:
        // Any other noun ("clientes", "kg", "d\xF3lar") takes "un", not "uno".
        return SPA_MASCULINE;
    }
}

} // namespace spa
