// The English readings of the expressions the main scanner recognises:
// clock times (British and American), durations, telephone numbers, money,
// road numbers, numeric and word dates, year ranges, web and mail
// addresses, street names after Dr, St or Ft, foreign letters; and the
// English name tables in the kernel's character orders. Called from the
// scanners' rule actions; no state.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "english/EngNumbers.h"
#include "ucstext/TextNormalize.h"

namespace eng {
namespace {

using uchar = unsigned char;

// The index is the month number less one. Each name carries its closing blank, so readings grow by
// plain appending; a name added without one would run into the next word.
const char* const kMonths[12] = {"January ", "February ", "March ",     "April ",
                                 "May ",     "June ",     "July ",      "August ",
                                 "September ", "October ", "November ", "December "};
// The order must match kMonths, since the index of the key that matches picks the name there. The
// keys are lower case, so the word searched has to be lowered first, as word_date_words and
// day_first_date_words both do.
const char* const kMonthKeys[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kWeekdays[7] = {"Monday ", "Tuesday ", "Wednesday ", "Thursday ",
                                  "Friday ", "Saturday ", "Sunday "};
const char* const kWeekdayKeys[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int to_int(const std::string& s) {
    return s.empty() ? 0 : std::atoi(s.c_str());
}

// The parts of h:mm[:ss].
int split_time(const char* time, std::string parts[3]) {
    // The figures are appended, so the caller's three strings must arrive empty. Anything but a
    // figure or a colon is skipped: "10:30pm" gives 10 and 30. The loop ends at the third colon,
    // which keeps n inside the array. The result counts colons, not filled parts: "10:30:" returns
    // 3 with an empty third string, so callers test that string too.
    int n = 0;
    for (const char* p = time; *p && n < 3; ++p) {
        if (*p == ':') {
            ++n;
            continue;
        }
        if (is_digit(*p)) parts[n] += *p;
    }
    return n + 1;
}

void number(std::string& s, const std::string& figures, int flags = kNumHundreds) {
    number_words(s, figures.c_str(), static_cast<int>(figures.size()), flags);
}

// Symbol names by character; the table in the kernel's order is built from it.
struct CharName {
    uchar c;
    const char* name;
};
// The entries are found by character code, so their order is free. The codes above 0x7F are those
// of the Windows ANSI set, where 0x80 is the euro sign. A kernel symbol with no entry here is read
// as "unknown symbol".
const CharName kSymbolByChar[] = {
    {'!', "exclamation mark "}, {'"', "quotation marks "}, {'#', "sharp "}, {'$', "dollar "},
    {'%', "per cent "}, {'&', "and "}, {'\'', "apostrophe "}, {'(', "open parenthesis "},
    {')', "close parenthesis "}, {'*', "asterisk "}, {'+', "plus "}, {',', "comma "},
    {'-', "dash "}, {'.', "dot "}, {'/', "slash "}, {':', "colon "}, {';', "semi-colon "},
    {'<', "less "}, {'=', "iqual "}, {'>', "greater "}, {'?', "question mark "}, {'@', "at "},
    {'[', "open square brackets "}, {'\\', "back-slash "}, {']', "close square brackets "},
    {'^', "circumflex accent "}, {'_', "underscore "}, {'`', "apostrophe "},
    {'{', "open braces "}, {'|', "vertical bar "}, {'}', "close braces "}, {'~', "tilde "},
    {0x7F, "unknown symbol "}, {0x80, "euro "}, {0x81, "unknown symbol "},
    {0x82, "apostrophe "}, {0x83, "florin "}, {0x84, "quote "},
    {0x85, "points of suspension "}, {0x86, "cross "}, {0x87, "double cross "},
    {0x88, "circumflex accent "}, {0x89, "per mil "}, {0x8A, "che "}, {0x8B, "open sripes "},
    {0x8D, "unknown symbol "}, {0x8E, "Z chech "}, {0x8F, "unknown symbol "},
    {0x90, "unknown symbol "}, {0x91, "open quotes "}, {0x92, "close quotes "},
    {0x93, "open quotation marks "}, {0x94, "close quotation marks "}, {0x95, "medium dot "},
    {0x96, "dash "}, {0x97, "large dash "}, {0x98, "tilde "}, {0x99, "T M "}, {0x9A, "che "},
    {0x9B, "close stripes "}, {0x9D, "unknown symbol "}, {0x9E, "Z chech "},
    {0xA0, "non breaking-space "}, {0xA1, "inverted exclamation mark "}, {0xA2, "cent "},
    {0xA3, "pound "}, {0xA4, "money "}, {0xA5, "yen "}, {0xA6, "vertical bar "},
    {0xA7, "section mark "}, {0xA8, "diaeresis "}, {0xA9, "copyright "},
    {0xAA, "feminine ordinal indicator "}, {0xAB, "open quotation marks "}, {0xAC, "not "},
    {0xAD, "little dash "}, {0xAE, "registered mark "}, {0xAF, "superscript macron "},
    {0xB0, "degree "}, {0xB1, "plus or minus "}, {0xB2, "squared "}, {0xB3, "cubed "},
    {0xB4, "acute accent "}, {0xB5, "micro "}, {0xB6, "pilcrow sign "}, {0xB7, "big point "},
    {0xB8, "cedilla "}, {0xB9, "superscript one "}, {0xBA, "masculine ordinal indicator "},
    {0xBB, "close quotation marks "}, {0xBC, "one quarter "}, {0xBD, "one half "},
    {0xBE, "three quarters "}, {0xBF, "inverted question mark "}, {0xD0, "eth "},
    {0xD7, "multiplication sign "}, {0xD8, "O with stroke "}, {0xDE, "Thorn "},
    {0xDF, "ess-zed "}, {0xF0, "eth "}, {0xF7, "division sign "}, {0xF8, "O with stroke "},
    {0xFE, "Thorn "}};

// Readings for characters used as operators, kept apart from kSymbolByChar because the same
// character reads differently there: '-' is "minus" here and "dash" there.
const CharName kMathByChar[] = {{'*', "times "},        {'+', "plus "},
                                {'-', "minus "},        {'/', "divided by "},
                                {'<', "less than "},    {'=', "iqual to "},
                                {'>', "greater than "}, {'^', "superscript "},
                                {0x96, "minus "},       {0xB1, "plus or minus "},
                                {0xB2, "squared "},     {0xB3, "cubed "},
                                {0xD7, "times "},       {0xF7, "divided by "}};

// The constructor walks the kernel's symbols and searches kSymbolByChar for each, so names[i]
// speaks for kSymbols[i] whatever order the kernel uses. The cast to uchar matters: where char is
// signed, codes above 0x7F would be negative and match no entry.
struct SymbolTable {
    const char* names[ucstext::kSymbolCount];
    SymbolTable() {
        for (int i = 0; i < ucstext::kSymbolCount; ++i) {
            names[i] = "unknown symbol ";
            for (const CharName& n : kSymbolByChar)
                if (n.c == static_cast<uchar>(ucstext::kSymbols[i])) names[i] = n.name;
        }
    }
};

// strchr also finds the terminating zero, hence the test on c. Accented vowels do not count, while
// y does; web_words relies on this to tell words from letter runs.
bool is_vowel(uchar c) {
    return std::strchr("aeiouyAEIOUY", c) != nullptr && c != 0;
}

// Takes the accented letters of the ANSI set besides those isalpha accepts. 0xD7 and 0xF7, the
// multiplication and division signs, lie inside the letter range and are left out; the codes below
// 0xC0 are added one by one.
bool is_letter(uchar c) {
    return std::isalpha(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C ||
           c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

} // namespace

// LetterIndex gives the position in this table, and spell_letters and spell_mixed use it without a
// check against the size. An entry added, dropped or moved shifts the name of every letter after
// it.
const char* const kEngLetterNames[61] = {
    "A ", "A with grave ", "A with acute ", "A with circumflex ", "A with tilde ",
    "A with diaeresis ", "A with ring above ", "ligature A E ", "B ", "C ", "C with cedilla ",
    "D ", "E ", "E with grave ", "E with acute ", "E with circumflex ", "E with diaeresis ", "F ",
    "G ", "H ", "I ", "I with grave ", "I with acute ", "I with circumflex ", "I with diaeresis ",
    "J ", "K ", "L ", "M ", "N ", "N with tilde ", "O ", "O with grave ", "O with acute ",
    "O with circumflex ", "O with tilde ", "O with diaeresis ", "ligature O E ", "P ", "Q ", "R ",
    "S ", "T ", "U ", "U with grave ", "U with acute ", "U with circumflex ", "U with diaeresis ",
    "V ", "W ", "X ", "Y ", "Y with acute ", "Y with diaeresis ", "Z ", "che ", "Z chech ",
    "eth ", "O with stroke ", "Thorn ", "ess-zed "};
// The entries are found by position, so their order is fixed. The letters of an abbreviation are
// joined by hyphens, which keeps "F-T-P" free of blanks, while the signs after it are separate
// words.
const char* const kEngPrefixNames[19] = {"F-T-P colon slash slash F-T-P dot ",
                                         "F-T-P colon slash slash ",
                                         "F-T-P dot ",
                                         "H-T-T-P colon slash slash W-W-W dot ",
                                         "H-T-T-P colon slash slash ",
                                         "W-W-W dot ",
                                         "gopher colon slash slash ",
                                         "news colon slash slash ",
                                         "news dot ",
                                         "N-N-T-P colon slash slash ",
                                         "telnet colon slash slash ",
                                         "wais colon slash slash ",
                                         "file colon slash slash ",
                                         "prospero colon slash slash ",
                                         "mail to colon ",
                                         "mail dot ",
                                         "pop dot ",
                                         "slach slach ",
                                         "antislach antislach "};

const char* symbol_name(uchar c) {
    const int i = ucstext::SymbolIndex(c);
    // Made at the first symbol read, not at the start of every engine.
    static const SymbolTable kSymbolTable;
    // A character that is not among the kernel's symbols has a negative index and yields an empty
    // string, never null, so callers can append the result unchecked.
    return i >= 0 ? kSymbolTable.names[i] : "";
}

const char* math_name(uchar c) {
    for (const CharName& n : kMathByChar)
        if (n.c == c) return n.name;
    // The empty string means that the character has no reading as an operator; like symbol_name,
    // this never returns null.
    return "";
}

// Characters that are not letters are dropped without a word. As in most readings here, the text
// is built in a local string first, so that the returned count covers only what this call adds and
// not what out already held.
int spell_letters(std::string& out, const char* text) {
    std::string s;
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p) {
        const int i = ucstext::LetterIndex(*p);
        if (i >= 0) s += kEngLetterNames[i];
    }
    out += s;
    return count_tokens(s);
}

// Unlike spell_letters this also reads figures and symbols, each character by itself. The figure
// test comes first, then the letter test, and what is left goes to symbol_name, which may add
// nothing.
int spell_mixed(std::string& out, const char* text) {
    std::string s;
    for (const uchar* p = reinterpret_cast<const uchar*>(text); *p; ++p) {
        if (is_digit(static_cast<char>(*p))) {
            s += kEngDigitNames[*p - '0'];
        } else if (const int i = ucstext::LetterIndex(*p); i >= 0) {
            s += kEngLetterNames[i];
        } else {
            s += symbol_name(*p);
        }
    }
    out += s;
    return count_tokens(s);
}

// There are two styles. The American one says hour, then minutes; the British one uses quarter and
// half: 10:15 is "quarter past" ten and 10:45 "quarter to" eleven. The reading is wrapped in one
// pair of brackets, and the seconds get a pair of their own inside it.
int clock_words(std::string& out, const char* time, int variant) {
    std::string p[3];
    const int parts = split_time(time, p);
    const bool seconds = parts >= 3 && !p[2].empty();
    std::string s = "( ";
    // A time with seconds takes this form in both variants, because the quarter and half phrases
    // have no place for seconds.
    if (variant == kAmerican || seconds) {
        number(s, p[0]);
        // No "-" between the parts: the prosody pauses at a dash, and a
        // time is said in one breath (ten thirty, ten o'five).
        if (p[1] == "00" && !seconds) {
            s += "o'clock ";
        } else {
            // Minutes below ten keep their zero as a joined "o'": for "05" the second character
            // picks the digit name. The size test guards that second character, so a single "0"
            // goes to number instead.
            if (!p[1].empty() && p[1][0] == '0' && p[1].size() == 2)
                (s += "o'") += kEngDigitNames[p[1][1] - '0'];
            else
                number(s, p[1]);
        }
        if (seconds) {
            s += "( and ";
            number(s, p[2]);
            s += to_int(p[2]) < 2 ? "second" : "seconds";
            s += " ) ";
        }
    } else {
        const int h = to_int(p[0]);
        std::string hour = p[0];
        // The last figure always stays, so "09" becomes "9" and "00" becomes "0" rather than an
        // empty string.
        while (hour.size() > 1 && hour[0] == '0')
            hour.erase(0, 1);
        const std::string& m = p[1];
        auto say_hour = [&](int value) {
            if (value == 0) {
                s += "midnight ";
            } else {
                number(s, std::to_string(value));
            }
        };
        if (m == "00") {
            if (h == 0) {
                s += "midnight ";
            } else {
                say_hour(h);
                s += "o'clock ";
            }
        } else if (m == "15") {
            s += "quarter past ";
            say_hour(h);
        } else if (m == "30") {
            s += "half past ";
            say_hour(h);
        } else if (m == "45") {
            s += "quarter to ";
            // The phrase names the coming hour: 10:45 says eleven, and 0:45 says one. 12 and 24
            // wrap to 1, so 12:45 is "quarter to" one.
            say_hour(h == 12 || h == 24 ? 1 : h + 1);
        } else {
            number(s, hour);
            // 9:05 is nine o'five, as the American reading says it.
            if (m.size() == 2 && m[0] == '0')
                (s += "o'") += kEngDigitNames[m[1] - '0'];
            else
                number(s, m);
        }
    }
    s += ") ";
    out += s;
    return count_tokens(s);
}

// Reads h:mm[:ss] as amounts rather than as a time of day. Parts that are zero are left out,
// except where seconds follow: 2:30 gives hours and minutes, 0:30 minutes only.
int duration_words(std::string& out, const char* time) {
    std::string p[3];
    const int parts = split_time(time, p);
    const bool seconds = parts >= 3 && !p[2].empty();
    std::string s = "( ";
    bool any = false;
    // Puts each amount with its unit in its own brackets and a dash before it if an amount came
    // earlier. The flag any carries that from call to call. The unit is plural only above one, so
    // zero takes the singular.
    auto part = [&](const std::string& v, const char* one, const char* many) {
        if (any) s += "- ";
        s += "( ";
        number(s, v);
        s += "- ";
        s += to_int(v) > 1 ? many : one;
        s += ") ";
        any = true;
    };
    if (to_int(p[0]) != 0) part(p[0], "hour ", "hours ");
    // Zero minutes are still said when seconds follow, so that 1:00:05 does not jump from hours to
    // seconds.
    if (to_int(p[1]) != 0 || seconds) part(p[1], "minute ", "minutes ");
    if (seconds) {
        if (any) s += "- ";
        s += "and ";
        // The dash already stands before "and"; clearing the flag stops part from putting a second
        // one after it.
        any = false;
        part(p[2], "second ", "seconds ");
    }
    s += ") ";
    out += s;
    return count_tokens(s);
}

// Every run of figures becomes one token whose words are joined by hyphens, and whatever stands
// between the runs only separates them. A plus sign marks the next run alone as the area code,
// since the flag is cleared once that run is written.
int phone_words(std::string& out, const char* number_text) {
    std::string s = "( ";
    bool international = false;
    const char* p = number_text;
    while (*p) {
        if (*p == '+') international = true;
        if (!is_digit(*p)) {
            ++p;
            continue;
        }
        std::string g;
        while (is_digit(*p))
            g += *p++;
        // Trailing zeros go with the figure before them as one number,
        // unless the group is zeros only or one figure and one zero.
        size_t z = g.size();
        // z ends up just after the last figure that is not zero, and is 0 when the group is all
        // zeros.
        while (z > 0 && g[z - 1] == '0')
            --z;
        size_t solo = g.size();
        // solo is the number of leading figures read one by one; the rest is read as a number. For
        // "1200" z is 2 and solo 1: one, then 200. For "800" solo is 0 and the whole group is a
        // number. "20" and "000" keep solo at the full length and are read figure by figure.
        if (z > 0 && z < g.size() && !(g.size() == 2 && z == 1)) solo = z - 1;
        std::string words;
        for (size_t i = 0; i < solo; ++i)
            words += kEngDigitNames[g[i] - '0'];
        if (solo < g.size()) {
            const std::string tail = g.substr(solo);
            number_words(words, tail.c_str(), static_cast<int>(tail.size()), 0);
        }
        std::string token = international ? "area-code" : "";
        // Joins the words with hyphens and drops the brackets number_words may have put in, which
        // would otherwise end up inside the token.
        for (size_t i = 0; i < words.size();) {
            size_t j = words.find(' ', i);
            if (j == std::string::npos) j = words.size();
            const std::string w = words.substr(i, j - i);
            if (!w.empty() && w != "(" && w != ")") {
                if (!token.empty()) token += '-';
                token += w;
            }
            i = j + 1;
        }
        s += token + " ";
        international = false;
    }
    s += ") ";
    out += s;
    return count_tokens(s);
}

int money_words(std::string& out, const char* amount) {
    char low[256];
    // The lowering works in place, so it needs a copy. Text beyond 255 characters is cut off.
    std::snprintf(low, sizeof low, "%s", amount);
    ucstext::LowerCaseAnsi(low);
    const char *one = "dollar ", *many = "dollars ", *sub1 = "cent ", *subN = "cents ";
    bool centSign = false, yen = false;
    // Dollars and cents are the default when no sign is found. The pointer is to uchar because the
    // codes compared lie above 0x7F and would never match a signed char.
    for (const uchar* q = reinterpret_cast<const uchar*>(low); *q; ++q) {
        if (*q == 0x80) {
            one = "euro ";
            many = "euros ";
        } else if (*q == 0xA3) {
            one = "pound ";
            many = "pounds ";
            sub1 = "penny ";
            subN = "pence ";
        } else if (*q == 0xA5) {
            yen = true;
        } else if (*q == 0xA2 || *q == 0xC7 || *q == 0xE7) {
            centSign = true;
            one = "cent ";
            many = "cents ";
        }
    }
    // Done after the loop so that it overrides names set by any other sign. With yen the amount is
    // read without a currency name.
    if (yen) one = many = "";
    const char* multiplier = nullptr;
    // The plurals come before their singulars because strstr would find "million" inside
    // "millions" as well and the final s would be lost.
    for (const char* m : {"millions", "million", "billions", "billion"})
        if (std::strstr(low, m)) {
            multiplier = m;
            break;
        }
    std::string whole, frac;
    bool point = false;
    // Only figures and the point count, so the commas in "1,250.50" vanish: whole is "1250" and
    // frac "50".
    for (const char* q = low; *q; ++q) {
        if (*q == '.')
            point = true;
        else if (is_digit(*q))
            (point ? frac : whole) += *q;
    }
    while (!whole.empty() && whole[0] == '0')
        whole.erase(0, 1);
    // Stripping zeros makes "2.00" a plain whole amount, with no cents said. It also turns "1.50"
    // into a frac of "5", which is why a single figure is padded again further down.
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string s;
    // Nothing but zeros was left, as in "$0.00", which reads "zero dollar". This has to come
    // before the code below, which would add nothing for such an amount.
    if (whole.empty() && frac.empty() && !multiplier) {
        s += "zero ";
        s += one;
        out += s;
        return count_tokens(s);
    }
    const bool hasWhole = !whole.empty();
    if (hasWhole || multiplier) {
        // An amount such as "$.5 million" has no whole part, so a zero is said before the point.
        real_words(s, hasWhole ? whole.c_str() : "0");
        if (multiplier) {
            if (!frac.empty()) {
                s += "point ";
                // One or two figures without a leading zero are read as a number, so 2.25 million
                // ends its fraction in 25. For 2.05 the fraction goes figure by figure, since as a
                // number it would lose its zero and sound like 2.5.
                if (frac.size() <= 2 && frac[0] != '0')
                    number(s, frac, 0);
                else
                    for (char c : frac)
                        s += kEngDigitNames[c - '0'];
            }
            s += multiplier;
            s += ' ';
            s += many;
            out += s;
            return count_tokens(s);
        }
        s += whole == "1" ? one : many;
    }
    if (!frac.empty() && frac.size() <= 2) {
        if (hasWhole) s += "and ";
        // One figure stands for tens: "$1.5" has a frac of "5", which becomes "50" and is read as
        // fifty cents.
        if (frac.size() == 1) frac += '0';
        std::string f = frac;
        // Turns "05" into "5", which also lets the test against "1" below choose "cent" or "penny"
        // for "01".
        while (f.size() > 1 && f[0] == '0')
            f.erase(0, 1);
        number(s, f, 0);
        // With a cent sign the unit is already cents and there is nothing smaller to name; yen has
        // no unit name here at all.
        if (!centSign && !yen) s += f == "1" ? sub1 : subN;
    } else if (!frac.empty()) {
        if (hasWhole) s += "point ";
        for (char c : frac) {
            const char d[2] = {c, 0};
            number(s, d, 0);
        }
        if (!hasWhole && !centSign && !yen) s += subN;
    }
    out += s;
    return count_tokens(s);
}

namespace {

// Road figures: pairs, or x o y for three figures with a zero in the middle.
void road_figures(std::string& s, const std::string& f) {
    const size_t n = f.size();
    if (n == 0) return;
    // Worked cases: "66" is one number; "405" is four o five; "200" is one number; "110" is one,
    // then ten. Longer numbers give off two figures and recur on the rest, so "12345" is 12, then
    // three, then 45. The recursion ends because the rest is always shorter.
    if (n <= 2) {
        number(s, f, 0);
    } else if (n == 3) {
        if (f[1] == '0' && f[0] != '0' && f[2] != '0') {
            s += kEngDigitNames[f[0] - '0'];
            s += "o ";
            s += kEngDigitNames[f[2] - '0'];
        } else if (f[1] == '0' && f[2] == '0') {
            number(s, f, 0);
        } else {
            s += kEngDigitNames[f[0] - '0'];
            number(s, f.substr(1), 0);
        }
    } else {
        number(s, f.substr(0, 2), 0);
        road_figures(s, f.substr(2));
    }
}

} // namespace

// The kind is case-sensitive: 'R' is a route and 'r' a road. Road types are said before the
// figures, compass points after them, and any other kind gives the figures alone. Only the first
// run of figures in the text is read.
int road_words(std::string& out, const char* text, char kind) {
    std::string s;
    switch (kind) {
    case 'R': s += "route "; break;
    case 'f': s += "freeway "; break;
    case 'h': s += "highway "; break;
    case 'i': s += "interstate "; break;
    case 'r': s += "road "; break;
    default: break;
    }
    const char* p = text;
    while (*p && !is_digit(*p))
        ++p;
    std::string f;
    while (is_digit(*p))
        f += *p++;
    road_figures(s, f);
    switch (kind) {
    case 'e': s += "east "; break;
    case 'n': s += "north "; break;
    case 's': s += "south "; break;
    case 'w': s += "west "; break;
    default: break;
    }
    out += s;
    return count_tokens(s);
}

namespace {

// A format that is null, empty or not in the list gives way to the fallback. No copy is made: the
// result points to one of the two arguments.
const char* checked_format(const char* format, const char* fallback) {
    static const char* const kFormats[] = {"yr", "mdy", "dmy", "ymd", "ym", "my", "dm", "md", ""};
    if (format && format[0] && ucstext::IsInList(format, kFormats)) return format;
    return fallback;
}

void say_year(std::string& s, const char* year) {
    number(s, year, kNumPairs | kNumHundreds);
}

// The format decides how the figures are split, while american decides the spoken order and the
// format used when none is valid. So 3/4 read as mdy is March, then fourth; read as dmy in British
// order it is third "of" April. Day and year are left out when their texts are empty.
int date_words(std::string& out, const char* text, const char* format, bool american) {
    ucstext::DateRecord d;
    if (!ucstext::ParseDate(d, text, checked_format(format, american ? "mdy" : "dmy"))) return 0;
    // The month indexes kMonths, so a value outside 1 to 12 must not get past here. As with a
    // failed parse, 0 is returned and out stays untouched.
    if (d.month < 1 || d.month > 12) return 0;
    std::string s = "( ";
    const bool day = d.day_text[0] != 0;
    if (american) {
        s += kMonths[d.month - 1];
        if (day) number(s, d.day_text, kNumOrdinal | kNumHundreds);
    } else {
        if (day) {
            number(s, d.day_text, kNumOrdinal | kNumHundreds);
            s += "of ";
        }
        s += kMonths[d.month - 1];
    }
    if (d.year_text[0]) say_year(s, d.year_text);
    s += ") ";
    out += s;
    return count_tokens(s);
}

} // namespace

int date_words_british(std::string& out, const char* text, const char* format) {
    return date_words(out, text, format, false);
}

int date_words_american(std::string& out, const char* text, const char* format) {
    return date_words(out, text, format, true);
}

// The text is cut at its first figure: the words before it give weekday and month, the runs of
// figures after it day and year. Letters behind a figure, as in "5th", are therefore ignored.
int word_date_words(std::string& out, const char* text) {
    std::string words, rest;
    const char* p = text;
    while (*p && !is_digit(*p))
        words += static_cast<char>(std::tolower(static_cast<uchar>(*p++)));
    rest = p;
    std::string s;
    // The words: a weekday first, then a month.
    std::vector<std::string> list;
    {
        std::string w;
        for (char c : words) {
            if (std::isalpha(static_cast<uchar>(c))) {
                w += c;
            } else if (!w.empty()) {
                list.push_back(w);
                w.clear();
            }
        }
        if (!w.empty()) list.push_back(w);
    }
    size_t i = 0;
    // Only the first word can be a weekday, and its first three letters decide, so "tues" and
    // "tuesday" both match. Once matched it is skipped, so the month search does not see it.
    if (i < list.size())
        for (int k = 0; k < 7; ++k)
            if (list[i].compare(0, 3, kWeekdayKeys[k]) == 0) {
                s += kWeekdays[k];
                ++i;
                break;
            }
    bool the = false;
    for (; i < list.size(); ++i) {
        bool month = false;
        for (int k = 0; k < 12 && !month; ++k)
            if (list[i].find(kMonthKeys[k]) != std::string::npos) {
                s += kMonths[k];
                month = true;
            }
        if (list[i] == "the") the = true;
    }
    // Figure runs after the month: day, year (a lone run of 4 figures is a year).
    std::vector<std::string> runs;
    for (const char* q = rest.c_str(); *q;) {
        if (!is_digit(*q)) {
            ++q;
            continue;
        }
        std::string r;
        while (is_digit(*q))
            r += *q++;
        runs.push_back(r);
    }
    std::string day, year;
    // With two or more runs the first is the day and the second the year; further runs are
    // ignored. A lone run is judged by length: "May 5" gives a day, "May 1998" a year.
    if (runs.size() >= 2) {
        day = runs[0];
        year = runs[1];
    } else if (runs.size() == 1) {
        (runs[0].size() > 2 ? year : day) = runs[0];
    }
    if (!day.empty()) {
        if (the || words.find("the") != std::string::npos) s += "the ";
        number(s, day, kNumOrdinal);
    }
    if (!year.empty()) {
        if (year.size() == 2) {
            const int y = to_int(year);
            // Two-figure years below 70 are put in this century, so "05" is read as 2005; from 70
            // on they are read as they stand, "98" as 98.
            if (y < 70)
                number(s, "20" + year, kNumHundreds);
            else
                number(s, year, 0);
        } else if (year.size() == 4 && year[1] != '0') {
            // A zero in second place keeps the year out of the pair reading, so 1998 goes through
            // say_year but 2005 is read as a whole number.
            say_year(s, year.c_str());
        } else {
            number(s, year, kNumHundreds);
        }
    }
    out += s;
    return count_tokens(s);
}

// Expects the day's figures at the very start and takes the first run of letters after them as the
// month, as in "5 May 1998". All figures after the month are gathered into the year.
int day_first_date_words(std::string& out, const char* text) {
    const char* p = text;
    std::string day;
    while (is_digit(*p))
        day += *p++;
    while (*p && !std::isalpha(static_cast<uchar>(*p)))
        ++p;
    std::string month;
    while (std::isalpha(static_cast<uchar>(*p)))
        month += static_cast<char>(std::tolower(static_cast<uchar>(*p++)));
    std::string year;
    for (; *p; ++p)
        if (is_digit(*p)) year += *p;
    std::string s = "the ";
    number(s, day, kNumOrdinal);
    s += "of ";
    for (int k = 0; k < 12; ++k)
        if (month.find(kMonthKeys[k]) != std::string::npos) {
            s += kMonths[k];
            break;
        }
    if (year.size() == 4 && year[1] != '0')
        say_year(s, year.c_str());
    else if (!year.empty())
        number(s, year, kNumHundreds);
    out += s;
    return count_tokens(s);
}

int year_range_words(std::string& out, const char* range) {
    const char* dash = std::strchr(range, '-');
    if (!dash) return 0;
    const std::string a(range, static_cast<size_t>(dash - range)), b(dash + 1);
    std::string s;
    // Only a rising pair such as 1990-1995 is a range of years, each in its own brackets. An equal
    // or falling pair, such as 1995-1990, is read as plain figures. Without a dash the result is 0
    // and out is unchanged.
    if (to_int(a) < to_int(b)) {
        for (const std::string* y : {&a, &b}) {
            s += "( ";
            say_year(s, y->c_str());
            s += ") ";
        }
    } else {
        for (const std::string* y : {&a, &b})
            figure_words(s, y->c_str(), static_cast<int>(y->size()), 0, false);
    }
    out += s;
    return count_tokens(s);
}

// Cuts the address into runs and gives each to a fitting reader. They all append to the same
// string, so their own counts are ignored and the total is taken once at the end. Each branch
// consumes at least one character, which the loop needs to finish.
int web_words(std::string& out, const char* address) {
    std::string s;
    const uchar* p = reinterpret_cast<const uchar*>(address);
    while (*p) {
        std::string run;
        if (*p == '%') {
            // An escape such as %20 is taken whole, so its figures are spelled one by one and not
            // read as the number 20. The test on *p stops at the end of a cut-off escape.
            for (int k = 0; k < 3 && *p; ++k)
                run += static_cast<char>(*p++);
            spell_mixed(s, run.c_str());
        } else if (is_letter(*p)) {
            while (*p && is_letter(*p))
                run += static_cast<char>(*p++);
            bool vowel = false;
            for (char c : run)
                vowel = vowel || is_vowel(static_cast<uchar>(c));
            // A run is said as a word only if it has a vowel and at least three letters: "com" is
            // a word, while "www" and "uk" are spelled.
            if (vowel && run.size() >= 3)
                foreign_word(s, run.c_str());
            else
                spell_letters(s, run.c_str());
        } else if (is_digit(static_cast<char>(*p))) {
            while (is_digit(static_cast<char>(*p)))
                run += static_cast<char>(*p++);
            cardinal_words(s, run.c_str());
        } else {
            s += symbol_name(*p++);
        }
    }
    out += s;
    return count_tokens(s);
}

// The last word chooses drive, fort or street by its first letter. With two further words the
// first is a title: "St John Dr" gives "Saint john drive", and "Main St" gives "main street". The
// name stays in lower case. Fewer than two words return 0 with nothing added.
int context_abbrev_words(std::string& out, const char* text, int furtherWords) {
    std::string low;
    for (const char* p = text; *p; ++p)
        low += static_cast<char>(std::tolower(static_cast<uchar>(*p)));
    std::vector<std::string> words;
    for (size_t i = 0; i < low.size();) {
        while (i < low.size() && (low[i] == ' ' || low[i] == '\t')) ++i;
        size_t j = i;
        while (j < low.size() && low[j] != ' ' && low[j] != '\t') ++j;
        if (j > i) words.push_back(low.substr(i, j - i));
        i = j;
    }
    if (words.size() < 2) return 0;
    std::string s;
    size_t name = 0;
    if (furtherWords == 2 && words.size() >= 3) {
        s += words[0][0] == 'd' ? "Doctor " : "Saint ";
        name = 1;
    }
    s += words[name] + " ";
    const char k = words.back()[0];
    s += k == 'd' ? "drive " : k == 'f' ? "fort " : "street ";
    out += s;
    return count_tokens(s);
}

// Rewrites a word in plain letters: é becomes e, ç becomes s, and ñ becomes "ni", so "señor" turns
// into "senior". Capitals after the first character are lowered, while a capital A to Z at the
// start stays. The result is one token, hence the fixed return value.
int foreign_word(std::string& out, const char* word) {
    std::string s;
    bool first = true;
    for (const uchar* p = reinterpret_cast<const uchar*>(word); *p; ++p) {
        uchar c = *p;
        if (!first && c >= 'A' && c <= 'Z') c = static_cast<uchar>(c + 32);
        first = false;
        // The continue statements belong to the for loop, so a character handled here skips the
        // range tests below. Those ranges leave out 0xD7 and 0xF7, which are no letters and pass
        // through unchanged.
        switch (c) {
        case 0x27: case 0x60: case 0x91: case 0x92: case 0xB4: s += '\''; continue;
        case 0x8A: case 0x9A: case 0xC7: case 0xE7: s += 's'; continue;
        case 0x8C: case 0x9C: s += "oe"; continue;
        case 0x8E: case 0x9E: s += 'z'; continue;
        case 0x9F: case 0xDD: case 0xFD: case 0xFF: s += 'y'; continue;
        case 0xC6: case 0xE6: s += "ae"; continue;
        case 0xD0: case 0xF0: s += 'd'; continue;
        case 0xD1: case 0xF1: s += "ni"; continue;
        case 0xDE: case 0xFE: s += 'p'; continue;
        case 0xDF: s += 'b'; continue;
        default: break;
        }
        if ((c >= 0xC0 && c <= 0xC5) || (c >= 0xE0 && c <= 0xE5)) s += 'a';
        else if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) s += 'e';
        else if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) s += 'i';
        else if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8 || (c >= 0xF2 && c <= 0xF6) || c == 0xF8) s += 'o';
        else if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) s += 'u';
        else s += static_cast<char>(c);
    }
    out += s + " ";
    return 1;
}

} // namespace eng
