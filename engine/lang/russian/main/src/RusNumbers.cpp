// Number words with case agreement (RusNumbers.h): every word of digits
// replaced by the words of the number in the case that a following noun or
// adjective, or a preceding preposition, asks for, with stress marks. The
// units, tens, hundreds and teen words come from the digit tables of global
// init; the scale words are fixed here.
#include "russian/RusNumbers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "russian/RusData.h"
#include "syk/SycMessage.h"

namespace rus {
namespace {

// Scale 1..4 (thousand, million, milliard, trillion), ending set (one, few,
// many), case column (0-3, 4, 5, 6, 7-8, 9-10, 11, 12, 13, 14).
const char* const kScaleWords[4][3][10] = {
    {
        // thousand, one: ты<сяча ты<сяче ты<сячей ты<сячу
        {"\xE2\xEB<\xE1\xEF\xE7\xA0", "\xE2\xEB<\xE1\xEF\xE7\xA5", "\xE2\xEB<\xE1\xEF\xE7\xA0", "\xE2\xEB<\xE1\xEF\xE7\xA5\xA9", "\xE2\xEB<\xE1\xEF\xE7\xA5", "\xE2\xEB<\xE1\xEF\xE7\xA0", "\xE2\xEB<\xE1\xEF\xE7\xA5", "\xE2\xEB<\xE1\xEF\xE7\xE3", "\xE2\xEB<\xE1\xEF\xE7\xA5\xA9", "\xE2\xEB<\xE1\xEF\xE7\xA5"},
        // thousand, few: ты<сячи ты<сячам ты<сячами ты<сячах
        {"\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA0\xAC", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA0\xAC\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA0\xE5"},
        // thousand, many: ты<сяч ты<сячам ты<сячи ты<сячами ты<сячах
        {"\xE2\xEB<\xE1\xEF\xE7", "\xE2\xEB<\xE1\xEF\xE7", "\xE2\xEB<\xE1\xEF\xE7", "\xE2\xEB<\xE1\xEF\xE7", "\xE2\xEB<\xE1\xEF\xE7", "\xE2\xEB<\xE1\xEF\xE7", "\xE2\xEB<\xE1\xEF\xE7\xA0\xAC", "\xE2\xEB<\xE1\xEF\xE7\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA0\xAC\xA8", "\xE2\xEB<\xE1\xEF\xE7\xA0\xE5"},
    },
    {
        // million, one: миллио<н миллио<ну миллио<ном миллио<не
        {"\xAC\xA8\xAB\xAB\xA8\xAE<\xAD", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xE3", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xAC", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA5", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xE3", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xAC", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA5"},
        // million, few: миллио<на миллио<нам миллио<нами миллио<нах
        {"\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC\xA8", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xE5"},
        // million, many: миллио<нов миллио<нам миллио<на миллио<нами миллио<нах
        {"\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC\xA8", "\xAC\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xE5"},
    },
    {
        // milliard, one: миллиа<рд миллиа<рду миллиа<рдом миллиа<рде
        {"\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xE3", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xAC", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA5", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xE3", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xAC", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA5"},
        // milliard, few: миллиа<рда миллиа<рдам миллиа<рдами миллиа<рдах
        {"\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0\xAC", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0\xAC\xA8", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0\xE5"},
        // milliard, many: миллиа<рдов миллиа<рдам миллиа<рда миллиа<рдами миллиа<рдах
        {"\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xAE\xA2", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0\xAC", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0\xAC\xA8", "\xAC\xA8\xAB\xAB\xA8\xA0<\xE0\xA4\xA0\xE5"},
    },
    {
        // trillion, one: триллио<н триллио<ну триллио<ном триллио<не
        {"\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xE3", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xAC", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA5", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xE3", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xAC", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA5"},
        // trillion, few: триллио<на триллио<нам триллио<нами триллио<нах
        {"\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC\xA8", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xE5"},
        // trillion, many: триллио<нов триллио<нам триллио<на триллио<нами триллио<нах
        {"\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xAE\xA2", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xAC\xA8", "\xE2\xE0\xA8\xAB\xAB\xA8\xAE<\xAD\xA0\xE5"},
    },
};

// " к К " and the prepositions that ask for case 10.
constexpr const char* kCase11 = " \xAA \x8A ";
// " без Без для Для до До из Из от От про<тив Про<тив с С ме<жду Ме<жду из-за Из-за
// нет Нет " (нет asks for the genitive as без does: нет трёх подписей)
constexpr const char* kCase10 =
    " \xAD\xA5\xE2 \x8D\xA5\xE2 \xA1\xA5\xA7 \x81\xA5\xA7 \xA4\xAB\xEF \x84\xAB\xEF \xA4\xAE \x84\xAE \xA8\xA7 \x88\xA7 "
    "\xAE\xE2 \x8E\xE2 \xAF\xE0\xAE<\xE2\xA8\xA2 \x8F\xE0\xAE<\xE2\xA8\xA2 \xE1 \x91 "
    "\xAC\xA5<\xA6\xA4\xE3 \x8C\xA5<\xA6\xA4\xE3 \xA8\xA7-\xA7\xA0 \x88\xA7-\xA7\xA0 ";

constexpr int kGroups = 5;

// Case 10 is also what a noun after five gives, and the digit files store
// it with the nominative of five to nine, the tens, teens and hundreds
// ("пять минут"); so "без 5 минут" would keep the nominative. The genitive
// a preposition asks for is read from case 12, which no noun reading
// reaches (every number class excludes it).
constexpr int kPrepositionGenitive = 12;

int case_column(int c) {
    static const int kColumn[15] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 5, 5, 6, 7, 8, 9};
    return c >= 0 && c <= 14 ? kColumn[c] : -1;
}

std::string slot(const char* text) {
    return text ? std::string(text, strnlen(text, kDigitSlot - 1)) : std::string();
}

bool all_digits(const char* t) {
    if (!t[0]) return false;
    for (const char* p = t; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool in_list(const char* word, const char* list) {
    char key[kWordTextSize + 2];
    std::snprintf(key, sizeof key, " %s ", word);
    return std::strstr(list, key) != nullptr;
}

bool excluded(NumberClass k, int code) {
    switch (k) {
    case NumberClass::One: return code >= 9 && code <= 14;
    case NumberClass::Two:
    case NumberClass::ThreeFour: return code == 1 || (code >= 3 && code <= 9) || code == 12;
    case NumberClass::Other: return code == 1 || (code >= 9 && code <= 12);
    }
    return false;
}

// The case for a units word under a scale word.
int units_case(int c, char last, int scale) {
    if (scale == 0) return c;
    if ((last == '2' || last == '3' || last == '4') && c == 10) return 1;
    if (last == '1' && c > 8) {
        switch (c) {
        case 9:
        case 10: return 1;
        case 11: return 4;
        case 12: return 5;
        case 13: return 6;
        case 14: return 8;
        default: break;
        }
    }
    return c;
}

} // namespace

const char* ScaleWord(int scale, int set, int c) {
    const int col = case_column(c);
    if (scale < 1 || scale > 4 || set < 0 || set > 2 || col < 0) return nullptr;
    return kScaleWords[scale - 1][set][col];
}

NumberClass ClassOfNumber(const char* digits) {
    const size_t n = std::strlen(digits);
    if (n == 0) return NumberClass::Other;
    if (n > 1 && digits[n - 2] == '1') return NumberClass::Other;
    switch (digits[n - 1]) {
    case '1': return NumberClass::One;
    case '2': return NumberClass::Two;
    case '3':
    case '4': return NumberClass::ThreeFour;
    default: return NumberClass::Other;
    }
}

std::string GroupWords(std::string& accumulated, const std::string& digits, int variant, int c,
                       int scale, bool genitive) {
    const size_t n = digits.size();
    if (n == 0 || n > 3) return std::string();
    const char last = digits[n - 1];
    const char mid = n >= 2 ? digits[n - 2] : '0';
    // The genitive a preposition asks for: the tables hold it under case 12,
    // one's gender forms under case 2.
    if (genitive) c = kPrepositionGenitive;
    std::string words;
    int used = c;
    const auto unit = [&](char d) {
        used = genitive ? (d == '1' && mid != '1' ? 2 : c) : units_case(c, last, scale);
        // The files keep one "два" for cases 0 and 1 of every gender; case
        // 2 is the same nominative by gender, so две тысячи without a noun.
        const int lookup = d == '2' && (used == 0 || used == 1) ? 2 : used;
        return slot(UnitWord(d, lookup, variant));
    };
    if (n == 1) {
        words = unit(last);
    } else if (n == 2) {
        if (last == '0' || mid == '1') {
            const int v = (mid - '0') * 10 + (last - '0');
            words = slot(TeenWord(v < 20 ? v : mid - '0', c));
        } else {
            words = slot(TensWord(mid, c)) + " " + unit(last);
        }
    } else {
        const std::string hundreds = slot(HundredsWord(digits[0], c));
        if (last == '0' || mid == '1') {
            const int v = (mid - '0') * 10 + (last - '0');
            words = hundreds + " " + slot(TeenWord(v < 20 ? v : mid - '0', c));
        } else {
            words = hundreds + " " + slot(TensWord(mid, c)) + " " + unit(last);
        }
    }
    if (scale == 0) return words;
    // A group of zeros below leaves its blanks and its scale word: gone.
    const char* lower = scale == 2 ? "\xE2\xEB" : "\xAC\xA8"; // ты, ми
    if (scale >= 2 && accumulated.size() >= 4 && accumulated.compare(0, 2, "  ") == 0 &&
        accumulated.compare(2, 2, lower) == 0) {
        accumulated.erase(0, 2);
        const size_t blank = accumulated.find(' ');
        accumulated.erase(0, blank == std::string::npos ? accumulated.size() : blank);
    }
    const int set = last == '1' && mid != '1'                                      ? 0
                    : (last >= '2' && last <= '4' && mid != '1') ? 1
                                                                 : 2;
    // In the genitive: one тысячи, other counts тысяч (the nominatives of
    // the few and many sets).
    const char* w = genitive ? ScaleWord(scale, set == 0 ? 1 : 2, 0) : ScaleWord(scale, set, used);
    if (w) words += std::string(" ") + w;
    return words;
}

std::string NumberWords(const char* digits, int variant, int c, bool genitive) {
    std::string text;
    const std::string d = digits;
    static const int kVariant[kGroups] = {-1, 2, 1, 1, 1};
    // Case 2 after a number ending in 2-4 is the noun's genitive of
    // counting (одна тысяча двести два рубля): the groups above stay
    // nominative.
    const NumberClass k = ClassOfNumber(digits);
    const int upper = c == 2 && !genitive && (k == NumberClass::Two || k == NumberClass::ThreeFour) ? 1 : c;
    for (int g = 0; g < kGroups; ++g) {
        const long end = static_cast<long>(d.size()) - 3L * g;
        if (end <= 0) break;
        const long start = end - 3 > 0 ? end - 3 : 0;
        const std::string group = d.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        const std::string words =
            GroupWords(text, group, g == 0 ? variant : kVariant[g], g == 0 ? c : upper, g, genitive);
        text = words + " " + text;
    }
    return text;
}

void InsertNumberWords(RusCan* can, const std::string& spoken, int i) {
    size_t from = spoken.find_first_not_of(' ');
    const std::string text = from == std::string::npos ? std::string() : spoken.substr(from);
    std::vector<std::string> parts;
    for (size_t p = 0, b; (b = text.find(' ', p)) != std::string::npos; p = b + 1)
        parts.push_back(text.substr(p, b - p));
    const int n = static_cast<int>(parts.size());
    if (n == 0 || i < 1 || i > can->wordCount) return;
    int count = can->wordCount + n - 1;
    if (count > kMaxWords) {
        SycMessage(SYC_ATTENTION, "Error: Too long Sentence!\n %d words is maximum!\n", kMaxWords);
        SycUserReport("left out the words of a sentence past its %d%s", kMaxWords, "th");
        count = kMaxWords;
    }
    const int held = can->analyses[i].held;
    // The words after the number move up; those beyond the last place go.
    for (int w = can->wordCount; w > i; --w) {
        const int to = w + n - 1;
        if (to > kMaxWords) continue;
        std::memcpy(can->words[to], can->words[w], kWordTextSize);
        can->analyses[to] = can->analyses[w];
        std::memcpy(can->userMarks[to], can->userMarks[w], 3);
        can->linkMark[to] = can->linkMark[w];
    }
    for (int k = 0; k < n && i + k <= kMaxWords; ++k) {
        const int w = i + k;
        std::snprintf(can->words[w], kWordTextSize, "%s", parts[k].c_str());
        WordAnalysis& a = can->analyses[w];
        a.count = 0;
        a.held = 0;
        std::strcpy(a.punct, " ");
        can->userMarks[w][0] = can->userMarks[w][1] = can->userMarks[w][2] = 0;
        // '-' binds a number's words together: no phrase end falls inside
        // it (a pause within a year or an amount); its last word is bound
        // to the noun it counts.
        can->linkMark[w] = k + 1 < n ? '-' : '_';
    }
    const int last = i + n - 1 <= kMaxWords ? i + n - 1 : kMaxWords;
    can->analyses[last].held += held;
    can->wordCount = count;
    // The sentence end goes back to the last word (as much as its
    // punctuation holds).
    char* p = can->analyses[count].punct;
    const char* end = can->endPunct[0] ? can->endPunct : " ";
    size_t k = 0;
    for (; end[k] && k < kPunctSize; ++k)
        p[k] = end[k];
    p[k] = 0;
}

void ExpandNumbers(RusCan* can) {
    for (int i = can->wordCount; i >= 1; --i) {
        if (!all_digits(can->words[i])) continue;
        const NumberClass k = ClassOfNumber(can->words[i]);
        int c = 0, variant = 0;
        bool accepted = false;
        for (int j = i + 1; j <= i + 5 && j <= can->wordCount && !accepted; ++j) {
            const WordAnalysis& a = can->analyses[j];
            for (int e = 1; e <= a.count && e <= kMaxAnalyses; ++e) {
                const Analysis& x = a.entries[e];
                if ((x.cls != 1 && x.cls != 2) || excluded(k, x.code)) continue;
                accepted = true;
                c = x.code;
                if (k != NumberClass::Other) variant = x.subCode;
            }
        }
        bool genitive = false;
        if (!accepted || c == 1 || c == 2 || c == 3 || c == 5 || c == 10) {
            for (int j = i; j >= i - 5 && j >= 1; --j) {
                if (in_list(can->words[j], kCase11)) {
                    c = 11;
                    break;
                }
                if (in_list(can->words[j], kCase10)) {
                    c = 10;
                    genitive = true;
                    break;
                }
                // A word between governs the preposition: "к оплате 1250
                // рублей" is not "к тысяче ...". Numbers (с 5 до 7) are
                // passed.
                if (j < i && !all_digits(can->words[j])) break;
            }
        }
        if (variant < 0 || variant >= kDigitVariants) variant = 0;
        InsertNumberWords(can, NumberWords(can->words[i], variant, c, genitive), i);
    }
}

} // namespace rus
