// The digit-word statements (NumberWords.h).
#include "NumberWords.h"

#include "russian/RusData.h"

namespace rudata {
namespace {

// The slots the number machinery fills, by the case index it looks up:
// 0 no noun (nominative); 1-8 the singular cases of the counted noun
// (1 nominative, 2 genitive, 3 the accusative the noun list gives its
// accusative forms, 4 dative, 5 unread for one, 6 instrumental, 7-8
// prepositional); 9-14 the plural ones (9 nominative, 10 genitive as the
// noun after five takes it, 11 dative, 12 the genitive a preposition asks
// of the number, 13 instrumental, 14 prepositional). Variants are the
// noun's gender: 1, 4, 7, 8 masculine (4 animate), 2, 5 feminine, 3, 6
// neuter; 0 none.
enum Form { Nom, Gen, Acc, Dat, Ins, Pre };

Form FormOfCase(int c) {
    switch (c) {
    case 2:
    case 10:
    case 12: return Gen;
    case 3: return Acc;
    case 4:
    case 11: return Dat;
    case 6:
    case 13: return Ins;
    case 7:
    case 8:
    case 14: return Pre;
    default: return Nom;
    }
}

bool Feminine(int v) {
    return v == 2 || v == 5;
}
bool Neuter(int v) {
    return v == 3 || v == 6;
}

// один agrees in case and gender with a singular noun; the plural cases
// share one line, the genitive.
const char* One(int c, int v) {
    if (c >= 9) return "одного<";
    const Form f = FormOfCase(c);
    if (Feminine(v)) {
        switch (f) {
        case Nom: return "одна<";
        case Acc: return "одну<";
        default: return "одно<й";
        }
    }
    switch (f) {
    case Nom: return Neuter(v) ? "одно<" : "оди<н";
    case Acc: return Neuter(v) ? "одно<" : v == 4 ? "одного<" : "оди<н";
    case Gen: return "одного<";
    case Dat: return "одному<";
    case Ins: return "одни<м";
    case Pre: return "одно<м";
    }
    return "оди<н";
}

// два, три, четыре: the nominative before a singular genitive (case 2,
// две for a feminine noun), the oblique cases from 10 on.
const char* TwoToFour(int d, int c, int v) {
    static const char* const kForms[3][6] = {
        {"два<", "дву<х", "два<", "дву<м", "двумя<", "дву<х"},
        {"три<", "трё<х", "три<", "трё<м", "тремя<", "трё<х"},
        {"четы<ре", "четырё<х", "четы<ре", "четырё<м", "четырьмя<", "четырё<х"},
    };
    if (c < 10) return d == 2 && (c == 2 || c == 3) && Feminine(v) ? "две<" : kForms[d - 2][Nom];
    return kForms[d - 2][FormOfCase(c)];
}

// пять to девять: nominative up to case 10, then their oblique forms.
const char* FiveToNine(int d, int c) {
    static const char* const kForms[5][6] = {
        {"пя<ть", "пяти<", "пя<ть", "пяти<", "пятью<", "пяти<"},
        {"ше<сть", "шести<", "ше<сть", "шести<", "шестью<", "шести<"},
        {"се<мь", "семи<", "се<мь", "семи<", "семью<", "семи<"},
        {"во<семь", "восьми<", "во<семь", "восьми<", "восемью<", "восьми<"},
        {"де<вять", "девяти<", "де<вять", "девяти<", "девятью<", "девяти<"},
    };
    return kForms[d - 5][c <= 10 ? Nom : FormOfCase(c)];
}

// Twenty to ninety: nominative, the genitive-dative-prepositional form
// and the instrumental.
const char* const kTens[10][3] = {
    {"", "", ""},
    {"", "", ""},
    {"два<дцать", "двадцати<", "двадцатью<"},
    {"три<дцать", "тридцати<", "тридцатью<"},
    {"со<рок", "сорока<", "сорока<"},
    {"пятьдеся<т", "пяти<десяти", "пятью<десятью"},
    {"шестьдеся<т", "шести<десяти", "шестью<десятью"},
    {"се<мьдесят", "семи<десяти", "семью<десятью"},
    {"во<семьдесят", "восьми<десяти", "восемью<десятью"},
    {"девяно<сто", "девяно<ста", "девяно<ста"},
};

// Ten to nineteen, the same three forms.
const char* const kTeens[10][3] = {
    {"де<сять", "десяти<", "десятью<"},
    {"оди<ннадцать", "оди<ннадцати", "оди<ннадцатью"},
    {"двена<дцать", "двена<дцати", "двена<дцатью"},
    {"трина<дцать", "трина<дцати", "трина<дцатью"},
    {"четы<рнадцать", "четы<рнадцати", "четы<рнадцатью"},
    {"пятна<дцать", "пятна<дцати", "пятна<дцатью"},
    {"шестна<дцать", "шестна<дцати", "шестна<дцатью"},
    {"семна<дцать", "семна<дцати", "семна<дцатью"},
    {"восемна<дцать", "восемна<дцати", "восемна<дцатью"},
    {"девятна<дцать", "девятна<дцати", "девятна<дцатью"},
};

// The tens and teens tables: their singular cases 4 to 8 follow the units
// word's case (двадцати одному), the plural ones from 11 on.
const char* TensForm(const char* const forms[3], int c, bool singularCases) {
    const Form f = FormOfCase(c);
    if (c <= 10 && !(singularCases && c >= 4)) return forms[0];
    if (f == Nom || f == Acc) return forms[0];
    return f == Ins ? forms[2] : forms[1];
}

// сто to девятьсот: nominative, genitive, dative, instrumental,
// prepositional.
const char* const kHundreds[10][5] = {
    {"", "", "", "", ""},
    {"сто<", "ста<", "ста<", "ста<", "ста<"},
    {"две<сти", "двухсо<т", "двумста<м", "двумяста<ми", "двухста<х"},
    {"три<ста", "трёхсо<т", "трёмста<м", "тремяста<ми", "трёхста<х"},
    {"четы<реста", "четырёхсо<т", "четырёмста<м", "четырьмяста<ми", "четырёхста<х"},
    {"пятьсо<т", "пятисо<т", "пятиста<м", "пятьюста<ми", "пятиста<х"},
    {"шестьсо<т", "шестисо<т", "шестиста<м", "шестьюста<ми", "шестиста<х"},
    {"семьсо<т", "семисо<т", "семиста<м", "семьюста<ми", "семиста<х"},
    {"восемьсо<т", "восьмисо<т", "восьмиста<м", "восемьюста<ми", "восьмиста<х"},
    {"девятьсо<т", "девятисо<т", "девятиста<м", "девятьюста<ми", "девятиста<х"},
};

const char* HundredsForm(int d, int c) {
    if (c <= 10 && c != 4 && c != 6 && c != 7 && c != 8) return kHundreds[d][0];
    switch (FormOfCase(c)) {
    case Gen: return kHundreds[d][1];
    case Dat: return kHundreds[d][2];
    case Ins: return kHundreds[d][3];
    case Pre: return kHundreds[d][4];
    default: return kHundreds[d][0];
    }
}

void Slot(std::string& out, int section, int n, int c, int v, const char* word) {
    out += "digit " + std::to_string(section) + " " + std::to_string(n) + " " + std::to_string(c) +
           " " + std::to_string(v) + " " + word + "\n";
}

} // namespace

const char* UnitsWordForm(int d, int c, int v) {
    if (d == 1) return One(c, v);
    if (d >= 2 && d <= 4) return TwoToFour(d, c, v);
    if (d >= 5 && d <= 9) return FiveToNine(d, c);
    return "";
}

std::string NumberWordStatements() {
    std::string out;
    for (int f = 1; f <= 4; ++f)
        out += "zero " + std::to_string(f) + " но<ль\n";
    for (int c = 0; c < rus::kDigitCases; ++c) {
        for (int d = 1; d <= 9; ++d)
            for (int v = 0; v < rus::kDigitVariants; ++v)
                Slot(out, 0, d, c, v, UnitsWordForm(d, c, v));
        for (int d = 2; d <= 9; ++d)
            Slot(out, 1, d, c, 0, TensForm(kTens[d], c, true));
        for (int d = 1; d <= 9; ++d)
            Slot(out, 2, d, c, 0, HundredsForm(d, c));
        // The teens table: 10 to 19, and under 2 to 9 the round tens.
        for (int n = 2; n <= 9; ++n)
            Slot(out, 3, n, c, 0, TensForm(kTens[n], c, false));
        for (int n = 10; n <= 19; ++n)
            Slot(out, 3, n, c, 0, TensForm(kTeens[n - 10], c, false));
    }
    return out;
}

} // namespace rudata
