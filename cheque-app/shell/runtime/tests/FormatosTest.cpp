// Regional formats: patterns, dates, the two readings of numbers and the
// sign blank, as tables; each table also runs under the C, Portuguese and
// American locales of the C library and of Qt, which must change nothing.
#include "talvex/runtime/Formatos.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using talvex::Moeda;

// The environment's locale is taken at start, as a Qt program does, so a
// run with LANG=pt_PT checks the tables under it too.
const bool localeDoAmbiente = std::setlocale(LC_ALL, "") != nullptr;

// Runs a check under the environment's locale, then under each locale the
// machine has, and puts the environment's back.
template <class F> void emCadaLocale(F&& verifica) {
    // Copied into a string because a later setlocale call may overwrite the buffer this one
    // returns. The null argument asks for the locale without changing it.
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    // Runs before the loop, while the environment's locale is still in force. An ASSERT failing
    // inside the check leaves just the check, so the restoring lines at the end still run.
    verifica();
    // Pairs a C library name with its Qt locale, because the two are set separately and neither
    // follows the other.
    struct L {
        const char* c;
        QLocale qt;
    };
    // Portugal is listed twice because systems differ in the name they install it under; the extra
    // row costs nothing where one of them is absent.
    const L locales[] = {
        {"C", QLocale::c()},
        {"pt_PT", QLocale(QLocale::Portuguese, QLocale::Portugal)},
        {"pt_PT.UTF-8", QLocale(QLocale::Portuguese, QLocale::Portugal)},
        {"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {"en_US.UTF-8", QLocale(QLocale::English, QLocale::UnitedStates)},
    };
    for (const L& l : locales) {
        // A null result means this machine lacks the locale. The one in force is then unchanged,
        // so a run here would only repeat an earlier one.
        if (!std::setlocale(LC_ALL, l.c)) continue;
        QLocale::setDefault(l.qt);
        // Adds the locale's name to any failure in this pass, since the same table rows run
        // several times.
        SCOPED_TRACE(l.c);
        verifica();
    }
    // Both are put back, as the locale is shared by the whole process and later tests start from
    // it.
    std::setlocale(LC_ALL, anterior.c_str());
    QLocale::setDefault(QLocale::system());
}

// One row: a number, the pattern and the text expected.
struct Padrao {
    double valor;
    const char16_t* padrao;
    const char16_t* texto;
};

class Padroes : public ::testing::TestWithParam<Padrao> {};

TEST_P(Padroes, NumberWrittenWithPattern) {
    emCadaLocale([] {
        const Padrao& p = GetParam();
        EXPECT_EQ(talvex::Formata(p.valor, p.padrao), QString::fromUtf16(p.texto));
    });
}

// In a pattern, 0 forces a digit and # shows one only if there is one, so 0.5 under ###.00 has
// nothing before the comma and 0 under ###### is empty. Patterns are written with "," for groups
// and "." for decimals; the result has them the other way round. A number wider than its pattern
// is still written whole, as 123 under 00. The percent sign multiplies by 100 first: 0.375 becomes
// 37.5, then 38.
INSTANTIATE_TEST_SUITE_P(
    Formatos, Padroes,
    ::testing::Values(
        Padrao{1234567.891, u"##,###,###,##0.00", u"1.234.567,89"},
        Padrao{0, u"##,###,###,##0.00", u"0,00"}, Padrao{0.5, u"##,###,###,##0.00", u"0,50"},
        Padrao{-1234.5, u"##,###,###,##0.00", u"-1.234,50"},
        Padrao{999, u"##,###,###,##0.00", u"999,00"},
        Padrao{1000, u"#,###,###,##0.00", u"1.000,00"},
        Padrao{123456789012.34, u"##,###,###,##0.00", u"123.456.789.012,34"},
        Padrao{1e15, u"#,###,###,##0.00", u"1.000.000.000.000.000,00"},
        Padrao{-987654.321, u"###,###,###,##0.00", u"-987.654,32"},
        Padrao{0.005, u"0.00", u"0,01"}, // halves away from zero
        Padrao{-0.005, u"0.00", u"-0,01"},
        Padrao{2.675, u"0.00", u"2,68"}, // by its decimal figures, not its binary value
        Padrao{1.005, u"0.00", u"1,01"}, Padrao{-0.004, u"0.00", u"0,00"}, // no minus on a zero
        Padrao{21.5, u"000000000.00", u"000000021,50"},
        Padrao{999999999.99, u"000000000.00", u"999999999,99"},
        Padrao{0.5, u"###,###,###.00", u",50"},
        Padrao{1234567, u"###,###,###,###.00", u"1.234.567,00"}, Padrao{0, u"###,###", u""},
        Padrao{1234, u"###,###", u"1.234"}, Padrao{12.5, u"#######0.00", u"12,50"},
        Padrao{5, u"000", u"005"}, Padrao{7, u"00", u"07"}, Padrao{123, u"00", u"123"},
        Padrao{0, u"#0", u"0"}, Padrao{12, u"#0", u"12"}, Padrao{0, u"######", u""},
        Padrao{7, u"######", u"7"}, Padrao{2.5, u"0", u"3"}, Padrao{0.375, u"0 %", u"38 %"},
        Padrao{1234.5, u"0.00 ", u"1234,50 "}));

// The amount is a whole number of ten-thousandths: 12345678 stands for 1234.5678.
struct PadraoMoeda {
    Moeda valor;
    const char16_t* padrao;
    const char16_t* texto;
};

class PadroesMoeda : public ::testing::TestWithParam<PadraoMoeda> {};

// Works on the integer, so that digits a double could not hold stay exact.
TEST_P(PadroesMoeda, CurrencyWrittenExactly) {
    const PadraoMoeda& p = GetParam();
    EXPECT_EQ(talvex::FormataMoeda(p.valor, p.padrao), QString::fromUtf16(p.texto));
}

// Half a cent is 50 units and rounds away from zero, while 49 rounds to nothing. 9999999999950 is
// 999999999.995, which rounds up to ten digits and outgrows its nine-digit pattern. The last two
// rows are the limits of the type; the lowest has no positive counterpart in it, so simply
// negating the amount before writing it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Formatos, PadroesMoeda,
    ::testing::Values(
        PadraoMoeda{12345678, u"##,###,###,##0.00", u"1.234,57"}, PadraoMoeda{50, u"0.00", u"0,01"},
        PadraoMoeda{-50, u"0.00", u"-0,01"}, PadraoMoeda{49, u"0.00", u"0,00"},
        PadraoMoeda{0, u"##,###,###,##0.00", u"0,00"},
        PadraoMoeda{9999999999900, u"000000000.00", u"999999999,99"},
        PadraoMoeda{9999999999950, u"000000000.00", u"1000000000,00"},
        PadraoMoeda{215000, u"000000000.00", u"000000021,50"},
        PadraoMoeda{std::numeric_limits<Moeda>::max(), u"0.0000", u"922337203685477,5807"},
        PadraoMoeda{std::numeric_limits<Moeda>::min(), u"#,##0.00", u"-922.337.203.685.477,58"}));

// One row: a text and the number it begins with.
struct Inicial {
    const char16_t* texto;
    double valor;
};

class Iniciais : public ::testing::TestWithParam<Inicial> {};

TEST_P(Iniciais, NumberTheTextBeginsWith) {
    emCadaLocale(
        [] { EXPECT_DOUBLE_EQ(talvex::ValorInicial(GetParam().texto), GetParam().valor); });
}

// This reading takes "." as the decimal point and stops at the first character that does not fit,
// so "12,50" is 12 and "1.2.3" is 1.2. Blanks are skipped even between digits, D marks an exponent
// like E, and an exponent without digits is dropped. A text with no number gives 0, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Leitura, Iniciais,
    ::testing::Values(Inicial{u"12.50", 12.5}, Inicial{u"12,50", 12}, Inicial{u"  1 2 3", 123},
                      Inicial{u"-3", -3}, Inicial{u"- 3", -3}, Inicial{u"+7x", 7},
                      Inicial{u"abc", 0}, Inicial{u"", 0}, Inicial{u"-", 0}, Inicial{u".5", 0.5},
                      Inicial{u"1.2.3", 1.2}, Inicial{u"1e3", 1000}, Inicial{u"2D2", 200},
                      Inicial{u"1e", 1}, Inicial{u"\t42\n", 42}, Inicial{u"007", 7}));

// One row: a text and its amount in ten-thousandths, empty where the number is out of range.
struct InicialMoeda {
    const char16_t* texto;
    std::optional<Moeda> valor;
};

class IniciaisMoeda : public ::testing::TestWithParam<InicialMoeda> {};

TEST_P(IniciaisMoeda, ExactToTenThousandths) {
    EXPECT_EQ(talvex::MoedaInicial(GetParam().texto), GetParam().valor);
}

// Same reading as ValorInicial, then rounded to ten-thousandths with halves to even: 0.00005 is
// half a unit and gives 0, 0.00015 is one and a half and gives 2. Any remainder past the half
// decides by itself, and -1.23456 is -12345.6 units, so -12346. The largest amount passes and one
// unit more is refused, while a tiny number becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Leitura, IniciaisMoeda,
    ::testing::Values(InicialMoeda{u"21.5", 215000}, InicialMoeda{u"12,5", 120000},
                      InicialMoeda{u"0.00005", 0}, // half to even
                      InicialMoeda{u"0.00015", 2}, InicialMoeda{u"0.000151", 2},
                      InicialMoeda{u"-1.23456", -12346}, InicialMoeda{u"", 0},
                      InicialMoeda{u"922337203685477.5807", std::numeric_limits<Moeda>::max()},
                      InicialMoeda{u"922337203685477.5808", std::nullopt},
                      InicialMoeda{u"1e30", std::nullopt}, InicialMoeda{u"1e-30", 0},
                      InicialMoeda{u"99999999999999999999999", std::nullopt}));

// One row: a text and its value, empty where the text must be refused.
struct Regional {
    const char16_t* texto;
    std::optional<double> valor;
};

class Regionais : public ::testing::TestWithParam<Regional> {};

TEST_P(Regionais, WholeTextInTheRegionalFormat) {
    emCadaLocale([] { EXPECT_EQ(talvex::LeNumeroRegional(GetParam().texto), GetParam().valor); });
}

// Here the whole text must be a number, with "," for decimals and "." for groups. The length of
// groups is not checked: "12.50" is 1250. Exponents, a leading "." and a currency sign are
// refused. Refusal is an empty result, so it can be told from a real 0, which ValorInicial does
// not allow.
INSTANTIATE_TEST_SUITE_P(
    Leitura, Regionais,
    ::testing::Values(Regional{u"10,5", 10.5}, Regional{u"1.234,5", 1234.5},
                      Regional{u" -3 ", -3.0}, Regional{u"+2", 2.0}, Regional{u",5", 0.5},
                      Regional{u"12.50", 1250.0}, Regional{u"0", 0.0}, Regional{u"", std::nullopt},
                      Regional{u"abc", std::nullopt}, Regional{u"1,2,3", std::nullopt},
                      Regional{u"1e3", std::nullopt}, Regional{u".5", std::nullopt},
                      Regional{u"12 €", std::nullopt}, Regional{u"-", std::nullopt},
                      Regional{u",", std::nullopt}));

// Halves go to even when a text is read but away from zero when FormataMoeda writes, so the two
// must not share a rounding step. 1234,56789 is 12345678.9 units and gives 12345679. The last text
// is a valid number, yet times 10000 it no longer fits the type.
TEST(Regional, CurrencyReadingRoundsHalvesToEven) {
    EXPECT_EQ(talvex::LeMoedaRegional(u"1.234,56789"), Moeda{12345679});
    EXPECT_EQ(talvex::LeMoedaRegional(u"0,00005"), Moeda{0});
    EXPECT_EQ(talvex::LeMoedaRegional(u"0,00015"), Moeda{2});
    EXPECT_EQ(talvex::LeMoedaRegional(u"12,50"), Moeda{125000});
    EXPECT_EQ(talvex::LeMoedaRegional(u"12.50"), Moeda{12500000});
    EXPECT_EQ(talvex::LeMoedaRegional(u"x"), std::nullopt);
    EXPECT_EQ(talvex::LeMoedaRegional(u"9.999.999.999.999.999"), std::nullopt);
}

// A number that is not negative gets a blank where the minus would stand, zero included.
TEST(Regional, SignBlankOfNumbersAsText) {
    EXPECT_EQ(talvex::TextoComSinal(12), QStringLiteral(" 12"));
    EXPECT_EQ(talvex::TextoComSinal(0), QStringLiteral(" 0"));
    EXPECT_EQ(talvex::TextoComSinal(-12), QStringLiteral("-12"));
    EXPECT_EQ(talvex::TextoComSinal(3021), QStringLiteral(" 3021"));
}

// No grouping and no exponent, even for 1e-5.
TEST(Regional, GeneralNumberForm) {
    emCadaLocale([] {
        EXPECT_EQ(talvex::TextoNumero(10), QStringLiteral("10"));
        EXPECT_EQ(talvex::TextoNumero(10.5), QStringLiteral("10,5"));
        EXPECT_EQ(talvex::TextoNumero(-0.2), QStringLiteral("-0,2"));
        EXPECT_EQ(talvex::TextoNumero(0), QStringLiteral("0"));
        EXPECT_EQ(talvex::TextoNumero(1e-5), QStringLiteral("0,00001"));
        EXPECT_EQ(talvex::TextoNumero(1234567), QStringLiteral("1234567"));
    });
}

TEST(Regional, ShortDates) {
    emCadaLocale([] {
        EXPECT_EQ(talvex::FormataData(QDate(2026, 12, 16)), QStringLiteral("16-12-2026"));
        EXPECT_EQ(talvex::FormataData(QDate(2026, 1, 5)), QStringLiteral("05-01-2026"));
        // An invalid date is written as an empty text.
        EXPECT_EQ(talvex::FormataData(QDate()), QString());
    });
    // The day comes first and the year needs four digits. One-digit days and months, slashes and
    // outer blanks are accepted; a year in front, anything after the date or an empty text is not.
    // The date must also exist: 29 February passes in 2024 and fails in 2026, which is no leap
    // year.
    EXPECT_EQ(talvex::LeData(u"16-12-2026"), QDate(2026, 12, 16));
    EXPECT_EQ(talvex::LeData(u"5-1-2026"), QDate(2026, 1, 5));
    EXPECT_EQ(talvex::LeData(u" 16/12/2026 "), QDate(2026, 12, 16));
    EXPECT_EQ(talvex::LeData(u"29-02-2024"), QDate(2024, 2, 29));
    EXPECT_EQ(talvex::LeData(u"29-02-2026"), std::nullopt);
    EXPECT_EQ(talvex::LeData(u"2026-12-16"), std::nullopt);
    EXPECT_EQ(talvex::LeData(u"16-12-26"), std::nullopt);
    EXPECT_EQ(talvex::LeData(u"16-12-2026x"), std::nullopt);
    EXPECT_EQ(talvex::LeData(u""), std::nullopt);
}

TEST(Regional, WholeNumbersHalvesToEven) {
    EXPECT_EQ(talvex::ArredondaInteiro16(157.5), std::int16_t{158});
    EXPECT_EQ(talvex::ArredondaInteiro16(156.5), std::int16_t{156});
    EXPECT_EQ(talvex::ArredondaInteiro16(-2.5), std::int16_t{-2});
    EXPECT_EQ(talvex::ArredondaInteiro16(32767.4), std::int16_t{32767});
    // Lies halfway between 32767 and 32768; the even one is 32768, which does not fit. The range
    // therefore has to be judged on the rounded value, not on the input.
    EXPECT_EQ(talvex::ArredondaInteiro16(32767.5), std::nullopt);
    // NaN compares false with both limits, so a test for "too large" or "too small" alone would
    // let it through.
    EXPECT_EQ(talvex::ArredondaInteiro16(std::nan("")), std::nullopt);
    EXPECT_EQ(talvex::ArredondaInteiro32(1234.5), std::int32_t{1234});
    // Above 2147483647, the largest 32-bit value.
    EXPECT_EQ(talvex::ArredondaInteiro32(3e9), std::nullopt);
}

} // namespace
