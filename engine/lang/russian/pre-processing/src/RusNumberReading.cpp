// How the Russian scanner reads numbers (RusExpand.h): integers, decimal
// fractions with their fraction nouns, clock times, dates, years before
// год, long digit strings, and the currency word after an amount. Numbers
// stay in digits where the main task declines them by their context; the
// fixed parts of an ordinal (двадцать in двадцать первого) and the nouns
// the number decides are written out here, stressed, because only the last
// word of an ordinal declines and the main task would decline them all.
#include <cstring>
#include <string>

#include "RusExpand.h"
#include "RusTables.h"
#include "ucstext/TextNormalize.h"

namespace rus {
namespace {

using uchar = unsigned char;

// Words are written here in UTF-8 and turned into Windows-1251 (the
// Russian letters and ё; '<' after a stressed vowel passes as it is).
std::string W1251(const char* utf8) {
    std::string out;
    for (const uchar* p = reinterpret_cast<const uchar*>(utf8); *p;) {
        if (*p < 0x80 || !p[1]) {
            out += static_cast<char>(*p++);
            continue;
        }
        const unsigned cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        p += 2;
        if (cp >= 0x410 && cp <= 0x44F) out += static_cast<char>(0xC0 + (cp - 0x410));
        else if (cp == 0x451) out += '\xB8';
        else if (cp == 0x401) out += '\xA8';
    }
    return out;
}

void Add(char* line, const std::string& text) {
    const size_t have = std::strlen(line);
    size_t n = text.size();
    if (have + n >= kRusLineSize) n = kRusLineSize - 1 - have;
    std::memcpy(line + have, text.data(), n);
    line[have + n] = 0;
}

int Words(const char* from) {
    int n = 0;
    bool in = false;
    for (const char* p = from; *p; ++p) {
        const bool blank = ucstext::IsSeparator(static_cast<uchar>(*p));
        if (!blank && !in) ++n;
        in = !blank;
    }
    return n;
}

std::string Digits(const char* text) {
    std::string d;
    for (const char* p = text; *p; ++p)
        if (*p >= '0' && *p <= '9') d += *p;
    return d;
}

// The ending set a count asks of its noun: 1 (not 11), 2-4 (not 12-14), other.
enum class Count { One, Few, Many };
Count CountOf(const std::string& digits) {
    const size_t n = digits.size();
    if (n == 0) return Count::Many;
    const char last = digits[n - 1];
    if (n > 1 && digits[n - 2] == '1') return Count::Many;
    if (last == '1') return Count::One;
    if (last >= '2' && last <= '4') return Count::Few;
    return Count::Many;
}

const char* ByCount(Count c, const char* one, const char* few, const char* many) {
    return c == Count::One ? one : c == Count::Few ? few : many;
}

// Nominative cardinal words below 10000 for the fixed part of an ordinal.
const char* const kUnitsNom[] = {"", "оди<н", "два<", "три<", "четы<ре", "пя<ть", "ше<сть",
                                 "се<мь", "во<семь", "де<вять"};
const char* const kTeensNom[] = {"де<сять", "оди<ннадцать", "двена<дцать", "трина<дцать",
                                 "четы<рнадцать", "пятна<дцать", "шестна<дцать", "семна<дцать",
                                 "восемна<дцать", "девятна<дцать"};
const char* const kTensNom[] = {"", "", "два<дцать", "три<дцать", "со<рок", "пятьдеся<т",
                                "шестьдеся<т", "се<мьдесят", "во<семьдесят", "девяно<сто"};
const char* const kHundredsNom[] = {"", "сто<", "две<сти", "три<ста", "четы<реста", "пятьсо<т",
                                    "шестьсо<т", "семьсо<т", "восемьсо<т", "девятьсо<т"};

std::string CardinalWords(int n) {
    std::string out;
    const auto word = [&out](const char* w) {
        if (*w) out += W1251(w) + " ";
    };
    if (n >= 1000) {
        const int k = n / 1000;
        // A thousand is said without its "одна", as years are.
        if (k > 1) word(k == 2 ? "две<" : kUnitsNom[k]);
        word(k == 1 ? "ты<сяча" : k <= 4 ? "ты<сячи" : "ты<сяч");
    }
    word(kHundredsNom[n / 100 % 10]);
    const int t = n % 100;
    if (t >= 10 && t < 20) {
        word(kTeensNom[t - 10]);
    } else {
        word(kTensNom[t / 10]);
        word(kUnitsNom[t % 10]);
    }
    return out;
}

// Ordinal stems: stressed on the stem (hard endings), on the ending, or
// третий's soft ones.
enum class Stem { Hard, EndStressed, Soft };
struct Ordinal {
    const char* stem;
    Stem kind;
};
const Ordinal kUnitsOrd[] = {{"", Stem::Hard},          {"пе<рв", Stem::Hard},
                             {"втор", Stem::EndStressed}, {"тре<т", Stem::Soft},
                             {"четвё<рт", Stem::Hard},    {"пя<т", Stem::Hard},
                             {"шест", Stem::EndStressed}, {"седьм", Stem::EndStressed},
                             {"восьм", Stem::EndStressed}, {"девя<т", Stem::Hard}};
const char* const kTeensOrd[] = {"деся<т",      "оди<ннадцат",  "двена<дцат",  "трина<дцат",
                                 "четы<рнадцат", "пятна<дцат",   "шестна<дцат", "семна<дцат",
                                 "восемна<дцат", "девятна<дцат"};
const Ordinal kTensOrd[] = {{"", Stem::Hard},          {"", Stem::Hard},
                            {"двадца<т", Stem::Hard},   {"тридца<т", Stem::Hard},
                            {"сороков", Stem::EndStressed}, {"пятидеся<т", Stem::Hard},
                            {"шестидеся<т", Stem::Hard}, {"семидеся<т", Stem::Hard},
                            {"восьмидеся<т", Stem::Hard}, {"девяно<ст", Stem::Hard}};
const char* const kHundredsOrd[] = {"",        "со<т",     "двухсо<т",  "трёхсо<т",
                                    "четырёхсо<т", "пятисо<т", "шестисо<т", "семисо<т",
                                    "восьмисо<т", "девятисо<т"};

std::string OrdinalWord(const Ordinal& o, OrdinalForm f) {
    static const char* const kHard[] = {"ого", "ом", "ый", "ое"};
    static const char* const kEnd[] = {"о<го", "о<м", "о<й", "о<е"};
    static const char* const kSoft[] = {"ьего", "ьем", "ий", "ье"};
    const int i = static_cast<int>(f);
    const char* end = o.kind == Stem::Hard ? kHard[i] : o.kind == Stem::EndStressed ? kEnd[i] : kSoft[i];
    return W1251((std::string(o.stem) + end).c_str());
}

} // namespace

int AppendOrdinal(char* line, const char* number, OrdinalForm form) {
    const size_t start = std::strlen(line);
    const std::string d = Digits(number);
    // Beyond four digits, or nothing to read: the number as a cardinal.
    if (d.empty() || d.size() > 4 || std::stoi(d) == 0) {
        AppendDigits(line, number);
        return Words(line + start);
    }
    const int n = std::stoi(d);
    const int below = n % 1000;
    int fixed = 0;
    std::string last;
    if (below == 0) {
        const int k = n / 1000;
        if (k > 2) {
            AppendDigits(line, number);
            return Words(line + start);
        }
        last = OrdinalWord({k == 1 ? "ты<сячн" : "двухты<сячн", Stem::Hard}, form);
    } else if (below % 100 == 0) {
        fixed = n - below;
        last = OrdinalWord({kHundredsOrd[below / 100], Stem::Hard}, form);
    } else if (const int t = below % 100; t >= 10 && t < 20) {
        fixed = n - t;
        last = OrdinalWord({kTeensOrd[t - 10], Stem::Hard}, form);
    } else if (t % 10 == 0) {
        fixed = n - t;
        last = OrdinalWord(kTensOrd[t / 10], form);
    } else {
        fixed = n - t % 10;
        last = OrdinalWord(kUnitsOrd[t % 10], form);
    }
    if (fixed > 0) Add(line, CardinalWords(fixed));
    Add(line, last + " ");
    return Words(line + start);
}

int ReadDecimal(char* line, const char* number) {
    const size_t start = std::strlen(line);
    const char* sep = std::strpbrk(number, ",.");
    const std::string whole = Digits(sep ? std::string(number, sep).c_str() : number);
    const std::string fraction = sep ? Digits(sep + 1) : std::string();
    // Longer than the main task's five groups of three: said group by
    // group from the left, as such numbers are dictated; a group's leading
    // zeros are said as zeros.
    if (whole.size() > 15) {
        for (size_t i = 0; i < whole.size(); i += 3) {
            std::string g = whole.substr(i, 3);
            while (g.size() > 1 && g[0] == '0') {
                Add(line, "0 ");
                g.erase(0, 1);
            }
            Add(line, g + " ");
        }
    } else {
        Add(line, whole + " ");
    }
    if (fraction.empty()) return Words(line + start);
    if (fraction.size() > 3 || whole.size() > 15) {
        // Long fractions digit by digit after "запятая".
        Add(line, W1251("запята<я "));
        ucstext::SpellDigits(line, fraction.c_str(), kRusDigitNames);
        return Words(line + start);
    }
    Add(line, W1251(ByCount(CountOf(whole), "це<лая ", "це<лых ", "це<лых ")));
    std::string f = fraction;
    // Leading zeros of the fraction are part of its denominator only.
    while (f.size() > 1 && f[0] == '0')
        f.erase(0, 1);
    Add(line, f + " ");
    const Count c = CountOf(f);
    switch (fraction.size()) {
    case 1: Add(line, W1251(ByCount(c, "деся<тая ", "деся<тых ", "деся<тых "))); break;
    case 2: Add(line, W1251(ByCount(c, "со<тая ", "со<тых ", "со<тых "))); break;
    default: Add(line, W1251(ByCount(c, "ты<сячная ", "ты<сячных ", "ты<сячных "))); break;
    }
    return Words(line + start);
}

int ReadClockTime(char* line, const char* time) {
    const size_t start = std::strlen(line);
    const char* colon = std::strchr(time, ':');
    const std::string h = Digits(colon ? std::string(time, colon).c_str() : time);
    const std::string m = colon ? Digits(colon + 1) : std::string();
    const int hours = h.empty() ? 0 : std::stoi(h);
    const int minutes = m.empty() ? 0 : std::stoi(m);
    const std::string hd = std::to_string(hours), md = std::to_string(minutes);
    Add(line, hd + " ");
    Add(line, W1251(ByCount(CountOf(hd), "ча<с ", "часа< ", "часо<в ")));
    if (minutes > 0) {
        Add(line, md + " ");
        Add(line, W1251(ByCount(CountOf(md), "мину<та ", "мину<ты ", "мину<т ")));
    }
    return Words(line + start);
}

bool IsClockTime(const char* text) {
    const char* colon = std::strchr(text, ':');
    if (!colon) return false;
    const std::string h = Digits(std::string(text, colon).c_str()), m = Digits(colon + 1);
    return !h.empty() && m.size() == 2 && std::stoi(h) <= 24 && std::stoi(m) <= 59;
}

int ReadDate(char* line, const char* date) {
    static const char* const kMonths[] = {"января<", "февраля<", "ма<рта",    "апре<ля",
                                          "ма<я",    "ию<ня",    "ию<ля",     "а<вгуста",
                                          "сентября<", "октября<", "ноября<", "декабря<"};
    const size_t start = std::strlen(line);
    const char* p = date;
    std::string part[3];
    for (int i = 0; i < 3; ++i) {
        while (*p && (*p < '0' || *p > '9'))
            ++p;
        while (*p >= '0' && *p <= '9')
            part[i] += *p++;
    }
    const int month = part[1].empty() ? 0 : std::stoi(part[1]);
    if (part[0].empty() || month < 1 || month > 12) {
        for (const std::string& s : part)
            if (!s.empty()) Add(line, s + " ");
        return Words(line + start);
    }
    AppendOrdinal(line, part[0].c_str(), OrdinalForm::Genitive);
    Add(line, W1251(kMonths[month - 1]) + " ");
    if (!part[2].empty()) {
        AppendOrdinal(line, part[2].c_str(), OrdinalForm::Genitive);
        Add(line, W1251("го<да "));
    }
    return Words(line + start);
}

const char* CurrencyWord(int kind, const char* amount) {
    static const char* const kForms[3][3] = {{"ру<бль", "рубля<", "рубле<й"},
                                             {"копе<йка", "копе<йки", "копе<ек"},
                                             {"проце<нт", "проце<нта", "проце<нтов"}};
    struct Table {
        std::string w[3][3];
    };
    static const Table words = [] {
        Table t;
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                t.w[k][c] = W1251(kForms[k][c]);
        return t;
    }();
    // A fraction takes the genitive singular (две целых пять десятых рубля).
    const Count c = std::strpbrk(amount, ",.") ? Count::Few : CountOf(Digits(amount));
    const int k = kind < 0 || kind > 2 ? 0 : kind;
    return words.w[k][c == Count::One ? 0 : c == Count::Few ? 1 : 2].c_str();
}

} // namespace rus
