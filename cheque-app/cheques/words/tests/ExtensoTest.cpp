// Amount in words: the worked examples and edge cases as a table of box
// texts and captions, the groups of three figures, and the length and
// spacing bounds over many amounts.
#include "talvex/words/Extenso.h"

#include <random>

#include <gtest/gtest.h>

namespace {

// Checks how euro amounts turn into Portuguese words, starting from the text of an amount box,
// from a numeric Moeda and from a single group of three figures. Two parameterized suites run
// tables of expected words, where empty words mean a refused input or, for a group, zero. The
// plain tests build the longest possible text from its groups, probe the rounding at the largest
// amount and look for stray blanks in random amounts. The literals show the scale of Moeda: ten
// thousand units to the euro, 100 to the cent.
struct Caso {
    const char16_t* caixa;   // text of the amount box
    const char16_t* legenda; // caption shown
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its box text;
// without it the struct would be shown as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << QString::fromUtf16(c.caixa).toStdString();
}

class Exemplos : public ::testing::TestWithParam<Caso> {};

// The words come back before capitalisation, so the first check goes through Capitaliza and the
// second skips the first character. For refused input both sides are empty, and mid(1) of an empty
// string is empty too.
TEST_P(Exemplos, CaptionOfTheBoxText) {
    const QString tag = talvex::QuantiaPorExtenso(QString::fromUtf16(GetParam().caixa));
    EXPECT_EQ(talvex::Capitaliza(tag), QString::fromUtf16(GetParam().legenda));
    // The Tag and the caption differ only in the first character.
    EXPECT_EQ(tag.mid(1), QString::fromUtf16(GetParam().legenda).mid(1));
}

const char16_t* const k454 =
    u"Quatrocentos e cinquenta e quatro milhões e quatrocentos e cinquenta e quatro mil e "
    u"quatrocentos e cinquenta e quatro euros e cinquenta e quatro centimos";

// The rows fix the joining rules: "de" stands before euros only when no thousands or units follow
// the millions (2000000 against 2500000), and one thousand is "mil" alone but "um mil" after
// millions. An empty box reads as zero, while unreadable text, a negative, a third decimal or one
// thousand million gives empty words.
INSTANTIATE_TEST_SUITE_P(
    Quantias, Exemplos,
    ::testing::Values(
        Caso{u"0", u"Zero"}, Caso{u"", u"Zero"}, Caso{u"abc", u""},
        Caso{u"0.01", u"Um centimo"}, Caso{u"0.5", u"Cinquenta centimos"}, Caso{u"1", u"Um euro"},
        Caso{u"1.01", u"Um euro e um centimo"}, Caso{u"2", u"Dois euros"},
        Caso{u"21.50", u"Vinte e um euros e cinquenta centimos"},
        Caso{u"21.5", u"Vinte e um euros e cinquenta centimos"}, Caso{u"100", u"Cem euros"},
        Caso{u"101", u"Cento e um euros"}, Caso{u"1000", u"Mil euros"},
        Caso{u"1001", u"Mil e um euros"}, Caso{u"1100", u"Mil e cem euros"},
        Caso{u"2021", u"Dois mil e vinte e um euros"},
        Caso{u"100000.50", u"Cem mil euros e cinquenta centimos"},
        Caso{u"1000000", u"Um milhão de euros"}, Caso{u"1000001", u"Um milhão e um euros"},
        Caso{u"1001000", u"Um milhão e um mil euros"}, Caso{u"2000000", u"Dois milhões de euros"},
        Caso{u"2000000.50", u"Dois milhões de euros e cinquenta centimos"},
        Caso{u"2500000", u"Dois milhões e quinhentos mil euros"},
        Caso{u"21000021", u"Vinte e um milhões e vinte e um euros"},
        Caso{u"999999999.99",
             u"Novecentos e noventa e nove milhões e novecentos e noventa e nove mil e "
             u"novecentos e noventa e nove euros e noventa e nove centimos"},
        Caso{u"454454454.54", k454},
        // The Portuguese forms are the same amount; a text that is no
        // amount, or has more than two decimals, has no words.
        Caso{u"12,50", u"Doze euros e cinquenta centimos"},
        Caso{u"12.50", u"Doze euros e cinquenta centimos"},
        Caso{u"1.234,56", u"Mil e duzentos e trinta e quatro euros e cinquenta e seis centimos"},
        Caso{u"1 234,56", u"Mil e duzentos e trinta e quatro euros e cinquenta e seis centimos"},
        Caso{u"0,07", u"Sete centimos"}, Caso{u"1.000.000,00", u"Um milhão de euros"},
        Caso{u"1.234.56", u""}, Caso{u" 1 2 . 5 0", u""}, Caso{u"0.004", u""},
        Caso{u"0,126", u""}, Caso{u"999999999.994", u""},
        // Lone cents: singular only for exactly one.
        Caso{u"1000000.01", u"Um milhão de euros e um centimo"},
        Caso{u"1000.01", u"Mil euros e um centimo"}, Caso{u"0.02", u"Dois centimos"},
        Caso{u"0.11", u"Onze centimos"}, Caso{u"0.15", u"Quinze centimos"},
        Caso{u"0.21", u"Vinte e um centimos"}, Caso{u"1015", u"Mil e quinze euros"},
        Caso{u"1000000000", u""}, Caso{u"-5", u""}));

struct Grupo {
    int grupo;
    const char16_t* palavras;
};

class Grupos : public ::testing::TestWithParam<Grupo> {};

TEST_P(Grupos, WordsOfThreeFigures) {
    EXPECT_EQ(talvex::CentenaPorExtenso(GetParam().grupo), QString::fromUtf16(GetParam().palavras));
}

// Zero gives no words, and 100 is "cem" while 101 already starts with "cento".
INSTANTIATE_TEST_SUITE_P(
    Centenas, Grupos,
    ::testing::Values(Grupo{0, u""}, Grupo{7, u"sete"}, Grupo{10, u"dez"}, Grupo{16, u"dezasseis"},
                      Grupo{21, u"vinte e um"}, Grupo{100, u"cem"}, Grupo{101, u"cento e um"},
                      Grupo{110, u"cento e dez"}, Grupo{115, u"cento e quinze"},
                      Grupo{120, u"cento e vinte"}, Grupo{200, u"duzentos"},
                      Grupo{303, u"trezentos e três"}, Grupo{999, u"novecentos e noventa e nove"}));

TEST(Extenso, TheLongestTextHas153Characters) {
    const QString longest = talvex::QuantiaPorExtenso(u"454454454.54");
    // The 153 adds up from three groups of 33 characters, 18 for the cents, and 36 for " milhões e
    // ", " mil e ", " euros e " and " centimos".
    EXPECT_EQ(longest.size(), talvex::kMaiorExtenso);
    // No group is longer than 454, so no amount can be longer than this.
    const qsizetype grupo454 = talvex::CentenaPorExtenso(454).size();
    for (int g = 0; g < 1000; ++g)
        ASSERT_LE(talvex::CentenaPorExtenso(g).size(), grupo454) << g;
    const qsizetype cents54 = talvex::CentenaPorExtenso(54).size();
    for (int c = 0; c < 100; ++c)
        ASSERT_LE(talvex::CentenaPorExtenso(c).size(), cents54) << c;
    EXPECT_EQ(talvex::ExtensoDeQuantia(talvex::Moeda{4544544545400}).size(), 153);
}

TEST(Extenso, LargestAcceptedAmount) {
    EXPECT_FALSE(talvex::ExtensoDeQuantia(talvex::kMaiorQuantia).isEmpty());
    // Half a cent is 50 units: 49 above the largest amount still rounds down to it, while 50
    // rounds up past it and is refused.
    EXPECT_TRUE(talvex::ExtensoDeQuantia(talvex::kMaiorQuantia + 50).isEmpty());
    EXPECT_EQ(talvex::ExtensoDeQuantia(talvex::kMaiorQuantia + 49),
              talvex::ExtensoDeQuantia(talvex::kMaiorQuantia));
}

TEST(Extenso, SingleSpacedAndBoundedOverManyAmounts) {
    // The fixed seed repeats the same amounts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 gen(20261216);
    std::uniform_int_distribution<long long> cents(0, 99999999999LL);
    for (int i = 0; i < 20000; ++i) {
        const talvex::Moeda q = cents(gen) * 100;
        const QString t = talvex::ExtensoDeQuantia(q);
        ASSERT_LE(t.size(), talvex::kMaiorExtenso) << q;
        // A zero group joined in by mistake would show up in these checks as a double blank, a
        // blank at either end or a dangling "e".
        ASSERT_FALSE(t.contains(QStringLiteral("  "))) << q;
        ASSERT_EQ(t, t.trimmed()) << q;
        ASSERT_FALSE(t.endsWith(QStringLiteral(" e"))) << q;
    }
}

} // namespace
