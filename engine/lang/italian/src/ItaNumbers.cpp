// Italian number words and the phrases built on them (see ItaNumbers.h).
// Words are assembled in std::string and appended to the caller's line at
// the end, cut at the line's size; counts are taken on what was appended.
#include "italian/ItaNumbers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ItaTables.h"
#include "ucstext/TextNormalize.h"

namespace ita {
namespace {

// The index is the value itself, 0 to 19. The trailing blank is part of each word: elide_one
// matches "uno " with it, and words_of counts it when it cuts a vowel.
const char* const kUnits[20] = {"zero ",     "uno ",    "due ",        "tre ",      "quattro ",
                                "cinque ",   "sei ",    "sette ",      "otto ",     "nove ",
                                "dieci ",    "undici ", "dodici ",     "tredici ",  "quattordici ",
                                "quindici ", "sedici ", "diciasette ", "diciotto ", "dicianove "};
// Ordinal stems without their gender letter, which ordinal_phrase adds last. The regular forms for
// 1 to 9 serve compounds: 21 gives "vent" + "unesim", while a lone digit takes its stem from
// kDigitStems.
const char* const kUnitStems[20] = {
    "zeroesim",    "unesim",    "duesim",        "treesim",     "quattresim",
    "cinquesim",   "seiesim",   "settesim",      "ottesim",     "novesim",
    "decim",       "undicesim", "dodicesim",     "tredicesim",  "quattordicesim",
    "quindicesim", "sedicesim", "diciasettesim", "diciottesim", "dicianovesim"};
// Rows 0 and 1 only fill the index. words_of comes here from 20 up, and it pops characters off the
// entry, which an empty string would not survive.
const char* const kTens[10] = {"",           "",          "venti ",    "trenta ",  "quaranta ",
                               "cinquanta ", "sessanta ", "settanta ", "ottanta ", "novanta "};
const char* const kTenStems[10] = {"",
                                   "",
                                   "ventesim",
                                   "trentesim",
                                   "quarantesim",
                                   "cinquantesim",
                                   "sessantesim",
                                   "settantesim",
                                   "ottantesim",
                                   "novantesim"};
const char* const kDigitStems[10] = {"",      "prim", "second", "terz",  "quart",
                                     "quint", "sest", "settim", "ottav", "non"};
// Row 0 is empty so that the month number is the index; date_phrase checks for 1 to 12 before it
// looks here.
const char* const kMonths[13] = {"",         "gennaio ",  "febbraio ", "marzo ",  "aprile ",
                                 "maggio ",  "giugno ",   "luglio ",   "agosto ", "settembre ",
                                 "ottobre ", "novembre ", "dicembre "};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// An empty string counts as zero too, since there is no other character to find.
bool all_zero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

std::string strip_zeros(const std::string& s) {
    const size_t p = s.find_first_not_of('0');
    return p == std::string::npos ? std::string() : s.substr(p);
}

// Only the digits of a number text, dots and anything else dropped, cut at
// the longest number the words are built for.
std::string digits_of(const char* text) {
    std::string d;
    // The limit counts digits kept, not characters read, so "1.234" yields "1234" and digits past
    // kNumberMax are lost from the end.
    for (const char* p = text; *p && d.size() < kNumberMax; ++p)
        if (is_digit(*p)) d += *p;
    return d;
}

// "uno " just written becomes "un  " (an elided one before a group word).
void elide_one(std::string& s) {
    // The o is overwritten rather than removed, so the length stays the same. Compounds match as
    // well: "ventuno " becomes "ventun  ".
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, "uno ") == 0) s[s.size() - 2] = ' ';
}

// True for 1, 21 and 101, whose last word is "uno", and false for 11 and 111, which end in
// "undici".
bool ends_in_loose_one(const std::string& digits) {
    const size_t n = digits.size();
    return n >= 1 && digits[n - 1] == '1' && (n < 2 || digits[n - 2] != '1');
}

void words_of(std::string& s, const std::string& digits, bool ordinal);

// A group of milliards or millions: `lead` digits, then `rest`.
bool group(std::string& s, const std::string& h, size_t restLen, bool ordinal, const char* stem,
           const char* one, const char* many) {
    // The caller passes more than restLen digits with leading zeros stripped, so lead is neither
    // empty nor zero. Being shorter than h, it also lets the recursion in words_of end.
    const std::string lead = h.substr(0, h.size() - restLen);
    const std::string rest = h.substr(h.size() - restLen);
    s += "( ";
    words_of(s, lead, false);
    const bool single = lead == "1";
    // Nothing follows the group, so it carries the ending itself and true tells words_of to stop.
    // Cardinal 21000000 gives "( ventun  milioni ) ", ordinal 2000000 gives "( due milionesim) ".
    if (all_zero(rest)) {
        if (ordinal) {
            s += stem;
        } else {
            if (single || ends_in_loose_one(lead)) elide_one(s);
            s += single ? one : many;
        }
        s += ") ";
        return true;
    }
    // More words follow, so the group stays cardinal even inside an ordinal; the ordinal ending
    // goes on the last part of the number.
    if (single || ends_in_loose_one(lead)) elide_one(s);
    s += single ? one : many;
    s += ") ";
    return false;
}

// Works from the largest scale down: milliards, millions, thousands, then the last three digits.
// Each scale is bracketed and h shrinks to what is left, so 2500 gives "( due mila ) cinque cento
// ".
void words_of(std::string& s, const std::string& input, bool ordinal) {
    std::string h = strip_zeros(input);
    if (h.empty()) {
        s += ordinal ? kUnitStems[0] : kUnits[0];
        return;
    }
    if (h.size() >= 10) {
        if (group(s, h, 9, ordinal, "miliardesim", "miliardo ", "miliardi ")) return;
        // Stripping again lets the length tests skip empty scales: 1000000005 leaves "5", which
        // passes by millions, thousands and hundreds.
        h = strip_zeros(h.substr(h.size() - 9));
    }
    if (h.size() >= 7) {
        if (group(s, h, 6, ordinal, "milionesim", "milione ", "milioni ")) return;
        h = strip_zeros(h.substr(h.size() - 6));
    }
    if (h.size() >= 4) {
        const std::string lead = h.substr(0, h.size() - 3);
        const std::string rest = h.substr(h.size() - 3);
        const bool single = lead == "1";
        s += "( ";
        // A single thousand is a bare "mille" with no number before it; other leads are spoken and
        // followed by "mila".
        if (!single) words_of(s, lead, false);
        if (!single && ends_in_loose_one(lead)) elide_one(s);
        if (all_zero(rest)) {
            s += ordinal ? "millesim" : single ? "mille " : "mila ";
            s += ") ";
            return;
        }
        s += single ? " mille " : "mila ";
        s += ") ";
        h = strip_zeros(rest);
    }
    bool cento = false;
    if (h.size() == 3) {
        // One hundred is plain "cento", while 200 needs its digit first: "due cento ". The digit
        // is not zero here, because h was stripped.
        if (h[0] != '1') s += kUnits[h[0] - '0'];
        if (h[1] == '0' && h[2] == '0') {
            s += ordinal ? "centesim" : "cento ";
            return;
        }
        s += "cento ";
        cento = true;
        h = h.substr(1);
    }
    int m = h.empty() ? 0 : std::stoi(h);
    // Cuts "o " so that cento fuses with a following vowel: 108 becomes "centotto " and 180
    // "centottanta ". Other values keep the blank, as in "cento venti ".
    if (cento && (m == 1 || m == 8 || m == 11 || (m >= 80 && m <= 89))) s.erase(s.size() - 2);
    bool joined = cento;
    if (m >= 20) {
        const int tens = m / 10, units = m % 10;
        if (units == 0) {
            s += ordinal ? kTenStems[tens] : kTens[tens];
            return;
        }
        // A copy is trimmed, then the unit is glued on: 25 gives "venticinque ", and 21 also loses
        // the i for "ventuno ".
        std::string t = kTens[tens];
        t.pop_back();                               // the blank
        if (units == 1 || units == 8) t.pop_back(); // and the last vowel
        s += t;
        joined = true;
        m = units;
    }
    // Final tre takes its accent only after a hundred or a ten: 23 is "ventitr\xE9 " and 103
    // "cento tr\xE9 ", but 3 and 1003 end in plain "tre ".
    if (!ordinal && m == 3 && joined)
        s += "tr\xE9 ";
    else
        s += ordinal ? kUnitStems[m] : kUnits[m];
}

std::string lower(const char* text) {
    std::string s(text);
    ucstext::LowerCaseAnsi(s.data());
    return s;
}

// The old length is taken before appending, so the count covers only the new text, and only the
// part of it that fitted in the line.
int put(char* out, const std::string& s) {
    const size_t before = std::strlen(out);
    Append(out, s.c_str());
    return CountTokens(out + before);
}

// Reads a number as a cardinal and fits a final one to the article type: 21 becomes "ventuna ",
// "ventun' " or "ventun  ". Text without digits gives an empty string.
std::string cardinal_text(const char* digits, int type) {
    const std::string d = digits_of(digits);
    std::string s;
    if (d.empty()) return s;
    // A leading zero marks a code rather than a quantity, so it is read digit by digit: "007"
    // gives "( zero zero sette ) ". The article type plays no part here.
    if (d[0] == '0') {
        if (d.size() == 1) return kUnits[0];
        s = "( ";
        for (char c : d)
            s += kUnits[c - '0'];
        return s + ") ";
    }
    words_of(s, d, false);
    if (ends_in_loose_one(d) && (type == kUna || type == kUnApostrophe || type == kUn)) {
        // The last o belongs to the final "uno " only because of the test above. Without it, 4011
        // would lose the o of "quattro".
        const size_t o = s.rfind('o');
        if (o != std::string::npos) s[o] = type == kUna ? 'a' : type == kUnApostrophe ? '\'' : ' ';
    }
    return s;
}

// The runs of digits of a text, in order.
int digit_runs(const char* text, std::string runs[], int max) {
    // Runs past max are ignored, so the caller's array needs just max elements. "10:30" gives "10"
    // and "30", with zeros kept.
    int n = 0;
    for (const char* p = text; *p && n < max;) {
        if (!is_digit(*p)) {
            ++p;
            continue;
        }
        std::string r;
        while (is_digit(*p))
            r += *p++;
        runs[n++] = r;
    }
    return n;
}

// Keeps a padded "05" from being read as "zero cinque" by cardinal_text. "00" becomes "0", and
// longer runs are left alone.
std::string drop_one_zero(const std::string& s) {
    return s.size() == 2 && s[0] == '0' ? s.substr(1) : s;
}

std::string cardinal_string(const std::string& digits, int type, bool addDe = false) {
    // The line must start out empty, because cardinal_phrase appends to whatever it finds there.
    char line[kLineSize] = "";
    cardinal_phrase(line, digits.c_str(), type, addDe);
    return line;
}

std::string spelled(const std::string& digits) {
    char line[kLineSize] = "";
    ucstext::SpellDigits(line, digits.c_str(), kDigitNames);
    return std::string("(FW ") + line + ") ";
}

} // namespace

// The buffer must hold kLineSize bytes and be terminated on entry. Text that does not fit is cut
// to leave room for the final zero, and false reports the cut.
bool Append(char* out, const char* text) {
    const size_t have = std::strlen(out);
    size_t n = std::strlen(text);
    bool whole = true;
    if (have + n >= kLineSize) {
        n = have < kLineSize - 1 ? kLineSize - 1 - have : 0;
        whole = false;
    }
    std::memcpy(out + have, text, n);
    out[have + n] = 0;
    return whole;
}

int CountTokens(const char* text) {
    int n = 0;
    for (const char* p = text; *p;) {
        while (*p && ucstext::IsSeparator(static_cast<unsigned char>(*p)))
            ++p;
        if (!*p) break;
        // A tag in braces is skipped, so "{FW} meno " counts as one token.
        if (*p != '{') ++n;
        while (*p && !ucstext::IsSeparator(static_cast<unsigned char>(*p)))
            ++p;
    }
    return n;
}

// Appends the bare words without the "(FW" wrapper. Text without digits writes nothing and returns
// 0; a leading zero gives the digit reading even when an ordinal is asked for.
int cardinal_words(char* out, const char* digits, bool ordinal) {
    const std::string d = digits_of(digits);
    if (d.empty()) return 0;
    if (d[0] == '0') return put(out, cardinal_text(d.c_str(), kUno));
    std::string s;
    words_of(s, d, ordinal);
    return put(out, s);
}

int cardinal_phrase(char* out, const char* digits, int articleType, bool addDe) {
    std::string s = "(FW " + cardinal_text(digits, articleType) + ") ";
    if (addDe) s += "de ";
    return put(out, s);
}

// Builds the stem first and adds the gender and number letter at the end. A lone digit has its
// irregular stem, so 3 gives "terz" and then "terzo", "terza", "terzi" or "terze".
int ordinal_phrase(char* out, const char* digits, bool masculine, bool plural) {
    const std::string d = strip_zeros(digits_of(digits));
    const char letter = masculine ? (plural ? 'i' : 'o') : (plural ? 'e' : 'a');
    std::string s;
    if (d.size() == 1)
        s = kDigitStems[d[0] - '0'];
    else if (d == "1000000")
        s = "milionesim";
    else if (d == "1000000000")
        s = "miliardesim";
    else
        words_of(s, d, true);
    if (d.empty()) s = kUnitStems[0];
    // A stem that closes a group needs its letter inside the bracket: "( due millesim) " becomes
    // "( due millesimo ) ". For 2005 the stem stands after the bracket and this is skipped.
    bool bracket = s.size() >= 2 && s.compare(s.size() - 2, 2, ") ") == 0;
    if (bracket) {
        s.erase(s.size() - 2);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    }
    s += letter;
    s += bracket ? " ) " : " ";
    return put(out, "(FW " + s + ") ");
}

bool IsFunctionWord(const char* word) {
    return ucstext::IsInSortedList(word, kFunctionWords, kFunctionWordCount);
}

// Chooses the form of "uno" from the word that follows, by list, first letter and ending. The
// order of tests matters: "ora" gives kUnApostrophe, "casa" kUna, "zaino" and "sconto" kUno,
// "libro" kUn.
int article_type(char* work, const char* word) {
    std::snprintf(work, kLineSize, "%s", word);
    ucstext::LowerCaseAnsi(work);
    if (IsFunctionWord(work)) return kUnoFunction;
    // Capitals are tested on the original word, because work is lower case by now.
    const unsigned char first = static_cast<unsigned char>(word[0]);
    if (ucstext::IndexInSet(ucstext::kCapitalAlphabet, first) >= 0) return kUno;
    const size_t n = std::strlen(work);
    if (n == 0) return kUno;
    const unsigned char last = static_cast<unsigned char>(work[n - 1]);
    // strchr also finds the terminating zero, so c itself must be tested or an empty position
    // would pass as a vowel.
    const auto vowel = [](unsigned char c) { return std::strchr("aeiou", c) && c; };
    if (last == 'a' || last == 'e' || last == 0xE0 || last == 0xE1)
        return vowel(static_cast<unsigned char>(work[0])) ? kUnApostrophe : kUna;
    if (last != 'i' && last != 'o') return ucstext::IsAllConsonants(work) ? kUn : kUno;
    if (work[0] == 'z') return kUno;
    if (work[0] == 's' && n > 1 && !vowel(static_cast<unsigned char>(work[1])) &&
        ucstext::LetterIndex(static_cast<unsigned char>(work[1])) >= 0)
        return kUno;
    return kUn;
}

// Hours take the feminine form, so 21 is "ventuna", while minutes keep "uno". Minutes of 15 and 30
// become "quarto" and "mezza", and 00 or absent minutes are left unsaid.
int hour_phrase(char* out, char* work, const char* text) {
    (void)work;
    std::string runs[2];
    const int n = digit_runs(text, runs, 2);
    if (n == 0) return 0;
    std::string s = "( ";
    if (runs[0] == "0" || runs[0] == "00")
        s += "mezzanotte ";
    else if (runs[0] == "12")
        s += "mezzogiorno ";
    else
        s += cardinal_string(drop_one_zero(runs[0]), kUna) + " ";
    if (n > 1 && runs[1] != "0" && runs[1] != "00") {
        s += "e ";
        if (runs[1] == "15")
            s += "quarto ";
        else if (runs[1] == "30")
            s += "mezza ";
        else
            s += cardinal_string(drop_one_zero(runs[1]), kUno);
    }
    return put(out, s + ") ");
}

// The position of a run decides its unit: hours, minutes, seconds. Zero parts are skipped, so
// "02:00:05" speaks two hours and five seconds.
int duration_phrase(char* out, char* work, const char* text) {
    (void)work;
    std::string runs[3];
    const int n = digit_runs(text, runs, 3);
    std::string s = "( ";
    static const char* const kOne[3] = {" ora ", " minuto ", " secondo "};
    static const char* const kMany[3] = {" ore ", " minuti ", " secondi "};
    for (int i = 0; i < n; ++i) {
        if (all_zero(runs[i])) continue;
        // "05" minutes are "cinque", as in clock times
        s += cardinal_string(drop_one_zero(runs[i]), i == 0 ? kUna : kUno);
        s += ucstext::IsNumberOne(runs[i].c_str(), ',') ? kOne[i] : kMany[i];
    }
    return put(out, s + ") ");
}

int date_phrase(char* out, char* work, const char* text) {
    (void)work;
    std::string runs[3];
    const int n = digit_runs(text, runs, 3);
    if (n < 2) return 0;
    // Three digits are enough to refuse a month such as "1200", and the cut keeps stoi from
    // throwing on a very long run.
    const int month = std::stoi(runs[1].substr(0, 3));
    if (month < 1 || month > 12) return 0;
    // Padding is removed so that "05" reads "cinque". An all-zero day is put back to "0", as an
    // empty string would give a phrase without a word.
    std::string day = strip_zeros(runs[0]);
    if (day.empty()) day = "0";
    std::string s = "( " + cardinal_string(day, kUno) + " " + kMonths[month];
    if (n > 2) s += cardinal_string(runs[2], kUno);
    return put(out, s + ") ");
}

int year_span_phrase(char* out, char* work, const char* text) {
    (void)work;
    std::string runs[2];
    const int n = digit_runs(text, runs, 2);
    std::string s;
    for (int i = 0; i < n; ++i)
        s += cardinal_string(runs[i], kUno) + " ";
    return put(out, s);
}

// Two-digit groups are read as numbers and other lengths digit by digit, as is "00". So "1234 56"
// gives four digit names, then "cinquantasei".
int telephone_phrase(char* out, char* work, const char* text) {
    (void)work;
    std::string runs[16];
    const int n = digit_runs(text, runs, 16);
    std::string s = "( ";
    for (int i = 0; i < n; ++i)
        s += runs[i].size() == 2 && runs[i] != "00" ? cardinal_string(runs[i], kUno)
                                                    : spelled(runs[i]);
    return put(out, s + ") ");
}

// Dots before the comma are dropped and an empty integer part reads as zero. The text should hold
// a comma, since "virgola" is written in either case; exponent_phrase checks for one first.
int decimal_phrase(char* out, char* work, const char* text, int articleType, bool addDe) {
    (void)work;
    const char* comma = std::strchr(text, ',');
    std::string integer, fraction;
    for (const char* p = text; *p && p != comma; ++p)
        if (is_digit(*p)) integer += *p;
    if (comma)
        for (const char* p = comma + 1; is_digit(*p); ++p)
            fraction += *p;
    if (integer.empty()) integer = "0";
    std::string s = "( " + cardinal_string(integer, kUno) + " {FW} virgola ";
    // One or two decimals are read as a number, longer ones digit by digit: "25" is "venticinque",
    // "125" is "uno due cinque". The article type and "de" apply to the short form only.
    if (fraction.size() < 3)
        s += cardinal_string(fraction, articleType, addDe) + " ";
    else
        s += spelled(fraction);
    return put(out, s + ") ");
}

int exponent_phrase(char* out, char* work1, char* work2, const char* text) {
    (void)work1;
    (void)work2;
    const char* p = text;
    std::string s = "( ";
    if (*p == '-') s += "{FW} meno ";
    if (*p == '+') s += "{FW} piu ";
    if (*p == '-' || *p == '+') ++p;
    std::string mantissa;
    while (*p && *p != 'E' && *p != 'e')
        mantissa += *p++;
    if (mantissa.find(',') != std::string::npos) {
        char line[kLineSize] = "";
        decimal_phrase(line, nullptr, mantissa.c_str(), kUno, false);
        s += line;
    } else {
        s += cardinal_string(mantissa, kUno);
    }
    s += " per dieci alla ";
    // Steps over the E, unless the text ended without one. A plus sign in the exponent is then
    // skipped silently, whereas a leading plus is spoken.
    if (*p) ++p;
    if (*p == '-') s += "{FW} meno ";
    if (*p == '-' || *p == '+') ++p;
    return put(out, s + cardinal_string(p, kUno) + " ) ");
}

int currency_word(char* out, unsigned char code, bool plural, bool cents) {
    struct Row {
        unsigned char code;
        const char* forms[4];
    };
    static const Row kRows[] = {
        {'$', {"d\xF2llaro ", "d\xF2llari ", "centesimo ", "centesimi "}},
        {'F', {"fr\xE0nco ", "fr\xE0nchi ", "centime ", "centimes "}},
        {'f', {"fr\xE0nco ", "fr\xE0nchi ", "centime ", "centimes "}},
        {'P', {"Pfennig ", "Pfennige ", "pfennig ", "pfennige "}},
        {'d', {"marco ", "marchi ", "pfennig ", "pfennig "}},
        {'p', {"pi ", "pi ", "cent\xE9simo-de-peceta ", "cent\xE9simos-de-peceta "}},
        {'r', {"real ", "reais ", "centavos ", "centavos "}},
        // The euro is the same in the plural; its cents are centesimi.
        {0x80, {"euro ", "euro ", "centesimo ", "centesimi "}},
        {0x83, {"fiorino ", "fiorini ", "centesimo ", "centesimi "}},
        {0xA2, {"centesimo ", "centesimi ", "centesimo ", "centesimi "}},
        {0xA3, {"lira ", "lire ", "penny ", "pence "}},
        {0xA5, {"yen ", "yen ", "sen ", "sen "}},
    };
    for (const Row& r : kRows)
        if (r.code == code) {
            // The forms run singular, plural, cent singular, cent plural, so cents with plural
            // picks index 3. For 0xA3 that is "pence ". An unknown code writes nothing and returns
            // 0.
            Append(out, r.forms[(cents ? 2 : 0) + (plural ? 1 : 0)]);
            return 1;
        }
    return 0;
}

int large_number_word(char* wordOut, char* text) {
    // Longer forms come first because strstr would find "million" inside "millions" and leave a
    // stray s in the text.
    static const char* const kWords[] = {"milliones", "billiones", "millions",
                                         "billions",  "million",   "billion"};
    for (const char* w : kWords) {
        if (!std::strstr(text, w)) continue;
        ucstext::RemoveAll(text, w);
        // Eleven bytes hold the longest case exactly: "milliones", its blank and the final zero.
        // The caller's buffer must be that large.
        std::snprintf(wordOut, 11, "%s ", w);
        return 1;
    }
    return 0;
}

int money_phrase(char* out, char* work, const char* text, char decimal) {
    (void)work;
    std::string t = lower(text);
    char million[11] = "";
    const bool big = large_number_word(million, t.data()) != 0;
    // Removing the word shortened the text inside the buffer, but the string still has its old
    // length.
    t.resize(std::strlen(t.c_str()));
    const unsigned char code = ucstext::CurrencyOfSymbol(t.c_str());
    char integer[kNumberMax + 1], fraction[kLineSize];
    const bool cents = ucstext::SplitDecimal(integer, sizeof integer, fraction, sizeof fraction,
                                             t.c_str(), decimal);
    char line[kLineSize] = "( ";
    auto unit = [&](bool plural, bool c) { currency_word(line, code, plural, c); };
    // Reads the fraction as cents and closes the bracket opened in line. One padding zero is
    // skipped, so "05" is "cinque" and not "zero cinque".
    auto step3 = [&]() {
        if (std::strcmp(fraction, "01") == 0) {
            Append(line, "un "); // "un centesimo"
            unit(false, true);
        } else {
            cardinal_phrase(line, fraction[0] == '0' ? fraction + 1 : fraction, kUno, false);
            unit(true, true);
        }
        Append(line, ") ");
    };
    auto step4 = [&]() {
        std::string f = fraction;
        // Trailing zeros go, but one digit is kept: "500" is spoken as "cinque". The currency
        // follows the decimals here, after the million word if there was one.
        while (f.size() > 1 && f.back() == '0')
            f.pop_back();
        Append(line, "{FW} virgola ");
        Append(line, spelled(f).c_str());
        Append(line, million);
        unit(true, false);
        Append(line, ") ");
    };
    if (integer[0]) {
        const bool one = std::strcmp(integer, "1") == 0 && !big;
        if (one)
            Append(line, code == 0xA3 ? "una " : "un "); // "un euro", "una lira"
        else
            cardinal_phrase(line, integer, kUno, false);
        // The currency comes straight after the integer for whole amounts and for cents. With
        // other decimals step4 writes it, so it is spoken once.
        if (!fraction[0] || (cents && !big)) {
            Append(line, million);
            unit(!one, false);
        }
        if (!fraction[0])
            Append(line, ") ");
        else if (cents && !big) {
            Append(line, "e ");
            step3();
        } else {
            step4();
        }
    } else if (!fraction[0]) {
        Append(line, "zero ");
        Append(line, million);
        unit(false, false);
        Append(line, ") ");
    } else if (cents && !big) {
        step3();
    } else {
        Append(line, "zero ");
        step4();
    }
    return put(out, line);
}

int italianize_letters(char* out, const char* word) {
    std::string s;
    // Bytes are read as unsigned because the case labels above 0x7F would not match a negative
    // char.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(word); *p; ++p) {
        const unsigned char c = *p;
        if (c >= 'A' && c <= 'Z') {
            // In this code page a capital and its small letter lie 32 apart, for A to Z as for the
            // accented vowels below.
            s += static_cast<char>(c + 32);
            continue;
        }
        switch (c) {
        case 0xC0:
        case 0xC1:
        case 0xC8:
        case 0xC9:
        case 0xCC:
        case 0xCD:
        case 0xD2:
        case 0xD3:
        case 0xD9:
        case 0xDA:
            s += static_cast<char>(c + 32);
            break;
        case 0x8A:
        case 0x9A:
        case 0xC7:
        case 0xE7:
            s += 's';
            break;
        case 0x8C:
        case 0x9C:
            s += "oe";
            break;
        case 0x8E:
        case 0x9E:
            s += 'z';
            break;
        case 0xC2:
        case 0xE2:
        case 0xC3:
        case 0xE3:
            s += 'a';
            break;
        case 0xC4:
        case 0xE4:
        case 0xCA:
        case 0xEA:
        case 0xCB:
        case 0xEB:
            s += '\xE8';
            break;
        case 0xC5:
        case 0xE5:
        case 0xD5:
        case 0xF5:
        case 0xD8:
        case 0xF8:
            s += 'o';
            break;
        case 0xD4:
        case 0xF4:
        case 0xD6:
        case 0xF6:
            s += '\xF2';
            break;
        case 0xCE:
        case 0xEE:
        case 0xCF:
        case 0xEF:
            s += 'i';
            break;
        case 0xDB:
        case 0xFB:
        case 0xDC:
        case 0xFC:
            s += 'u';
            break;
        case 0xD1:
        case 0xF1:
            s += "ni";
            break;
        case 0xC6:
        case 0xE6:
            s += "ae";
            break;
        case 0x9F:
        case 0xFF:
        case 0xDD:
        case 0xFD:
            s += 'y';
            break;
        case 0xDE:
        case 0xFE:
            s += 'p';
            break;
        case 0xDF:
            s += 'b';
            break;
        case '`':
        case 0x91:
        case 0x92:
        case 0xB4:
            s += '\'';
            break;
        default:
            s += static_cast<char>(c);
            break;
        }
    }
    s += ' ';
    Append(out, s.c_str());
    return 1;
}

// Splits an address into runs of digits, percent escapes, letters and symbols, and reads each in
// its own way. Each branch moves p forward, which ends the loop; characters of no kind are
// dropped.
int web_phrase(char* out, const char* text, const char* const* letters, const char* const* symbols,
               const char* const* digits) {
    std::string s = "( ";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    auto is_letter = [](unsigned char c) { return ucstext::LetterIndex(c) >= 0; };
    while (*p) {
        const unsigned char* start = p;
        char line[kLineSize] = "";
        if (is_digit(static_cast<char>(*p))) {
            while (is_digit(static_cast<char>(*p)))
                ++p;
            s +=
                cardinal_string(std::string(reinterpret_cast<const char*>(start), p - start), kUno);
        } else if (*p == '%' && p[1] && p[2]) {
            const std::string run(reinterpret_cast<const char*>(p), 3);
            p += 3;
            ucstext::SpellMixed(line, run.c_str(), letters, symbols, digits);
            s += line;
        } else if (is_letter(*p)) {
            while (*p && is_letter(*p))
                ++p;
            const std::string run(reinterpret_cast<const char*>(start), p - start);
            // Runs of one or two letters and runs of consonants, such as "www", cannot be spoken
            // as a word and are spelled out.
            if (run.size() <= 2 || ucstext::IsAllConsonants(run.c_str()))
                ucstext::SpellLetters(line, run.c_str(), letters);
            else
                italianize_letters(line, run.c_str());
            s += line;
        } else if (ucstext::SymbolIndex(*p) >= 0) {
            // Stopping before a percent sign lets the next pass test it as an escape such as
            // "%20".
            while (*p && ucstext::SymbolIndex(*p) >= 0 && *p != '%')
                ++p;
            // A percent sign without two characters after it stops the loop at once; taking it
            // alone keeps p moving.
            if (p == start) ++p;
            const std::string run(reinterpret_cast<const char*>(start), p - start);
            ucstext::SpellSymbols(line, run.c_str(), symbols);
            s += std::string("(FW ") + line + ") ";
        } else {
            ++p;
        }
    }
    return put(out, s + ") ");
}

} // namespace ita
