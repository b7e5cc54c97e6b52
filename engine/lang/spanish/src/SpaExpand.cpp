// Spanish readings of clock times, durations, dates, year spans, decimals,
// scientific numbers, money, telephone numbers and web addresses (see
// SpaExpand.h). Digit runs are taken with GetDigits; numbers are read by
// SpaCardinal in the form each reading needs.
#include "spanish/SpaExpand.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ucstext/TextNormalize.h"

namespace spa {

namespace {

using ucstext::GetDigits;

// Matches exactly one or two zeros; an empty run or "000" is not a zero run.
bool zero_run(const char* d) {
    return std::strcmp(d, "0") == 0 || std::strcmp(d, "00") == 0;
}

// Walks the digit runs of a text: next() copies the next run into `work`.
struct Runs {
    // Each next() overwrites `work`, so a caller that needs a run later must copy it first. more()
    // says only that characters are left, not digits: after a trailing blank or letter the next
    // run can be empty, hence the tests of work[0] in the callers.
    const char* text;
    size_t at = 0;
    bool more() const { return text[at] != 0; }
    void next(char* work) { at += static_cast<size_t>(GetDigits(work, SPA_LINE_SIZE, text + at)); }
};

struct Currency {
    int code;
    // Each name ends in a blank because the readings are built by appending pieces one after
    // another.
    const char *one, *many, *subOne, *subMany;
    bool feminine; // the currency word: "una libra", "veintiuna pesetas"
};

// The cents are masculine in every row: "un c\xE9ntimo", "veinti\xFAn c\xE9ntimos".
const Currency kCurrencies[] = {
    {36, "d\xF3lar ", "d\xF3lares ", "centavo ", "centavos ", false},
    {100, "marco ", "marcos ", "pfennig ", "pfennigs ", false},
    {128, "euro ", "euros ", "c\xE9ntimo ", "c\xE9ntimos ", false},
    {131, "flor\xEDn ", "florines ", "c\xE9ntimo ", "c\xE9ntimos ", false},
    {162, "centavo ", "centavos ", "c\xE9ntimo ", "c\xE9ntimos ", false},
    {165, "yen ", "yenes ", "sen ", "sen ", false},
    {70, "franco franc\xE9s ", "francos franceses ", "c\xE9ntimo ", "c\xE9ntimos ", false},
    {102, "franco ", "francos ", "c\xE9ntimo ", "c\xE9ntimos ", false},
    {80, "pfennig ", "pfennigs ", "pfennig ", "pfennigs ", false},
    {112, "peseta ", "pesetas ", "c\xE9ntimo ", "c\xE9ntimos ", true},
    {114, "real ", "reales ", "centavo ", "centavos ", false},
    {163, "libra ", "libras ", "penique ", "peniques ", true},
};

// The form of the number before a currency's word ("un euro", "una libra").
int CurrencyForm(int code, bool subUnit) {
    // The feminine flag applies to the main unit only. Code 163 gives the feminine form for libra
    // but the masculine for penique; a code not in the table gives the plain form.
    for (const Currency& c : kCurrencies)
        if (c.code == code) return c.feminine && !subUnit ? SPA_FEMININE : SPA_MASCULINE;
    return SPA_PLAIN;
}

// class_of returns only the middle three. kNone is the state before the first run and after an
// escape, and kEscape is passed straight to the reader for a % sequence.
enum Class { kNone, kLetters, kDigits, kSymbols, kEscape };

// Anything that is neither digit nor letter, such as a point or slash, counts as a symbol.
Class class_of(unsigned char c) {
    if (c >= '0' && c <= '9') return kDigits;
    if (ucstext::LetterIndex(c) >= 0) return kLetters;
    return kSymbols;
}

} // namespace

// Expects text already in lower case, and a `word` buffer of at least 16 bytes. Without a match it
// returns 0 and leaves `word` as it was, so the caller has to set it empty beforehand.
int SpaLargeNumberWord(char* word, const char* lowered) {
    // Longer forms come before the shorter ones they contain. With "million" first, "5 millions"
    // would match it and lose its s.
    static const char* const kWords[] = {"milliones", "billiones", "millions",
                                         "billions",  "million",   "billion"};
    for (const char* w : kWords)
        if (std::strstr(lowered, w)) {
            std::snprintf(word, 16, "%s ", w);
            return 1;
        }
    return 0;
}

int SpaFoldWord(char* out, const char* word) {
    std::string s;
    // Read as unsigned bytes: where char is signed, accented letters would be negative and fail
    // every range test below.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p; ++p) {
        const unsigned c = *p;
        // Apostrophes, hyphens and accents standing alone become blanks, so "O'Neill" turns into
        // "O Neill ". The branches after this map foreign letters to ones Spanish has: ç becomes
        // s, and à or â becomes á. Accented capitals come out in lower case, while unaccented
        // capitals pass through unchanged.
        if (c == '\'' || c == '-' || c == '`' || c == 0x91 || c == 0x92 || c == 0xB4) s += ' ';
        else if (c == 0x8A || c == 0x9A || c == 0xC7 || c == 0xE7) s += 's';
        else if (c == 0x8C || c == 0x9C) s += "oe";
        else if (c == 0x8E || c == 0x9E) s += 'z';
        else if (c == 0x9F || c == 0xDD || c == 0xFD || c == 0xFF) s += 'y';
        else if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5)) s += '\xE1';
        else if (c == 0xC6 || c == 0xE6) s += "ae";
        else if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) s += '\xE9';
        else if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) s += '\xED';
        else if (c == 0xD0 || c == 0xF0) s += 'd';
        else if (c == 0xD1) s += '\xF1';
        else if ((c >= 0xD2 && c <= 0xD6) || (c >= 0xF2 && c <= 0xF6)) s += '\xF3';
        else if (c == 0xD8 || c == 0xF8) s += 'o';
        // The dieresis is Spanish (pingüino, vergüenza): it stays; read as a
        // stressed ú it moved the word's stress.
        else if (c == 0xDC || c == 0xFC) s += '\xFC';
        else if ((c >= 0xD9 && c <= 0xDB) || (c >= 0xF9 && c <= 0xFB)) s += '\xFA';
        else if (c == 0xDE || c == 0xFE) s += 'p';
        else if (c == 0xDF) s += 'b';
        else s += static_cast<char>(c);
    }
    // The closing blank separates this word from whatever is appended next.
    s += ' ';
    return SpaAppend(out, s.c_str());
}

// Reads the first two digit runs as hours and minutes. 0:15 gives "medianoche y cuarto", 12:00
// gives "mediodía" alone, and 1:00 gives "una hora". Once minutes are spoken, the word hora or
// horas is left out.
int SpaClockTime(char* out, char* work, const char* text) {
    Runs r{text};
    r.next(work);
    int words = 0;
    bool named = false;
    // A copy, because the minutes overwrite `work` and the choice between hora and horas comes
    // after them.
    std::string hours = work;
    if (zero_run(work)) {
        words += SpaAppend(out, "medianoche ");
        named = true;
    } else if (std::strcmp(work, "12") == 0) {
        // The literal is split because the a after \xED would be taken as another hex digit.
        words += SpaAppend(out, "mediod\xED" "a ");
        named = true;
    } else {
        words += SpaCardinal(out, work, SPA_FEMININE, false);
    }
    if (r.more()) {
        r.next(work);
        if (!zero_run(work)) {
            words += SpaAppend(out, "y ");
            if (std::strcmp(work, "15") == 0) return words + SpaAppend(out, "cuarto ");
            if (std::strcmp(work, "30") == 0) return words + SpaAppend(out, "media ");
            return words + SpaCardinal(out, work, SPA_PLAIN, false);
        }
    }
    // Midnight and noon are complete by themselves; only a numbered hour needs hora or horas.
    if (named) return words;
    return words + SpaAppend(out, ucstext::IsNumberOne(hours.c_str(), ',') ? "hora " : "horas ");
}

// Parts that are zero are left out: 1:00:05 gives "una hora cinco segundos". Hours take the
// feminine form, minutes and seconds the masculine.
int SpaDuration(char* out, char* work, const char* text) {
    Runs r{text};
    int words = 0;
    r.next(work);
    if (!zero_run(work)) {
        // Decided before the number is read, while `work` still holds this part.
        const bool one = ucstext::IsNumberOne(work, ',');
        words += SpaCardinal(out, work, SPA_FEMININE, false);
        words += SpaAppend(out, one ? "hora " : "horas ");
    }
    r.next(work);
    // The second run is taken without asking more(), so a text with hours alone gives an empty
    // one, which adds nothing.
    if (work[0] && !zero_run(work)) {
        const bool one = ucstext::IsNumberOne(work, ',');
        words += SpaCardinal(out, work, SPA_MASCULINE, false);
        words += SpaAppend(out, one ? "minuto " : "minutos ");
    }
    if (r.more()) {
        r.next(work);
        if (work[0] && !zero_run(work)) {
            const bool one = ucstext::IsNumberOne(work, ',');
            words += SpaCardinal(out, work, SPA_MASCULINE, false);
            words += SpaAppend(out, one ? "segundo " : "segundos ");
        }
    }
    // Reached with no words when every part was zero, as in 0:00:00; without it nothing would be
    // spoken.
    if (words == 0) words += SpaAppend(out, "cero segundos ");
    return words;
}

int SpaDate(char* out, char* work, const char* text) {
    Runs r{text};
    int words = 0;
    r.next(work);
    // Drops one leading zero, so "05" is read as 5, while a lone "0" stays. `day` points into
    // `work` and must be read before the next run is taken.
    const char* day = work[0] == '0' && work[1] ? work + 1 : work;
    words += SpaCardinal(out, day, SPA_PLAIN, false);
    words += SpaAppend(out, "de ");
    r.next(work);
    const int month = ucstext::DigitsToInt(work, static_cast<int>(std::strlen(work)));
    // The name table counts from 0, so month 3 is entry 2. A number outside 1 to 12 adds no name.
    if (month >= 1 && month <= 12) words += SpaAppend(out, SpaMonthNames[month - 1]);
    if (!r.more()) return words;
    words += SpaAppend(out, "de ");
    r.next(work);
    std::string year = work;
    // Two-digit years up to 70 go to the 2000s and later ones to the 1900s: 70 becomes 2070, 71
    // becomes 1971. Years of another length are read as written.
    if (year.size() == 2) year = (std::stoi(year) <= 70 ? "20" : "19") + year;
    return words + SpaCardinal(out, year.c_str(), SPA_PLAIN, false);
}

// The two years are read one after the other as written, with no joining word; a short second year
// such as 95 gets no century.
int SpaYearSpan(char* out, char* work, const char* text) {
    Runs r{text};
    r.next(work);
    int words = SpaCardinal(out, work, SPA_PLAIN, false);
    r.next(work);
    return words + SpaCardinal(out, work, SPA_PLAIN, false);
}

int SpaDecimal(char* out, char* work, const char* number, int form, bool withDe) {
    const char* p = number;
    // Skips a sign or symbol before the number, so a minus is not spoken here; SpaScientific says
    // it before calling.
    while (*p && !(*p >= '0' && *p <= '9'))
        ++p;
    const int used = ucstext::ExtractInteger(work, SPA_LINE_SIZE, p, ',');
    int words = SpaCardinal(out, work, SPA_PLAIN, false);
    words += SpaAppend(out, "coma ");
    GetDigits(work, SPA_LINE_SIZE, p + used);
    // More than two decimals, or a leading zero, are spelled figure by figure: 3,05 ends in "cero
    // cinco" and 3,141 in "uno cuatro uno". 3,25 ends in "veinticinco". `form` and `withDe` matter
    // only in that last case, since the integer part is read plain.
    if (std::strlen(work) > 2 || work[0] == '0')
        return words + ucstext::SpellDigits(out, work, SpaFigureNames);
    return words + SpaCardinal(out, work, form, withDe);
}

// Reads sign, mantissa, the fixed phrase and the exponent, in that order. `mantissa` must hold
// SPA_LINE_SIZE bytes. "-1,5E-3" gives menos, the decimal 1,5, "veces diez exponente", menos and
// 3.
int SpaScientific(char* out, char* work, char* mantissa, const char* text) {
    int words = 0;
    const char* p = text;
    if (*p == '-') {
        words += SpaAppend(out, "menos ");
        ++p;
    } else if (*p == '+') {
        words += SpaAppend(out, "m\xE1s ");
        ++p;
    }
    const char* e = p;
    while (*e && *e != 'E' && *e != 'e')
        ++e;
    // A longer mantissa is cut, leaving one byte for the closing zero.
    const size_t n = static_cast<size_t>(e - p) < SPA_LINE_SIZE - 1 ? static_cast<size_t>(e - p)
                                                                    : SPA_LINE_SIZE - 1;
    std::memcpy(mantissa, p, n);
    mantissa[n] = 0;
    if (std::strchr(mantissa, ','))
        words += SpaDecimal(out, work, mantissa, SPA_FEMININE, false);
    else
        words += SpaCardinal(out, mantissa, SPA_PLAIN, false);
    words += SpaAppend(out, "veces diez exponente ");
    // Steps over the E only if there is one, as the pointer is otherwise already at the end of the
    // text. A plus in the exponent is then skipped unspoken, although one before the mantissa is
    // read as "más".
    if (*e) ++e;
    if (*e == '-') words += SpaAppend(out, "menos ");
    if (*e == '-' || *e == '+') ++e;
    return words + SpaCardinal(out, e, SPA_PLAIN, false);
}

int SpaCurrencyName(char* out, int code, bool plural, bool subUnit) {
    // An unknown code adds nothing, so an amount with no known currency is read as a number alone.
    for (const Currency& c : kCurrencies)
        if (c.code == code)
            return SpaAppend(out, subUnit ? (plural ? c.subMany : c.subOne)
                                          : (plural ? c.many : c.one));
    return 0;
}

int SpaMoney(char* out, char* work, const char* text, char decimal) {
    char lowered[SPA_LINE_SIZE];
    std::snprintf(lowered, sizeof lowered, "%s", text);
    // Has to come before the search for a large-number word, which matches lower case only.
    ucstext::LowerCaseAnsi(lowered);
    char large[16] = "";
    const bool big = SpaLargeNumberWord(large, lowered) != 0;
    const int code = ucstext::CurrencyOfSymbol(lowered);
    char integer[SPA_LINE_SIZE], fraction[SPA_LINE_SIZE];
    const bool two = ucstext::SplitDecimal(integer, sizeof integer, fraction, sizeof fraction,
                                           lowered, decimal);
    const bool noFraction = fraction[0] == 0;
    int words = 0;
    // The fraction read as cents: "01" is the singular "un céntimo", and "05" loses its zero and
    // is read as 5 with the plural name.
    auto cents = [&]() {
        if (std::strcmp(fraction, "01") == 0)
            return SpaCardinal(out, "1", CurrencyForm(code, true), false) +
                   SpaCurrencyName(out, code, false, true);
        const char* f = fraction[0] == '0' ? fraction + 1 : fraction;
        return SpaCardinal(out, f, CurrencyForm(code, true), false) +
               SpaCurrencyName(out, code, true, true);
    };
    // The fraction read figure by figure, followed by the large-number word if there is one, then
    // the currency in the plural.
    auto decimals = [&]() {
        int w = SpaAppend(out, "coma ");
        std::string f = fraction;
        // Drops a closing zero, so "50" is read as "cinco". Both uses of this reading come after
        // the noFraction return, so there is at least one character to look at.
        if (two && f.back() == '0') f.pop_back();
        w += ucstext::SpellDigits(out, f.c_str(), SpaFigureNames);
        if (big) w += SpaAppend(out, large);
        return w + SpaCurrencyName(out, code, true, false);
    };
    (void)work;
    if (integer[0]) {
        // Before the currency word the number takes its form ("un euro",
        // "veinti\xFAn d\xF3lares"); a decimal read figure by figure ends plain.
        const int form = noFraction || two ? CurrencyForm(code, false) : SPA_PLAIN;
        // An amount of 1 takes the singular currency word, unless a large-number word follows it.
        if (std::strcmp(integer, "1") == 0 && !big) {
            words += SpaCardinal(out, "1", form, false);
            // Without this condition the currency would be said twice, since a fraction read by
            // figures puts the name after itself.
            if (noFraction || two) words += SpaCurrencyName(out, code, false, false);
        } else {
            // Before a large-number word the number agrees with that masculine word, not with the
            // currency: 21 millions of pesetas takes the masculine form, 21 pesetas the feminine.
            words += SpaCardinal(out, integer, big ? SPA_MASCULINE : form, false);
            if (noFraction || two) {
                if (big) words += SpaAppend(out, large);
                words += SpaCurrencyName(out, code, true, false);
            }
        }
        if (noFraction) return words;
        if (two) return words + SpaAppend(out, "y ") + cents();
        return words + decimals();
    }
    // With no integer part the cents stand alone: 50 cents of a euro is "cincuenta céntimos",
    // without "cero euros y". A large-number word rules this out and leads to "cero coma" instead.
    if (two && !big) return words + cents();
    words += SpaAppend(out, "cero ");
    if (noFraction) {
        if (big) words += SpaAppend(out, large);
        return words + SpaCurrencyName(out, code, false, false);
    }
    return words + decimals();
}

int SpaWebAddress(char* out, const char* text, const char* const* letters,
                  const char* const* symbols, const char* const* digits) {
    int words = 0;
    auto read = [&](Class k, const std::string& run) {
        // Needed at the start and after an escape, where the current class is kNone and there is
        // nothing to read.
        if (run.empty()) return;
        switch (k) {
        case kLetters:
            // "es" is too short to be read as a word and would be spelled letter by letter;
            // SpaFoldWord turns this spelling into "éss ". Runs of three or more letters are read
            // as words unless all are consonants, so "sol" is a word and "www" is spelled.
            if (run == "es")
                words += SpaFoldWord(out, "\xE8ss");
            else if (run.size() >= 3 && !ucstext::IsAllConsonants(run.c_str()))
                words += SpaFoldWord(out, run.c_str());
            else
                words += ucstext::SpellLetters(out, run.c_str(), letters);
            break;
        case kDigits:
            // A digit run is one number, so 24 is read as "veinticuatro", not figure by figure.
            words += SpaCardinal(out, run.c_str(), SPA_PLAIN, false);
            break;
        case kSymbols:
            words += ucstext::SpellSymbols(out, run.c_str(), symbols);
            break;
        case kEscape:
            words += ucstext::SpellMixed(out, run.c_str(), letters, symbols, digits);
            break;
        default:
            break;
        }
    };
    std::string run;
    Class current = kNone;
    // No step in the loop header: an escape moves on by its own length, other characters by one.
    for (size_t i = 0; text[i];) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // The waiting run has to be read before the escape to keep the order of the address.
            read(current, run);
            size_t n = 1;
            // Takes the % and up to two characters after it, such as %20, and stops early at the
            // end of the text.
            while (n < 3 && text[i + n])
                ++n;
            read(kEscape, std::string(text + i, n));
            run.clear();
            current = kNone;
            i += n;
            continue;
        }
        const Class k = class_of(c);
        if (k != current) {
            read(current, run);
            run.clear();
            current = k;
        }
        run += static_cast<char>(c);
        ++i;
    }
    // The last run has no class change after it, so it is read here.
    read(current, run);
    return words;
}

// Groups of two figures are read as numbers, others figure by figure, and so is 00. "91 555 00 12"
// gives "noventa y uno", three times "cinco", twice "cero", then "doce".
int SpaTelephone(char* out, char* work, const char* text) {
    Runs r{text};
    int words = 0;
    while (r.more()) {
        r.next(work);
        // Characters are left but no digits, so there is nothing more to read.
        if (!work[0]) break;
        if (std::strlen(work) == 2 && std::strcmp(work, "00") != 0)
            words += SpaCardinal(out, work, SPA_PLAIN, false);
        else
            words += ucstext::SpellDigits(out, work, SpaFigureNames);
    }
    return words;
}

} // namespace spa
