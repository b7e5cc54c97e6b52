// Brazilian number words: cardinals, ordinals, decimals, times, durations,
// dates, money, scientific notation, telephone numbers, web addresses and
// the folding of foreign letters. Called by the scanners' rule actions; see
// BrzNumbers.h for the line conventions (bounded, one blank after a word).
#include "brazilian/BrzNumbers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ucstext/TextNormalize.h"

namespace brz {
namespace {

using uchar = unsigned char;

// Indexed by the digit itself. The masculine and feminine tables differ at 1 and 2, and say_group
// chooses between them with its feminine flag.
const char* const kUnitsM[10] = {"zero",  "um",   "dois", "tr\xEAs", "quatro",
                                 "cinco", "seis", "sete", "oito",    "nove"};
const char* const kUnitsF[10] = {"zero",  "uma",  "duas", "tr\xEAs", "quatro",
                                 "cinco", "seis", "sete", "oito",    "nove"};
// Indexed by the units digit of a group whose tens digit is 1: 14 takes entry 4, "catorze".
const char* const kTeens[10] = {"dez",    "onze",      "doze",      "treze",   "catorze",
                                "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Entries 0 and 1 are empty because say_group looks here for a tens digit of 2 or more; 10 to 19
// come from kTeens. The literal for 50 is split after \xFC, as the "e" that follows would
// otherwise be read as part of the hexadecimal escape.
const char* const kTens[10] = {"",
                               "",
                               "vinte",
                               "trinta",
                               "quarenta",
                               "cinq\xFC"
                               "enta",
                               "sessenta",
                               "setenta",
                               "oitenta",
                               "noventa"};
// Entry 1, "cento", serves 101 to 199. Exactly 100 is "cem", which say_group settles before it
// looks here.
const char* const kHundredsM[10] = {
    "",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
    "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char* const kHundredsF[10] = {
    "",           "cento",      "duzentas",   "trezentas",  "quatrocentas",
    "quinhentas", "seiscentas", "setecentas", "oitocentas", "novecentas"};
// Indexed by the number of three-digit groups to the right: 1 for thousands, 2 for millions. Six
// entries are enough because PadDigits keeps at most 16 digits, which pad to six groups.
const char* const kScaleOne[6] = {"",          "mil",        "milh\xE3o",
                                  "bilh\xE3o", "trilh\xE3o", "quatrilh\xE3o"};
const char* const kScaleMany[6] = {"",
                                   "mil",
                                   "milh\xF5"
                                   "es",
                                   "bilh\xF5"
                                   "es",
                                   "trilh\xF5"
                                   "es",
                                   "quatrilh\xF5"
                                   "es"};
// Ordinal stems without their final vowel; ordinal_stem adds "o" or "a", so one table serves both
// genders.
const char* const kOrdUnits[10] = {"",      "primeir", "segund",   "terceir", "quart",
                                   "quint", "sext",    "s\xE9tim", "oitav",   "non"};
const char* const kOrdTens[10] = {"",
                                  "d\xE9"
                                  "cim",
                                  "vig\xE9sim",
                                  "trig\xE9sim",
                                  "quadrag\xE9sim",
                                  "q\xFCinquag\xE9sim",
                                  "sexag\xE9sim",
                                  "septuag\xE9sim",
                                  "octog\xE9sim",
                                  "nonag\xE9sim"};
const char* const kOrdHundreds[10] = {"",
                                      "cent\xE9sim",
                                      "ducent\xE9sim",
                                      "tricent\xE9sim",
                                      "quadringent\xE9sim",
                                      "q\xFCingent\xE9sim",
                                      "sexcent\xE9sim",
                                      "septingent\xE9sim",
                                      "octingent\xE9sim",
                                      "noningent\xE9sim"};
// Same index as kScaleOne: the groups to the right of the one being read.
const char* const kOrdScales[6] = {
    "", "mil\xE9sim", "milion\xE9sim", "bilion\xE9sim", "trilion\xE9sim", "quatrilion\xE9sim"};
// Lower case, because SayWordDate compares them with the first three letters of a lowered word.
// The position is also the index into kMonthNames.
const char* const kMonthAbbrev[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                      "jul", "ago", "set", "out", "nov", "dez"};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Lower-cases ASCII and the Windows-1252 capitals.
char lower(char c) {
    // The cast matters where char is signed: accented letters would be negative and fail the range
    // tests below.
    const uchar u = static_cast<uchar>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    // 0xD7 is the multiplication sign in the middle of the capitals, so it must not be shifted.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}

std::string lowered(const char* text) {
    std::string s(text);
    for (char& c : s)
        c = lower(c);
    return s;
}

// The runs of digits of a text, in order.
std::vector<std::string> digit_runs(const char* text) {
    // Whatever is not a digit separates runs: "12:30" gives "12" and "30". A text without digits
    // gives an empty vector, so callers test the size before they index.
    std::vector<std::string> runs;
    for (const char* p = text; *p;) {
        if (!is_digit(*p)) {
            ++p;
            continue;
        }
        const char* s = p;
        while (is_digit(*p))
            ++p;
        runs.emplace_back(s, p);
    }
    return runs;
}

// An empty string counts as zero too.
bool is_zero(const std::string& digits) {
    for (char c : digits)
        if (c != '0') return false;
    return true;
}

int value_of(const std::string& digits) {
    // Expects digits alone. The stop above 100,000,000 keeps v within int: the largest value that
    // is still multiplied gives at most 1,000,000,009. A longer run therefore yields the value of
    // its leading digits, which is enough for the comparisons with small numbers made here.
    int v = 0;
    for (char c : digits) {
        if (v > 100000000) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Words of one group of three digits.
int say_group(char* line, size_t size, int g, bool feminine) {
    // Takes 0 to 999; 0 adds nothing. 342 splits into 3, 4 and 2 and becomes "trezentos e quarenta
    // e dois", with "e" between the parts that are present.
    const int h = g / 100, t = g / 10 % 10, u = g % 10;
    if (g == 100) return AppendWords(line, size, "cem");
    int n = 0;
    if (h) {
        n += AppendWords(line, size, (feminine ? kHundredsF : kHundredsM)[h]);
        if (t || u) n += AppendWords(line, size, "e");
    }
    // A tens digit of 1 uses up the units digit as well: 115 is "cento e quinze".
    if (t == 1) {
        n += AppendWords(line, size, kTeens[u]);
    } else if (t >= 2) {
        n += AppendWords(line, size, kTens[t]);
        if (u) {
            n += AppendWords(line, size, "e");
            n += AppendWords(line, size, (feminine ? kUnitsF : kUnitsM)[u]);
        }
    } else if (u) {
        n += AppendWords(line, size, (feminine ? kUnitsF : kUnitsM)[u]);
    }
    return n;
}

// Tells whether a last group is joined with "e": 5, 99 and 300 are, 234 and 0 are not.
bool small_or_whole_hundred(int g) {
    return (g > 0 && g < 100) || (g % 100 == 0 && g >= 100 && g <= 900);
}

// The groups of a padded digit string, highest first.
std::vector<int> groups_of(const char* padded) {
    // Needs a length that is a multiple of three, as PadDigits delivers: "001234" gives 1 and 234.
    // An empty string gives no groups.
    std::vector<int> gs;
    for (size_t i = 0; padded[i] && padded[i + 1] && padded[i + 2]; i += 3)
        gs.push_back((padded[i] - '0') * 100 + (padded[i + 1] - '0') * 10 + (padded[i + 2] - '0'));
    return gs;
}

int ordinal_stem(char* line, size_t size, const char* stem, bool feminine) {
    std::string w = std::string(stem) + (feminine ? "a" : "o");
    return AppendWords(line, size, w.c_str());
}

// Ordinals agree in each part and take no "e" between them: 21 is "vigesimo primeiro", or
// "vigesima primeira" in the feminine. A group of 0 adds nothing.
int ordinal_group(char* line, size_t size, int g, bool feminine) {
    int n = 0;
    if (g / 100) n += ordinal_stem(line, size, kOrdHundreds[g / 100], feminine);
    if (g / 10 % 10) n += ordinal_stem(line, size, kOrdTens[g / 10 % 10], feminine);
    if (g % 10) n += ordinal_stem(line, size, kOrdUnits[g % 10], feminine);
    return n;
}

// A digit run read with its leading zeros as "zero" each, then the rest as
// a cardinal.
int say_with_zeros(char* line, size_t size, const std::string& digits) {
    // "011" becomes "zero onze". SayCardinal alone would drop the leading zero.
    int n = 0;
    size_t i = 0;
    while (i < digits.size() && digits[i] == '0') {
        n += AppendWords(line, size, "zero");
        ++i;
    }
    // The test keeps a run of zeros right: "00" is already spoken in full, and SayCardinal would
    // add a third "zero" for the empty rest.
    if (i < digits.size()) n += SayCardinal(line, size, digits.c_str() + i, false, false);
    return n;
}

// Decides between singular and plural names; "01" counts as one.
bool is_one(const std::string& digits) {
    return value_of(digits) == 1 && !digits.empty();
}

bool ends_with(const std::string& w, const char* tail) {
    const size_t n = std::strlen(tail);
    return w.size() >= n && w.compare(w.size() - n, n, tail) == 0;
}

} // namespace

int AppendWords(char* line, size_t size, const char* words) {
    // The line must already be terminated, as its present end is found with strlen. A return of 0
    // means that nothing was added, either for lack of words or for lack of room.
    if (!words || !words[0] || size == 0) return 0;
    const size_t have = std::strlen(line), n = std::strlen(words);
    const bool blank = words[n - 1] != ' ';
    // All or nothing: the words, their blank and the terminator must fit together, or the line
    // stays untouched. "dois" needs 6 bytes in an empty line: 4 letters, the blank and the zero
    // byte.
    if (have + n + (blank ? 1 : 0) + 1 > size) return 0;
    std::memcpy(line + have, words, n);
    size_t end = have + n;
    if (blank) line[end++] = ' ';
    line[end] = 0;
    return ucstext::CountWords(words);
}

void PadDigits(char* out, size_t size, const char* text) {
    // Separators are skipped, so "1.234" and "1234" both give "001234". Leading zeros are dropped
    // before padding, which makes a zero or a text without digits come out empty; callers take the
    // empty result as "zero".
    std::string d;
    for (const char* p = text; *p; ++p) {
        if (!is_digit(*p)) continue;
        if (d.empty() && *p == '0') continue;
        // The limit of 16 digits pads to 18, which fits the callers' 24-byte buffers and keeps the
        // group index inside the scale tables.
        if (d.size() < 16) d += *p;
    }
    while (d.size() % 3)
        d.insert(d.begin(), '0');
    std::snprintf(out, size, "%s", d.c_str());
}

// Reads the number group by group from the highest, skipping empty groups: 1234 is "mil duzentos e
// trinta e quatro". The feminine flag reaches the thousands and the last group, and beforeNoun
// asks for the "de" that a round million needs.
int SayCardinal(char* line, size_t size, const char* digits, bool feminine, bool beforeNoun) {
    char padded[24];
    PadDigits(padded, sizeof padded, digits);
    if (!padded[0]) return AppendWords(line, size, "zero");
    const std::vector<int> gs = groups_of(padded);
    const int count = static_cast<int>(gs.size());
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int g = gs[i];
        if (g == 0) continue;
        // The number of groups still to come is the power of a thousand, and so the index into the
        // scale tables.
        const int scale = count - 1 - i;
        if (scale == 0) {
            n += say_group(line, size, g, feminine);
            continue;
        }
        if (scale == 1) {
            // 1000 is "mil", without "um". Larger counts of thousands follow the noun's gender:
            // "duas mil" before a feminine one.
            if (g != 1) n += say_group(line, size, g, feminine);
            n += AppendWords(line, size, "mil");
        } else {
            // "milhao" and the scales above it are masculine nouns, so their count stays masculine
            // whatever the number stands before.
            n += say_group(line, size, g, false);
            n += AppendWords(line, size, g == 1 ? kScaleOne[scale] : kScaleMany[scale]);
        }
        // The joining word depends on what is left: how many non-empty groups follow, and the last
        // of them.
        int following = 0, last = 0;
        for (int j = i + 1; j < count; ++j)
            if (gs[j]) {
                following++;
                last = gs[j];
            }
        // "e" comes in when a single group remains and it is below 100 or a whole hundred: 1005 is
        // "mil e cinco" and 2100 "dois mil e cem", but 1234 has no "e" after "mil".
        if (following == 1 && small_or_whole_hundred(last)) n += AppendWords(line, size, "e");
        // 2,000,000 before a noun is "dois milhoes de", as in "dois milhoes de reais". With a
        // further group, or with thousands alone, the noun follows directly.
        if (following == 0 && scale >= 2 && beforeNoun) n += AppendWords(line, size, "de");
    }
    return n;
}

// Works like SayCardinal but with ordinal words throughout: 2345 becomes "segundo milesimo
// tricentesimo quadragesimo quinto".
int SayOrdinal(char* line, size_t size, const char* digits, bool feminine) {
    char padded[24];
    PadDigits(padded, sizeof padded, digits);
    if (!padded[0]) return AppendWords(line, size, "zero");
    const std::vector<int> gs = groups_of(padded);
    const int count = static_cast<int>(gs.size());
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int g = gs[i];
        if (g == 0) continue;
        const int scale = count - 1 - i;
        if (scale == 0) {
            n += ordinal_group(line, size, g, feminine);
        } else {
            // A single thousand or million drops its count: 1000 is just "milesimo".
            if (g != 1) n += ordinal_group(line, size, g, feminine);
            n += ordinal_stem(line, size, kOrdScales[scale], feminine);
        }
    }
    return n;
}

int GuessFeminine(const char* word) {
    // The word lists and the -cao and -sao endings go first, since they hold the nouns that the
    // ending rules below would misjudge, such as "dia". The result is 1 for feminine and 0 for
    // masculine.
    if (const int known = KnownNounGender(word); known >= 0) return known;
    const std::string w(word);
    const size_t n = w.size();
    // Longer endings are tried before shorter ones, so the more specific rule wins: "cidades" is
    // feminine by "des", although the two-letter rule for "es" further down says masculine. Keep
    // this order when adding an ending.
    if (n >= 4) {
        for (const char* t : {"nses", "\xEAses", "otes"})
            if (ends_with(w, t)) return 0;
        for (const char* t : {"ites", "oses"})
            if (ends_with(w, t)) return 1;
    }
    if (n >= 3) {
        for (const char* t : {"ues", "res", "tas", "nse",
                              "\xF5"
                              "es",
                              "ote"})
            if (ends_with(w, t)) return 0;
        for (const char* t : {"ies", "des", "cie", "ces", "ite", "ose"})
            if (ends_with(w, t)) return 1;
    }
    if (n >= 2) {
        for (const char* t : {"ue", "re", "ta", "is", "es", "\xEAs", "os"})
            if (ends_with(w, t)) return 0;
        for (const char* t : {"ns", "de", "ce", "as"})
            if (ends_with(w, t)) return 1;
    }
    if (n == 0) return 0;
    const char last = w[n - 1];
    // Last resort, the final letter: "casa" and "viagem" come out feminine, and a word that no
    // rule matches is masculine.
    return last == 'a' || last == 'm' || last == 'z' ? 1 : 0;
}

int SayDecimal(char* line, size_t size, const char* number, bool feminine, bool beforeNoun) {
    // The comma is the decimal sign. Points that group thousands may stay in the integer part,
    // because PadDigits skips them: "1.500,5" starts with "mil e quinhentos".
    const char* comma = std::strchr(number, ',');
    std::string integer = comma ? std::string(number, comma) : std::string(number);
    // The noun, if there is one, stands after the fraction, so its gender and its "de" are not
    // given to the integer part.
    int n = SayCardinal(line, size, integer.c_str(), false, false);
    if (!comma) return n;
    std::string fraction;
    for (const char* p = comma + 1; *p; ++p)
        if (is_digit(*p)) fraction += *p;
    n += AppendWords(line, size, "v\xEDrgula");
    // One or two decimals are read as a number, "3,14" as "tres virgula catorze"; three or more
    // are read digit by digit.
    if (fraction.size() > 2)
        n += SayDigitsOneByOne(line, size, fraction.c_str());
    else
        n += SayCardinal(line, size, fraction.c_str(), feminine, beforeNoun);
    return n;
}

int SayClockTime(char* line, size_t size, const char* text) {
    const std::vector<std::string> runs = digit_runs(text);
    if (runs.empty()) return 0;
    // The first run is the hour and the second the minutes; later runs are not spoken. Without
    // digits nothing is written and the result is 0.
    const int h = value_of(runs[0]);
    int n = 0;
    // Set when the hour has a name of its own, which must not be followed by "horas".
    bool named = false;
    if (h == 0) {
        n += AppendWords(line, size, "meia noite");
        named = true;
    } else if (h == 12) {
        n += AppendWords(line, size, "meio dia");
        named = true;
    } else {
        // "hora" is feminine, hence "duas" for 2 even where the word itself is left out.
        n += SayCardinal(line, size, runs[0].c_str(), true, false);
    }
    // Minutes other than zero replace the word "horas": 14:30 is "catorze e meia", 12:15 is "meio
    // dia e quinze", while 1:00 goes on to "uma hora".
    if (runs.size() > 1 && !is_zero(runs[1])) {
        n += AppendWords(line, size, "e");
        if (value_of(runs[1]) == 30)
            n += AppendWords(line, size, "meia");
        else
            n += SayCardinal(line, size, runs[1].c_str(), false, false);
        return n;
    }
    if (!named) n += AppendWords(line, size, h == 1 ? "hora" : "horas");
    return n;
}

int SayDuration(char* line, size_t size, const char* text) {
    const std::vector<std::string> runs = digit_runs(text);
    static const char* const kOne[3] = {"hora", "minuto", "segundo"};
    static const char* const kMany[3] = {"horas", "minutos", "segundos"};
    int n = 0;
    // The position of a run gives its unit, so a duration starts with the hours. Zero parts are
    // left out: "2:01:00" is "duas horas um minuto".
    for (size_t i = 0; i < runs.size() && i < 3; ++i) {
        if (is_zero(runs[i])) continue;
        // Of the three units "hora" alone is feminine.
        n += SayCardinal(line, size, runs[i].c_str(), i == 0, false);
        n += AppendWords(line, size, is_one(runs[i]) ? kOne[i] : kMany[i]);
    }
    // Nothing was spoken because the parts were all zero or absent, and the duration still needs
    // words.
    if (n == 0) n += AppendWords(line, size, "zero segundo");
    return n;
}

namespace {

// The day of a date: "primeiro" for the first, as Brazilians date, else
// the cardinal.
int say_day(char* line, size_t size, const std::string& digits) {
    // "01" is the first as well, since the value is compared and not the text.
    if (value_of(digits) == 1) return AppendWords(line, size, "primeiro");
    return SayCardinal(line, size, digits.c_str(), false, false);
}

} // namespace

int SayNumericDate(char* line, size_t size, const char* text) {
    const std::vector<std::string> runs = digit_runs(text);
    // Both tests come before the first word is written, so a text that is no date returns 0 and
    // leaves the line as it was. The order is day, month and an optional year.
    if (runs.size() < 2) return 0;
    const int month = value_of(runs[1]);
    if (month < 1 || month > 12) return 0;
    int n = say_day(line, size, runs[0]);
    // "quinze de mar\xE7o": the month's name takes "de" as in a written date.
    n += AppendWords(line, size, "de");
    n += AppendWords(line, size, kMonthNames[month - 1]);
    if (runs.size() > 2) {
        std::string year = runs[2];
        // Two-digit years up to 70 belong to this century's hundreds, later ones to the 1900s:
        // "05" becomes 2005, "dois mil e cinco", and "98" becomes 1998. Other lengths are read as
        // written.
        if (year.size() == 2) year = (value_of(year) <= 70 ? "20" : "19") + year;
        n += AppendWords(line, size, "de");
        n += SayCardinal(line, size, year.c_str(), false, false);
    }
    return n;
}

// The form says where the date begins: 0 with the weekday, 1 with the day's number, any other
// value with the month. In form 0 "seg, 3 de maio de 1998" is read through all the steps below;
// the other forms enter further down.
int SayWordDate(char* line, size_t size, const char* text, int form) {
    static const char* const kDayAbbrev[7] = {"seg",
                                              "ter",
                                              "qua",
                                              "qui",
                                              "sex",
                                              "s\xE1"
                                              "b",
                                              "dom"};
    // Same order as kDayAbbrev, Monday first; the index found there is used here.
    static const char* const kDayWords[7] = {"Segunda-feira",
                                             "Ter\xE7"
                                             "a-feira",
                                             "Quarta-feira",
                                             "Quinta-feira",
                                             "Sexta-feira",
                                             "S\xE1"
                                             "bado",
                                             "Domingo"};
    std::vector<std::string> words;
    {
        std::string cur;
        for (const char* p = text;; ++p) {
            const char c = *p;
            // The terminator is treated as a separator first, so that the last word is stored
            // before the loop ends. A hyphen does not separate, which keeps "segunda-feira" in one
            // piece.
            if (c == 0 || c == ' ' || c == ',' || c == '\t' || c == '.') {
                if (!cur.empty()) words.push_back(cur);
                cur.clear();
                if (c == 0) break;
            } else {
                cur += c;
            }
        }
    }
    size_t i = 0;
    // The length at entry, to which a failed date is cut back.
    const size_t before = std::strlen(line);
    int n = 0;
    if (form == 0) {
        if (words.empty()) return 0;
        const std::string w = lowered(words[0].c_str());
        int day = -1;
        for (int d = 0; d < 7; ++d)
            if (w.compare(0, 3, kDayAbbrev[d]) == 0) day = d;
        // The table has the accented form; this accepts the weekday written without its accent.
        if (day < 0 && w.compare(0, 3, "sab") == 0) day = 5;
        // Numbered weekdays count from Sunday, so 2 is Monday: "2a" gives index 0,
        // "Segunda-feira".
        if (day < 0 && w[0] >= '2' && w[0] <= '6') day = w[0] - '2';
        // A plain return will do here, since no word has been added yet.
        if (day < 0) return 0;
        n += AppendWords(line, size, kDayWords[day]);
        i = 1;
        // Moves on to the day's number. If there is none, i reaches the end and the test below
        // fails the date.
        while (i < words.size() && !is_digit(words[i][0]))
            ++i; // "feira"
    }
    if (form == 0 || form == 1) {
        if (i >= words.size()) goto fail;
        n += say_day(line, size, words[i]);
        ++i;
        // "de" is spoken where it is written and not added elsewhere.
        if (i < words.size() && lowered(words[i].c_str()) == "de") {
            n += AppendWords(line, size, "de");
            ++i;
        }
    }
    {
        // This part has its own block because the jumps to fail may not pass the initialisation of
        // a variable that is still in scope at the label.
        if (i >= words.size()) goto fail;
        const std::string m = lowered(words[i].c_str());
        int month = -1;
        for (int k = 0; k < 12; ++k)
            if (m.compare(0, 3, kMonthAbbrev[k]) == 0) month = k;
        if (month < 0) goto fail;
        n += AppendWords(line, size, kMonthNames[month]);
        ++i;
    }
    // The year may be missing; the date then ends with the month.
    if (i < words.size()) {
        if (lowered(words[i].c_str()) == "de") {
            n += AppendWords(line, size, "de");
            ++i;
        }
        if (i < words.size() && is_digit(words[i][0]))
            n += SayCardinal(line, size, words[i].c_str(), false, false);
    }
    return n;
fail:
    // Takes back the weekday or day already added, so that a result of 0 leaves the line unchanged
    // for the caller.
    line[before] = 0;
    return 0;
}

int SayYearPair(char* line, size_t size, const char* text) {
    const std::vector<std::string> runs = digit_runs(text);
    int n = 0;
    // "1998/99" gives both years one after the other with no word between them.
    for (size_t i = 0; i < runs.size() && i < 2; ++i)
        n += SayCardinal(line, size, runs[i].c_str(), false, false);
    return n;
}

int SayMoney(char* line, size_t size, const char* text) {
    // These values index the four name tables, so the order must match theirs. The yen's names are
    // empty, and AppendWords adds nothing for them.
    enum { kReal, kDollar, kEuro, kCent, kPound, kYen };
    static const char* const kOne[6] = {"real", "d\xF3lar", "euro", "cent", "libra", ""};
    static const char* const kMany[6] = {"reais", "d\xF3lares", "euros", "cents", "libras", ""};
    static const char* const kCentOne[6] = {"centavo", "cent", "cent", "cent", "penny", ""};
    static const char* const kCentMany[6] = {"centavos", "cents", "cents", "cents", "pence", ""};
    // Lowering first lets one letter test cover both cases. The choice then goes by priority: the
    // special signs, then "u" with "s" before "r", so "US$" is dollars and "R$" reais; a text
    // without "$" is also taken as dollars.
    const std::string t = lowered(text);
    int cur;
    if (t.find('\x80') != std::string::npos)
        cur = kEuro;
    else if (t.find('\xA3') != std::string::npos)
        cur = kPound;
    else if (t.find('\xA5') != std::string::npos)
        cur = kYen;
    else if (t.find('\xA2') != std::string::npos || t.find('\xE7') != std::string::npos)
        cur = kCent;
    else if (t.find('$') == std::string::npos ||
             (t.find('u') != std::string::npos && t.find('s') != std::string::npos))
        cur = kDollar;
    else if (t.find('r') != std::string::npos)
        cur = kReal;
    else
        cur = kDollar;
    // The amount: "." groups, "," decimals.
    std::string integer, cents;
    bool seenComma = false, started = false;
    // Skips whatever comes before the first digit and stops at the first foreign character after
    // it: "R$ 1.234,50" gives "1234" and "50".
    for (char c : t) {
        if (is_digit(c)) {
            started = true;
            (seenComma ? cents : integer) += c;
        } else if (c == ',' && started && !seenComma) {
            // The first comma switches from the integer to the decimals; a second one ends the
            // amount.
            seenComma = true;
        } else if (c == '.' && started && !seenComma) {
            continue;
        } else if (started) {
            if (c != '.') break;
        }
    }
    // "5,5" means fifty cents, not five.
    if (cents.size() == 1) cents += '0';
    const bool integerZero = integer.empty() || is_zero(integer);
    const bool centsZero = cents.empty() || is_zero(cents);
    int n = 0;
    if (integerZero && centsZero) {
        if (cur == kYen) return 0;
        n += AppendWords(line, size, "zero");
        n += AppendWords(line, size, kOne[cur]);
        return n;
    }
    if (!integerZero) {
        // Three or more decimals are no count of cents, so the amount is read as a decimal number
        // with the plural name behind it.
        if (cents.size() >= 3 && !centsZero) {
            n += SayCardinal(line, size, integer.c_str(), false, false);
            n += AppendWords(line, size, "v\xEDrgula");
            n += SayDigitsOneByOne(line, size, cents.c_str());
            n += AppendWords(line, size, kMany[cur]);
            return n;
        }
        // "libra" is the one feminine currency here, hence "duas libras". The name follows at
        // once, so a round million gets its "de".
        n += SayCardinal(line, size, integer.c_str(), cur == kPound, true);
        n += AppendWords(line, size, is_one(integer) ? kOne[cur] : kMany[cur]);
    }
    if (!centsZero) {
        // "e" joins two spoken parts: 2,01 in reais is "dois reais e um centavo", and 0,01 just
        // "um centavo".
        if (!integerZero) n += AppendWords(line, size, "e");
        n += SayCardinal(line, size, cents.c_str(), false, false);
        n += AppendWords(line, size, is_one(cents) ? kCentOne[cur] : kCentMany[cur]);
    }
    return n;
}

int SayScientific(char* line, size_t size, const char* text) {
    const char* e = text;
    while (*e && *e != 'e' && *e != 'E')
        ++e;
    // What stands before the exponent letter is the mantissa, or the whole text if there is no
    // such letter. "1,5e-3" splits into "1,5" and "-3".
    std::string mantissa(text, e);
    int n = 0;
    if (!mantissa.empty() && mantissa[0] == '-') {
        n += AppendWords(line, size, "menos");
        mantissa.erase(0, 1);
    }
    if (mantissa.find(',') != std::string::npos)
        n += SayDecimal(line, size, mantissa.c_str(), false, false);
    else
        n += SayCardinal(line, size, mantissa.c_str(), false, false);
    n += AppendWords(line, size,
                     "v\xEA"
                     "ces dez elevado a");
    // The test keeps e from stepping past the terminator when there is no exponent letter; the
    // power is then read as "zero".
    if (*e) ++e;
    if (*e == '+') ++e;
    if (*e == '-') {
        n += AppendWords(line, size, "menos");
        ++e;
    }
    n += SayCardinal(line, size, e, false, false);
    return n;
}

int SayPhoneNumber(char* line, size_t size, const char* text) {
    const std::vector<std::string> runs = digit_runs(text);
    const size_t count = runs.size();
    int n = 0;
    // With three or more runs the leading ones are codes; the last two are the number itself and
    // are left to the loop at the end.
    if (count > 2) {
        const std::string& first = runs[0];
        // Five digits in one run hold three codes: "02111" is split into "0", "21" and "11".
        if (first.size() == 5) {
            n += AppendWords(line, size,
                             "C\xF3"
                             "digo do pa\xEDs");
            n += SayDigitsOneByOne(line, size, first.substr(0, 1).c_str());
            n += AppendWords(line, size,
                             "C\xF3"
                             "digo da operadora");
            n += say_with_zeros(line, size, first.substr(1, 2));
            n += say_with_zeros(line, size, first.substr(3, 2));
        } else if (count > 3) {
            // Four or more runs start with the country code, followed by the area code.
            n += AppendWords(line, size,
                             "C\xF3"
                             "digo do pa\xEDs");
            n += SayDigitsOneByOne(line, size, first.c_str());
            n += say_with_zeros(line, size, runs[1]);
        } else {
            n += say_with_zeros(line, size, first); // the area code: (11) onze
        }
    }
    // The test also keeps the unsigned subtraction from wrapping round when there are fewer than
    // two runs; a single run is then spoken alone.
    for (size_t i = count >= 2 ? count - 2 : 0; i < count; ++i)
        n += SayDigitsOneByOne(line, size, runs[i].c_str());
    return n;
}

int SayWebAddress(char* line, size_t size, const char* text) {
    int n = 0;
    const uchar* p = reinterpret_cast<const uchar*>(text);
    while (*p) {
        const uchar* s = p;
        if (*p == '%') {
            std::string group(reinterpret_cast<const char*>(p), 1);
            // Takes the two characters after the percent sign but stops at the end of the text, so
            // a cut-off "%2" is spelled as it stands.
            for (int k = 0; k < 2 && p[k + 1]; ++k)
                group += static_cast<char>(p[k + 1]);
            p += group.size();
            n += SpellText(line, size, group.c_str());
        } else if (ucstext::LetterIndex(*p) >= 0) {
            while (*p && ucstext::LetterIndex(*p) >= 0)
                ++p;
            const std::string run(reinterpret_cast<const char*>(s),
                                  reinterpret_cast<const char*>(p));
            // Runs of three letters or more that are not all consonants are read as words; shorter
            // ones such as "br" are spelled letter by letter.
            if (run.size() >= 3 && !ucstext::IsAllConsonants(run.c_str()))
                n += FoldWordLetters(line, size, run.c_str());
            else
                n += SpellLettersOf(line, size, run.c_str());
        } else if (is_digit(static_cast<char>(*p))) {
            while (is_digit(static_cast<char>(*p)))
                ++p;
            const std::string run(reinterpret_cast<const char*>(s),
                                  reinterpret_cast<const char*>(p));
            n += SayCardinal(line, size, run.c_str(), false, false);
        } else {
            // The character that led here meets this condition, so p moves on at least once and
            // the outer loop cannot stall. Characters without a name are passed over in silence.
            while (*p && *p != '%' && ucstext::LetterIndex(*p) < 0 &&
                   !is_digit(static_cast<char>(*p))) {
                const int i = ucstext::SymbolIndex(*p);
                if (i >= 0) n += AppendWords(line, size, kSymbolNames[i]);
                ++p;
            }
        }
    }
    return n;
}

// Rewrites foreign letters as ones used in Portuguese and adds the result in one piece. It returns
// its own count of words, or 0 if nothing was added.
int FoldWordLetters(char* line, size_t size, const char* word) {
    std::string out;
    int words = 1;
    bool first = true;
    for (const uchar* p = reinterpret_cast<const uchar*>(word); *p; ++p, first = false) {
        uchar c = *p;
        switch (c) {
        case '\'':
        case '-':
        case '`':
        case 0x91:
        case 0x92:
        case 0xB4:
            out += ' ';
            // An apostrophe or hyphen splits the word: "guarda-chuva" goes out as "guarda chuva"
            // and counts as two.
            ++words;
            // Continues the loop over the letters, not the switch, and so bypasses the shared code
            // for unchanged letters below.
            continue;
        case 0x8A:
        case 0x9A:
            out += 's';
            continue;
        case 0x8C:
        case 0x9C:
            out += "oe";
            continue;
        case 0x8E:
        case 0x9E:
            out += 'z';
            continue;
        case 0x9F:
        case 0xDD:
        case 0xFD:
        case 0xFF:
            out += 'y';
            continue;
        case 0xC4:
        case 0xC5:
        case 0xE4:
        case 0xE5:
            out += '\xE1';
            continue;
        case 0xC6:
        case 0xE6:
            out += "ae";
            continue;
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCD:
        case 0xD3:
        case 0xD4:
        case 0xD5:
        case 0xDA:
        case 0xDC:
            // Capitals that Portuguese keeps, or that need no other letter, just lose their case.
            // Their lower-case forms reach the default branch and stay as they are.
            out += static_cast<char>(c + 32);
            continue;
        case 0xC8:
        case 0xCB:
        case 0xE8:
        case 0xEB:
            out += '\xE9';
            continue;
        case 0xCC:
        case 0xCE:
        case 0xCF:
        case 0xEC:
        case 0xEE:
        case 0xEF:
            out += '\xED';
            continue;
        case 0xD0:
        case 0xF0:
            out += 'd';
            continue;
        case 0xD1:
        case 0xF1:
            out += "ni";
            continue;
        case 0xD2:
        case 0xD6:
        case 0xF2:
        case 0xF6:
            out += '\xF3';
            continue;
        case 0xD8:
        case 0xF8:
            out += 'o';
            continue;
        case 0xD9:
        case 0xDB:
        case 0xF9:
        case 0xFB:
            out += '\xFA';
            continue;
        case 0xDE:
        case 0xFE:
            out += 'p';
            continue;
        case 0xDF:
            out += 'b';
            continue;
        default:
            break;
        }
        // A plain capital survives at the very start alone: "Jean-Paul" becomes "Jean paul", as
        // the letter after the hyphen is not the first.
        if (!first && c >= 'A' && c <= 'Z') c = static_cast<uchar>(c + 32);
        out += static_cast<char>(c);
    }
    if (AppendWords(line, size, out.c_str()) == 0) return 0;
    return words;
}

int SpellText(char* line, size_t size, const char* text) {
    int n = 0;
    // Digits are tried first, then symbols, then letters; a character with none of these names is
    // left out and does not stop the spelling.
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p) {
        if (*p >= '0' && *p <= '9')
            n += AppendWords(line, size, kDigitNames[*p - '0']);
        else if (int s = ucstext::SymbolIndex(*p); s >= 0)
            n += AppendWords(line, size, kSymbolNames[s]);
        else if (int l = ucstext::LetterIndex(*p); l >= 0)
            n += AppendWords(line, size, kLetterNames[l]);
    }
    return n;
}

int SpellLettersOf(char* line, size_t size, const char* text) {
    int n = 0;
    // Digits and symbols are passed over: "B-52" gives the name of the B alone.
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p)
        if (int l = ucstext::LetterIndex(*p); l >= 0) n += AppendWords(line, size, kLetterNames[l]);
    return n;
}

int SayDigitsOneByOne(char* line, size_t size, const char* text) {
    int n = 0;
    // Separators are ignored and zeros are kept, which is why telephone numbers and long decimals
    // are read this way.
    for (const char* p = text; *p; ++p)
        if (is_digit(*p)) n += AppendWords(line, size, kDigitNames[*p - '0']);
    return n;
}

} // namespace brz
