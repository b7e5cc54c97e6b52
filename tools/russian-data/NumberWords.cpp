// The digit-word statements (NumberWords.h).
#include "NumberWords.h"

#include "russian/RusData.h"

namespace rudata {
namespace {

const char* const kUnits[] = {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь",
                              "девять"};
const char* const kTens[] = {"", "десять", "двадцать", "тридцать", "сорок", "пятьдесят",
                             "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
const char* const kHundreds[] = {"", "сто", "двести", "триста", "четыреста", "пятьсот",
                                 "шестьсот", "семьсот", "восемьсот", "девятьсот"};
const char* const kTeens[] = {"десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать",
                              "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать",
                              "девятнадцать"};

void Slots(std::string& out, int section, int n, const char* word) {
    for (int c = 0; c < rus::kDigitCases; ++c)
        for (int v = 0; v < rus::kDigitVariants; ++v)
            out += "digit " + std::to_string(section) + " " + std::to_string(n) + " " + std::to_string(c) +
                   " " + std::to_string(v) + " " + word + "\n";
}

} // namespace

std::string NumberWordStatements() {
    std::string out;
    for (int f = 1; f <= 4; ++f)
        out += "zero " + std::to_string(f) + " ноль\n";
    for (int d = 1; d <= 9; ++d)
        Slots(out, 0, d, kUnits[d]);
    for (int d = 2; d <= 9; ++d)
        Slots(out, 1, d, kTens[d]);
    for (int d = 1; d <= 9; ++d)
        Slots(out, 2, d, kHundreds[d]);
    // The teens table: 10 to 19, and under 2 to 9 the round tens.
    for (int n = 2; n <= 9; ++n)
        Slots(out, 3, n, kTens[n]);
    for (int n = 10; n <= 19; ++n)
        Slots(out, 3, n, kTeens[n - 10]);
    return out;
}

} // namespace rudata
