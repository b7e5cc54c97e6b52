// The amount reading: every form a Portuguese user types or pastes gives its
// one amount, everything else is refused with the reason.
#include "talvex/runtime/Quantia.h"

#include <gtest/gtest.h>

namespace talvex {
namespace {

// Pins down the two ways an amount is read: LeQuantiaTexto for what the user types and
// LeQuantiaGuardada for what is stored, which take the same text differently. Tables of texts with
// their expected value drive both, and the remaining tests check that TextoQuantia,
// QuantiaGuardada and MostraQuantia write forms these readers accept or refuse as intended. Where
// no amount can be read the value is nullopt, never zero.
struct Caso {
    const char16_t* texto;
    std::optional<Moeda> valor;
    ErroQuantia erro;
};

// Moeda counts ten-thousandths of a euro, so a cent is 100 units: eur(7) is 700, and eur(123456),
// that is 1234,56, is 12345600.
constexpr Moeda eur(std::int64_t centimos) {
    return centimos * 100;
}

TEST(QuantiaTest, ReadsEachFormAsItsOneAmountAndRefusesTheRest) {
    // A single dot before exactly three digits groups thousands when one to three digits without a
    // leading zero stand before it: 1.234 is 1234,00 and 12.345 is 12345,00. With 0.075 or
    // 1234.567 no such group is possible, so the dot is a decimal point and the decimals are too
    // many. A comma does not group, so 12,345 is refused.
    const Caso casos[] = {
        {u"1.234,56", eur(123456), ErroQuantia::Nenhum},
        {u"1234,56", eur(123456), ErroQuantia::Nenhum},
        {u"1 234,56", eur(123456), ErroQuantia::Nenhum},
        {u"1\u00a0234,56", eur(123456), ErroQuantia::Nenhum},
        {u"1234.56", eur(123456), ErroQuantia::Nenhum},
        {u"0,07", eur(7), ErroQuantia::Nenhum},
        {u"1.000.000,00", eur(100000000), ErroQuantia::Nenhum},
        {u"1 000 000,00", eur(100000000), ErroQuantia::Nenhum},
        {u"  12  ", eur(1200), ErroQuantia::Nenhum},
        {u"12.5", eur(1250), ErroQuantia::Nenhum},
        {u"12,5", eur(1250), ErroQuantia::Nenhum},
        {u"1.234", eur(123400), ErroQuantia::Nenhum},
        {u"999.999.999,99", eur(99999999999), ErroQuantia::Nenhum},
        {u"", std::nullopt, ErroQuantia::Vazia},
        {u"   ", std::nullopt, ErroQuantia::Vazia},
        {u"1.234.56", std::nullopt, ErroQuantia::Ilegivel},
        {u"1,234,56", std::nullopt, ErroQuantia::Ilegivel},
        {u"12,345", std::nullopt, ErroQuantia::DecimaisAMais},
        {u"0,075", std::nullopt, ErroQuantia::DecimaisAMais},
        {u"0.075", std::nullopt, ErroQuantia::DecimaisAMais},
        {u"1234.567", std::nullopt, ErroQuantia::DecimaisAMais},
        {u"12.3456", std::nullopt, ErroQuantia::DecimaisAMais},
        {u"12,", std::nullopt, ErroQuantia::Ilegivel},
        {u"1.23.456", std::nullopt, ErroQuantia::Ilegivel},
        {u"12.34.567", std::nullopt, ErroQuantia::Ilegivel},
        {u"1.234 567,00", std::nullopt, ErroQuantia::Ilegivel},
        {u"0.500.000", std::nullopt, ErroQuantia::Ilegivel},
        {u"1 234.56", eur(123456), ErroQuantia::Nenhum},
        {u"12.345", eur(1234500), ErroQuantia::Nenhum},
        {u"-12,00", std::nullopt, ErroQuantia::Ilegivel},
        {u"12a", std::nullopt, ErroQuantia::Ilegivel},
        {u"1e3", std::nullopt, ErroQuantia::Ilegivel},
        {u".", std::nullopt, ErroQuantia::Ilegivel},
        {u",50", std::nullopt, ErroQuantia::Ilegivel},
        {u"1234567890123,00", std::nullopt, ErroQuantia::Ilegivel},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        const LeituraQuantia l = LeQuantiaTexto(texto);
        // The text is added to the failure output because the loop has one assertion line for the
        // whole table.
        EXPECT_EQ(l.valor, c.valor) << texto.toStdString();
        EXPECT_EQ(l.erro, c.erro) << texto.toStdString();
    }
}

TEST(QuantiaTest, TheShownAndTheStoredFormsReadBackAsTheSameAmount) {
    // Zero and the largest amount accepted in the table above are included, so both ends of the
    // range make the round trip.
    for (Moeda v : {eur(7), eur(123456), eur(100000000), eur(0), eur(99999999999)}) {
        EXPECT_EQ(LeQuantia(TextoQuantia(v)), v);
        EXPECT_EQ(LeQuantia(QuantiaGuardada(v)), v);
        EXPECT_EQ(MoedaInicial(QuantiaGuardada(v)), v); // as older readers read it
    }
    EXPECT_EQ(TextoQuantia(eur(123456)), QStringLiteral("1.234,56"));
    EXPECT_EQ(TextoQuantia(eur(7)), QStringLiteral("0,07"));
    // The stored form has a decimal dot and no grouping, while the shown form has a decimal comma
    // and grouping dots, so each needs its own reader.
    EXPECT_EQ(QuantiaGuardada(eur(100000000)), QStringLiteral("1000000.00"));
}

TEST(QuantiaTest, TheMessageQuotesTheTextAndSaysWhatIsWrong) {
    EXPECT_TRUE(MensagemQuantia(ErroQuantia::Ilegivel, QStringLiteral("1,2,3"))
                    .contains(QStringLiteral("\"1,2,3\"")));
    EXPECT_TRUE(MensagemQuantia(ErroQuantia::DecimaisAMais, QStringLiteral("0,075"))
                    .contains(QStringLiteral("mais de duas casas decimais")));
}

} // namespace
} // namespace talvex

namespace talvex {
namespace {

TEST(QuantiaGuardadaTest, ReadsWhatThisAndEarlierVersionsStoredAsTheyMeantIt) {
    // Here a single dot is a decimal point whatever follows it: 1.234 is 12340 units, one euro and
    // 23,4 cents, where the typed reading gives 1234,00. Moeda holds four decimals, so 0.006 is
    // kept exactly, as 60.
    const std::pair<const char16_t*, std::optional<Moeda>> casos[] = {
        {u"1234.56", Moeda{12345600}}, {u"1234,56", Moeda{12345600}},
        {u"1.234,56", Moeda{12345600}}, {u"21.5", Moeda{215000}},
        {u"1.234", Moeda{12340}},       {u"0.006", Moeda{60}},
        {u"1 234,56", Moeda{12345600}}, {u"1.234.56", std::nullopt},
        {u"doze", std::nullopt},        {u"", std::nullopt}};
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(LeQuantiaGuardada(QString::fromUtf16(texto)), valor)
            << QString::fromUtf16(texto).toStdString();
}

// A stored 1.234 put in the box unchanged would be read there as 1234,00, a thousand times too
// much. Shown as 1,234 it is refused for its decimals, and the user has to decide.
TEST(QuantiaGuardadaTest, TheBoxShowsAStoredAmountSoItIsNeverTakenAsAnother) {
    EXPECT_EQ(MostraQuantia(QStringLiteral("1234.56")), QStringLiteral("1.234,56"));
    EXPECT_EQ(MostraQuantia(QStringLiteral("1000000.00")), QStringLiteral("1.000.000,00"));
    // more than two decimals stay, and the box refuses them
    EXPECT_EQ(MostraQuantia(QStringLiteral("1.234")), QStringLiteral("1,234"));
    EXPECT_EQ(LeQuantiaTexto(MostraQuantia(QStringLiteral("0.006"))).erro,
              ErroQuantia::DecimaisAMais);
    // Stored text that cannot be read as an amount is shown unchanged, so the user sees what is
    // there.
    EXPECT_EQ(MostraQuantia(QStringLiteral("1.234.56")), QStringLiteral("1.234.56"));
}

} // namespace
} // namespace talvex
