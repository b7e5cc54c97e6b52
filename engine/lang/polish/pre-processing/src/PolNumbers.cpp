// Polish cardinal and ordinal number words (see PolNumbers.h). A number is
// read by positions (powers of ten) from the left: groups of thousands and
// above, then hundreds, tens and units. Only the positions at or below the
// count of trailing zeros (at least one) take the asked case and gender;
// higher ones stay nominative. Words are built in std::string (ISO 8859-2
// bytes) and appended to the caller's line at the end.
#include "polish/PolNumbers.h"

#include <cstring>
#include <string>

#include "polish/Latin2.h"

namespace pol {
namespace {

// Digits pass through significant, which drops separators and leading zeros, and are then read in
// groups of three. cardinal_text and pol_ordinal walk the groups from the highest down and leave
// the last three positions to a helper of their own; pol_ordinal uses cardinal words for the
// higher positions that stay uninflected. Table words carry a closing blank, which cut_blank
// removes before an ending is joined. The finished text reaches the caller's line through
// append_counted and pol_append. The limit of 18 positions is six groups of three, matching the
// six rows of kGroups.
constexpr int kMaxPositions = 18;

const char* const kCardinals[11] = {
    "zero "_l2,  "jeden "_l2, "dwa "_l2,    "trzy "_l2,   "cztery "_l2,   "pięć "_l2,
    "sześć "_l2, "siedem "_l2, "osiem "_l2, "dziewięć "_l2, "dziesięć "_l2};
// Indexed by case, 0 to 5.
const char* const kTeenEndings[6] = {"naście "_l2, "nastu "_l2,  "nastu "_l2,
                                     "naście "_l2, "nastoma "_l2, "nastu "_l2};
// Tens endings by the tens digit 1-5 (5 also for 6-9).
const char* const kTensEndings[6] = {"", "dziesięć "_l2, "dzieścia "_l2, "dzieści "_l2,
                                     "dzieści "_l2, "dziesiąt "_l2};
// Only "sto" is a whole word; the others are endings that hundreds_word joins to a stem for 200,
// for 300 and 400, and for 500 to 900.
const char* const kHundreds[4] = {"sto "_l2, "ieście "_l2, "sta "_l2, "set "_l2};
// Group words: singular, 2-4 form, genitive plural; the locative ending.
struct GroupWord {
    const char* forms[3];
    // Joined to the singular without its blank: "tysiąc" and "u " give "tysiącu".
    const char* locative;
};
// The index is the power of a thousand. Row 0 is empty because the last three digits have no group
// word.
const GroupWord kGroups[6] = {
    {{"", "", ""}, ""},
    {{"tysiąc "_l2, "tysiące "_l2, "tysięcy "_l2}, "u "},
    {{"milion "_l2, "miliony "_l2, "milionów "_l2}, "ie "},
    {{"miliard "_l2, "miliardy "_l2, "miliardów "_l2}, "zie "},
    {{"trylion "_l2, "tryliony "_l2, "trylionów "_l2}, "ie "},
    {{"kwadrylion "_l2, "kwadryliony "_l2, "kwadrylionów "_l2}, "ie "}};
const char* const kOrdinals[11] = {
    "zero "_l2,   "pierwszy "_l2, "drugi "_l2,  "trzeci "_l2,   "czwarty "_l2,   "piąty "_l2,
    "szósty "_l2, "siódmy "_l2,   "ósmy "_l2,   "dziewiąty "_l2, "dziesiąty "_l2};
// In order: teens, tens 20 to 40, tens 50 to 90, hundreds.
const char* const kOrdinalStems[4] = {"nasty "_l2, "dziesty "_l2, "dziesiąty "_l2, "setny "_l2};
const char* const kOrdinalGroups[6] = {"",           "tysięczny "_l2,  "milionowy "_l2,
                                       "miliardowy "_l2, "trylionowy "_l2, "kwadrylionowy "_l2};
// Compound prefixes of 2 to 10 before a group's ordinal word.
const char* const kCompound[11] = {"",         "",           "dwu",        "trzy",
                                   "cztero",   "pięcio"_l2,  "sześcio"_l2, "siedmio",
                                   "ośmio"_l2, "dziewięcio"_l2, "dziesięcio"_l2};

// Genitive, dative, instrumental and locative; a value outside 0 to 5 counts as not oblique.
bool oblique(int c) {
    return c == 1 || c == 2 || c == 4 || c == 5;
}

std::string cut_blank(const char* w) {
    std::string s(w);
    if (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The units word of d (0-9) in the case and gender.
std::string small_word(int d, int c, int g) {
    static const char* const kOne[3][6] = {
        {"jeden", "jednego", "jednemu", "jeden", "jednym", "jednym"},
        {"jedno", "jednego", "jednemu", "jedno", "jednym", "jednym"},
        {"jedna", "jednej", "jednej", "jedną"_l2, "jedną"_l2, "jednej"}};
    static const char* const kTwo[3][6] = {
        {"dwa", "dwóch"_l2, "dwóm"_l2, "dwa", "dwoma", "dwóch"_l2},
        {"dwie", "dwóch"_l2, "dwóm"_l2, "dwie", "dwiema", "dwóch"_l2},
        {"dwóch"_l2, "dwóch"_l2, "dwóm"_l2, "dwóm"_l2, "dwoma", "dwóch"_l2}};
    // Genitive and instrumental of 3 to 9; the dative of 3, 4 is its own.
    static const char* const kGen[10] = {"",       "",        "",        "trzech",
                                         "czterech", "pięciu"_l2, "sześciu"_l2, "siedmiu",
                                         "osimiu",   "dziewięciu"_l2};
    static const char* const kIns[10] = {"",         "",          "",          "trzema",
                                         "czterema", "pięcioma"_l2, "sześcioma"_l2, "siedmioma",
                                         "osimioma", "dziewięcioma"_l2};
    if (d == 0) return "zero ";
    if (c < 0 || c > 5) c = 0;
    if (d == 1) {
        // The rows are not in gender order: neuter (3) is row 1, feminine (2) is row 2, and the
        // masculine genders share row 0.
        const int row = g == 3 ? 1 : g == 2 ? 2 : 0;
        // The masculine animate accusative takes the genitive form "jednego", where the table has
        // "jeden".
        if (row == 0 && c == 3 && g == 0) return "jednego ";
        return std::string(kOne[row][c]) + " ";
    }
    if (d == 2) {
        const int row = g == 2 ? 1 : g == 4 ? 2 : 0;
        return std::string(kTwo[row][c]) + " ";
    }
    const std::string nom = cut_blank(kCardinals[d]);
    switch (c) {
    case 0:
    case 3:
        // Masculine personal takes the genitive form here: 5 gives "pięciu" instead of "pięć".
        return (g == 4 ? std::string(kGen[d]) : nom) + " ";
    case 2:
        if (d == 3) return "trzem ";
        if (d == 4) return "czterem ";
        return std::string(kGen[d]) + " ";
    case 4:
        return std::string(kIns[d]) + " ";
    default:
        return std::string(kGen[d]) + " ";
    }
}

std::string teen_stem(int u, int c) {
    static const char* const kStems[10] = {"",     "jede", "dwa",    "trzy",   "czter",
                                           "pięt"_l2, "szes", "siedem", "osiem", "dziewięt"_l2};
    // 12 changes its stem in the oblique cases: "dwanaście", but genitive "dwunastu".
    if (u == 2 && oblique(c)) return "dwu";
    return kStems[u];
}

std::string teen_word(int u, int c, int g) {
    const bool personal = g == 4 && (c == 0 || c == 3);
    // Ten is not built from a stem and a teen ending, so its forms are returned whole.
    if (u == 0) {
        if (c == 4) return "dziesięcioma "_l2;
        if (oblique(c) || personal) return "dziesięciu "_l2;
        return kCardinals[10];
    }
    return teen_stem(u, c) + (personal ? std::string("nastu ") : std::string(kTeenEndings[c]));
}

// t is 2 to 9, since below_thousand sends a tens digit of 1 to teen_word. The word is a stem from
// kCardinals and an ending chosen by case: 20 is "dwa" + "dzieścia" in the nominative and "dwu" +
// "dziestu" in the genitive.
std::string tens_word(int t, int c, int g) {
    const bool personal = g == 4 && (c == 0 || c == 3);
    std::string stem = cut_blank(kCardinals[t]);
    if (t == 4) stem = "czter";
    if (t == 2 && oblique(c)) stem = "dwu";
    if (c == 0 || c == 3) {
        // Digits 5 to 9 share the last ending: 7 gives "siedem" + "dziesiąt".
        if (!personal) return stem + kTensEndings[t < 5 ? t : 5];
        return stem + (t <= 4 ? "dziestu" : "dziesięciu"_l2) + " ";
    }
    if (c == 4) return stem + (t <= 4 ? "dziestoma" : "dziesięcioma"_l2) + " ";
    return stem + (t <= 4 ? "dziestu" : "dziesięciu"_l2) + " ";
}

std::string hundreds_word(int h, int c, int g) {
    if (oblique(c) || g == 4) {
        static const char* const kObl[5] = {"", "stu ", "dwustu ", "trzystu ", "czterystu "};
        if (h <= 4) return kObl[h];
        // From 500 on the genitive of the digit is used for every form that reaches this line: 600
        // gives "sześciu" + "set".
        return cut_blank(small_word(h, 1, 1).c_str()) + "set ";
    }
    if (h == 1) return kHundreds[0];
    // The ending replaces the last letter of "dwa", so the stem is written out: "dw" + "ieście".
    if (h == 2) return std::string("dw") + kHundreds[1];
    if (h <= 4) return cut_blank(kCardinals[h]) + kHundreds[2];
    return cut_blank(kCardinals[h]) + kHundreds[3];
}

// The digits of the number: from the first digit 1-9 on, digits only, the
// last 18 positions.
std::string significant(const char* text) {
    // A null text counts as empty. "1.250" gives "1250", "007" gives "7" and "000" gives an empty
    // string, which the callers read as zero.
    std::string d;
    bool started = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (!started && *p == '0') continue;
        started = true;
        d += *p;
    }
    if (d.size() > static_cast<size_t>(kMaxPositions)) d = d.substr(d.size() - kMaxPositions);
    return d;
}

// Returns at least 1, so that tens and units are inflected together: 25 in the genitive is
// "dwudziestu pięciu". For 200 the result is 2, which brings the hundreds in as well.
int trailing_zeros(const std::string& d) {
    int n = 0;
    for (size_t i = d.size(); i > 0 && d[i - 1] == '0'; --i)
        ++n;
    return n < 1 ? 1 : n;
}

// Position 0 is the units digit. A position left of the number reads as 0, so the groups need no
// padding.
int digit_at(const std::string& d, int pos) {
    const int i = static_cast<int>(d.size()) - 1 - pos;
    return i >= 0 ? d[static_cast<size_t>(i)] - '0' : 0;
}

// Group 0 is the last three digits, group 1 the thousands: "1250" has the values 250 and 1.
int group_value(const std::string& d, int g) {
    return digit_at(d, 3 * g) + 10 * digit_at(d, 3 * g + 1) + 100 * digit_at(d, 3 * g + 2);
}

// The cardinal words of the last three positions; positions above tz are
// read nominative masculine.
std::string below_thousand(int v, int tz, int c, int g) {
    std::string s;
    const int h = v / 100, t = v / 10 % 10, u = v % 10;
    // Example: 125 has tz 1, so in the genitive the hundreds stay "sto" and the rest becomes
    // "dwudziestu pięciu".
    auto cs = [&](int pos) { return pos <= tz ? c : 0; };
    auto gs = [&](int pos) { return pos <= tz ? g : 0; };
    if (h) s += hundreds_word(h, cs(2), gs(2));
    if (t == 1) {
        // The teen word already covers the units digit, hence the return before the units are
        // read.
        s += teen_word(u, cs(1), gs(1));
        return s;
    }
    if (t) s += tens_word(t, cs(1), gs(1));
    if (u) s += small_word(u, cs(0), gs(0));
    return s;
}

// Declared ahead because group_cardinal and cardinal_text call each other. The inner call gets a
// count below 1000, which has no higher groups, so the nesting stops there.
std::string cardinal_text(const std::string& d, int c, int g);


// value is 1 to 999, as the callers skip empty groups. A count of 1 is not spoken: 1000 is
// "tysiąc", genitive "tysiąca".
std::string group_cardinal(int value, int grp, int gc) {
    std::string s;
    const GroupWord& w = kGroups[grp];
    // In an oblique case the count goes into it with the plural group word:
    // dwóch tysięcy, pięciu milionom, trzema tysiącami, dwóch tysiącach.
    if (value != 1 && gc != 0 && gc != 3) {
        s += cardinal_text(std::to_string(value), gc, 1);
        if (gc == 1) return s + w.forms[2];
        const std::string stem = cut_blank(w.forms[0]);
        return s + stem + (gc == 2 ? "om " : gc == 4 ? "ami " : "ach ");
    }
    if (value != 1) s += cardinal_text(std::to_string(value), 0, 0);
    if (gc == 0 || gc == 3) {
        // 22 takes the 2-4 form, "tysiące", while 12 to 14 and counts such as 5 or 21 take the
        // genitive plural, "tysięcy".
        const int last = value % 10, two = value % 100;
        if (value == 1)
            s += w.forms[0];
        else if (last >= 2 && last <= 4 && (two < 12 || two > 14))
            s += w.forms[1];
        else
            s += w.forms[2];
    } else {
        s += cut_blank(w.forms[0]);
        switch (gc) {
        case 1: s += "a "; break;
        case 2: s += "owi "; break;
        case 4: s += "em "; break;
        default: s += w.locative; break;
        }
    }
    return s;
}

std::string cardinal_text(const std::string& d, int c, int g) {
    if (d.empty()) return "zero ";
    const int tz = trailing_zeros(d);
    std::string s;
    for (int grp = 5; grp >= 1; --grp) {
        const int v = group_value(d, grp);
        if (v == 0) continue;
        // The group gets the asked case whatever tz is; only the last three positions are limited
        // by it.
        s += group_cardinal(v, grp, c);
    }
    s += below_thousand(group_value(d, 0), tz, c, g);
    return s;
}

// Ordinal forms of a word whose masculine nominative ends in y or i.
std::string inflect_ordinal(std::string w, int c, int g) {
    // The blank has to go first, because the last letter decides between the soft and the hard
    // stem. ordinal_word puts a blank back afterwards.
    if (!w.empty() && w.back() == ' ') w.pop_back();
    if (w.empty()) return w;
    const char last = w.back();
    const bool soft = last == 'i';
    const std::string stem = w.substr(0, w.size() - 1);
    // An ending that begins with e (or the ą of a soft stem) keeps the i.
    auto with = [&](const char* ending) {
        // "drugi" + "ego" gives "drugiego", while "pierwszy" loses its y and gives "pierwszego".
        if (soft && (ending[0] == 'e' || static_cast<unsigned char>(ending[0]) == 0xB1))
            return w + ending;
        return stem + ending;
    };
    if (g == 2) {
        switch (c) {
        case 0:
            // "trzeci" keeps its i and gives "trzecia"; "drugi" drops it and gives "druga".
            if (w.size() >= 2 && w.compare(w.size() - 2, 2, "ci") == 0) return w + "a";
            return stem + "a";
        case 3:
        case 4:
            return with("ą"_l2);
        default:
            return soft ? w + "ej" : stem + "ej";
        }
    }
    if (g == 3 && (c == 0 || c == 3)) return with("e");
    switch (c) {
    case 1: return with("ego");
    case 2: return with("emu");
    // As with cardinals, the masculine animate accusative borrows the genitive; the other
    // masculine genders keep the nominative.
    case 3: return g == 0 ? with("ego") : w;
    case 4:
    case 5: return w + "m";
    default: return w;
    }
}

std::string ordinal_word(const std::string& nominative, int c, int g) {
    return inflect_ordinal(nominative, c, g) + " ";
}

// The stem of an ordinal ten word (dwudziest, pięćdziesiąt).
std::string ordinal_tens(int t) {
    std::string stem = t == 2 ? "dwu" : t == 3 ? "trzy" : t == 4 ? "czter" : cut_blank(kCardinals[t]);
    return stem + cut_blank(kOrdinalStems[t <= 4 ? 1 : 2]);
}

// The stem of 12 is "dwu" here, giving "dwunasty", unlike the nominative cardinal "dwanaście".
std::string ordinal_teen(int u) {
    static const char* const kStems[10] = {"",     "jede", "dwu",    "trzy",   "czter",
                                           "pięt"_l2, "szes", "siedem", "osiem", "dziewięt"_l2};
    return std::string(kStems[u]) + cut_blank(kOrdinalStems[0]);
}

std::string compound_prefix(int v) {
    if (v <= 1) return "";
    if (v <= 10) return kCompound[v];
    // The final y of the ordinal becomes o: 12 goes from "dwunasty" to "dwunasto".
    if (v < 20) return ordinal_teen(v - 10).substr(0, ordinal_teen(v - 10).size() - 1) + "o";
    if (v < 50) {
        const std::string t = ordinal_tens(v / 10);
        return t.substr(0, t.size() - 1) + "o";
    }
    if (v < 100) {
        const std::string t = ordinal_tens(v / 10); // ...dziesiąty without its y
        // Three bytes go, the letters ą, t and y, each one byte in ISO 8859-2: 50 goes from
        // "pięćdziesiąty" to "pięćdziesi" + "ęcio".
        return t.substr(0, t.size() - 3) + "ęcio"_l2;
    }
    static const char* const kHund[5] = {"", "stu", "dwustu", "trzystu", "czterystu"};
    return kHund[v / 100];
}

std::string ordinal_group(int v, int grp, int c, int g) {
    if (v >= 500)
        return cardinal_text(std::to_string(v), 0, 0) + ordinal_word(kOrdinalGroups[grp], c, g);
    // Prefix and group word form one word, and only its end is inflected: 2 in group 1 gives
    // "dwutysięczny", genitive "dwutysięcznego".
    return ordinal_word(compound_prefix(v) + cut_blank(kOrdinalGroups[grp]), c, g);
}

std::string ordinal_below_thousand(int v, int tz, bool allOrdinal, int c, int g) {
    std::string s;
    const int h = v / 100, t = v / 10 % 10, u = v % 10;
    // Positions above tz stay cardinal and nominative: 125 is "sto dwudziesty piąty", but 200,
    // with tz 2, is "dwusetny".
    auto ord = [&](int pos) { return allOrdinal || pos <= tz; };
    if (h) {
        if (ord(2)) {
            std::string w = h == 1 ? "" : h == 2 ? "dwu" : h == 3 ? "trzech" : h == 4 ? "czterech"
                                                                                 : cut_blank(kCardinals[h]);
            s += ordinal_word(w + cut_blank(kOrdinalStems[3]), c, g);
        } else {
            s += hundreds_word(h, 0, 0);
        }
    }
    if (t == 1) {
        if (ord(1))
            s += ordinal_word(u == 0 ? cut_blank(kOrdinals[10]) : ordinal_teen(u), c, g);
        else
            s += teen_word(u, 0, 0);
        return s;
    }
    if (t) s += ord(1) ? ordinal_word(ordinal_tens(t), c, g) : tens_word(t, 0, 0);
    if (u) s += ord(0) ? ordinal_word(kOrdinals[u], c, g) : small_word(u, 0, 0);
    return s;
}

// Counts the words of s, not of the line, so after a cut the line can hold fewer words than the
// result says. FileWords lowers its count for that case.
int append_counted(char* out, const std::string& s) {
    pol_append(out, s.c_str());
    int n = 0;
    bool in = false;
    for (char ch : s) {
        const bool sep = ch == ' ' || ch == '\t';
        if (!sep && !in) ++n;
        in = !sep;
    }
    return n;
}

} // namespace

// out must already hold a zero-terminated string, because the text goes in at its end. With 1020
// bytes in the line and 10 to add, 3 are copied, the terminator lands on the last byte and the
// result is false.
bool pol_append(char* out, const char* text) {
    const size_t have = std::strlen(out);
    size_t n = std::strlen(text);
    bool whole = true;
    if (have + n > kPolLineSize - 1) {
        n = have < kPolLineSize - 1 ? kPolLineSize - 1 - have : 0;
        whole = false;
    }
    std::memcpy(out + have, text, n);
    out[have + n] = 0;
    return whole;
}

// Zero, an empty text and a null pointer all append "zero" and return 1.
int pol_cardinal(char* out, const char* digits, int gramCase, int gender) {
    return append_counted(out, cardinal_text(significant(digits), gramCase, gender));
}

int pol_ordinal(char* out, const char* digits, int /*plural*/, int gramCase, int gender) {
    const std::string d = significant(digits);
    if (d.empty()) return append_counted(out, "zero ");
    const int tz = trailing_zeros(d);
    const bool allOrdinal = tz >= 6;
    std::string s;
    for (int grp = 5; grp >= 1; --grp) {
        const int v = group_value(d, grp);
        if (v == 0) continue;
        // A group is ordinal only if all digits after it are zero. 2000 has tz 3 and gives
        // "dwutysięczny"; 1999 has tz 1 and gives "tysiąc" followed by the words for 999.
        if (allOrdinal || 3 * grp <= tz)
            s += ordinal_group(v, grp, gramCase, gender);
        else
            s += group_cardinal(v, grp, 0);
    }
    s += ordinal_below_thousand(group_value(d, 0), tz, allOrdinal, gramCase, gender);
    return append_counted(out, s);
}

// Works on all the digits, without the limit of 18 positions, and skips other characters. 22 gives
// 2; 12, 21 and 101 give 3; "001" gives 1.
int pol_plural_class(const char* digits) {
    std::string d;
    for (const char* p = digits ? digits : ""; *p; ++p)
        if (*p >= '0' && *p <= '9' && !(d.empty() && *p == '0')) d += *p;
    if (d.empty()) return 0;
    if (d == "1") return 1;
    const char last = d.back();
    // The digit before the last decides: 12 to 14 and 112 to 114 do not take the 2-4 form.
    const bool teen = d.size() >= 2 && d[d.size() - 2] == '1';
    if (last >= '2' && last <= '4' && !teen) return 2;
    return 3;
}

} // namespace pol
