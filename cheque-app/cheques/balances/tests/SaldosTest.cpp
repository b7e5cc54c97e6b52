// The balance routines over a fixture database: which movements and
// cheques each counts, the signs, Null amounts, the date bounds and the
// plain and panel forms of the figures.
#include "Saldos.h"
#include "AmbienteDados.h"

#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::balances;
using teste::euros;

namespace {

// The result of parse is dereferenced unchecked, so pass only valid amounts, with a point before
// the decimals.
Currency eur(const char* v) {
    return *Currency::parse(QString::fromLatin1(v));
}

class Saldos : public ::testing::Test {
  protected:
    // The dates are spread for the mode 2 test: two BCP rows on the working date, one the day
    // after without amounts, and CGD two days after.
    void SetUp() override {
        a.movimento(QStringLiteral("BCP"), euros("100.25"), euros(""));
        a.movimento(QStringLiteral("BCP"), euros(""), euros("300"));
        a.movimento(QStringLiteral("BCP"), euros(""), euros(""), teste::kDataTrabalho.addDays(1));
        a.movimento(QStringLiteral("CGD"), euros("10"), euros("5"),
                    teste::kDataTrabalho.addDays(2));
        // No account code: the 999 would stand out in any total that took this row in.
        a.movimento(QVariant(), euros("999"), euros("999"));
        a.refresca();
    }
    teste::AmbienteDados a;
};

// The figures are what SomaMovimentos should leave in variables that start at zero, and in a count
// that starts at -1.
struct CasoMovimentos {
    const char* conta;
    const char* debito;
    const char* credito;
    long movimentos;
};

class SomaMovimentosCasos : public Saldos, public ::testing::WithParamInterface<CasoMovimentos> {};

TEST_P(SomaMovimentosCasos, SumsTheHoldersRowsAndCountsEveryOne) {
    const CasoMovimentos c = GetParam();
    Currency debito, credito;
    // Starts at -1 so that a count never written can be told from a count of 0.
    long movimentos = -1;
    SomaMovimentos(QString::fromUtf8(c.conta), debito, credito, movimentos);
    EXPECT_EQ(debito, eur(c.debito));
    EXPECT_EQ(credito, eur(c.credito));
    EXPECT_EQ(movimentos, c.movimentos);
    // Holds for the empty selection too, which must end without a message.
    EXPECT_TRUE(a.mensagens.mostradas.empty());
}

INSTANTIATE_TEST_SUITE_P(Contas, SomaMovimentosCasos,
                         ::testing::Values(
                             // rows without amounts count and add nothing
                             CasoMovimentos{"BCP", "100.25", "300", 3},
                             // every row with a code; the row without one is left out
                             CasoMovimentos{"Todos", "110.25", "305", 4},
                             CasoMovimentos{"", "110.25", "305", 4},
                             // an empty selection ends quietly: the caller's values stay
                             CasoMovimentos{"BES", "0", "0", -1}));

TEST_F(Saldos, SaldoDeContaCountsAllRowsOrOnlyThoseAfterTheDate) {
    // A value other than zero, to show that the routine replaces the balance and does not add to
    // it.
    Currency saldo = eur("7");
    SaldoDeConta(QStringLiteral("BCP"), 1, saldo, teste::kDataTrabalho);
    // 300 - 100.25, over all three BCP rows.
    EXPECT_EQ(saldo, eur("199.75"));
    // mode 2: the movements dated on the date itself are left out
    SaldoDeConta(QStringLiteral("BCP"), 2, saldo, teste::kDataTrabalho);
    // Only the row of the following day passes the bound, and it has no amounts.
    EXPECT_EQ(saldo, eur("0"));
    SaldoDeConta(QStringLiteral("CGD"), 2, saldo, teste::kDataTrabalho.addDays(1));
    // The row lies one day after the bound given here, and 5 - 10 = -5.
    EXPECT_EQ(saldo, eur("-5"));
}

TEST_F(Saldos, TotalCCorrentesIsDebitLessCredit) {
    a.movimento(QStringLiteral("BPI"), euros("100"), euros("300"));
    a.refresca();
    // Starts at 1, so a total left untouched would show.
    Currency total = eur("1");
    TotalCCorrentes(QStringLiteral("BPI"), total);
    EXPECT_EQ(total, eur("-200"));
    // The -200 from the call before must give way to 0 for an account without rows.
    TotalCCorrentes(QStringLiteral("BES"), total);
    EXPECT_EQ(total, eur("0"));
}

// With the database closed each routine meets an error other than the quiet NoCurrentRecord, so
// all three must speak up, in the order they are called.
TEST_F(Saldos, ARoutineOnAClosedDatabaseShowsItsMessage) {
    AbreBaseDados(0);
    Currency saldo, debito, credito, total;
    long n = 0;
    SaldoDeConta(QStringLiteral("BCP"), 1, saldo, teste::kDataTrabalho);
    SomaMovimentos(QStringLiteral("BCP"), debito, credito, n);
    TotalCCorrentes(QStringLiteral("BCP"), total);
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(a.mensagens.mostradas.size(), 3u);
    // Two blanks: one ends the routine's own text, the other comes with the number.
    EXPECT_TRUE(
        a.mensagens.mostradas[0].texto.startsWith(QStringLiteral("Erro SaldoDeConta(main):  ")));
    EXPECT_TRUE(a.mensagens.mostradas[1].texto.startsWith(
        QStringLiteral("Erro - Main:(contas Correntes) Nº  ")));
    EXPECT_TRUE(a.mensagens.mostradas[2].texto.startsWith(
        QStringLiteral("Erro TotalCCorrentes (Modulo) nº  ")));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Vantor 64"));
    // Opened again so the fixture ends with its database in the usual state.
    AbreBaseDados(2);
}

// Each cheque tests one condition. Number 4 is dated on the working date itself and number 5 is
// not printed, so both stay out; either one would add 99 to the total.
TEST_F(Saldos, PreDatedChequesArePrintedAndDatedAfterTheWorkingDate) {
    const QDate amanha = teste::kDataTrabalho.addDays(1);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("1"), QStringLiteral("21.5"), amanha, true);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("2"), QStringLiteral("10,25"),
             amanha.addDays(30), true);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("3"), QString(), amanha,
             true); // counts, adds nothing
    a.cheque(QStringLiteral("BCP"), QStringLiteral("4"), QStringLiteral("99"), teste::kDataTrabalho,
             true);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("5"), QStringLiteral("99"), amanha, false);
    a.cheque(QStringLiteral("CGD"), QStringLiteral("1"), QStringLiteral("1"), amanha, true);
    a.refresca();
    PreDatados p = SomaChequesPreDatados(QStringLiteral("BCP"), teste::kDataTrabalho);
    EXPECT_EQ(p.cheques, 3);
    // 21.5 + 10.25: the point and the comma are both read as the decimal mark.
    EXPECT_EQ(p.total, eur("31.75"));
    p = SomaChequesPreDatados(QStringLiteral("Todos"), teste::kDataTrabalho);
    EXPECT_EQ(p.cheques, 4);
    // The CGD cheque of 1 joins the three of BCP.
    EXPECT_EQ(p.total, eur("32.75"));
    // Unlike SomaMovimentos, an empty text does not stand for every account here: it is looked up
    // as an account code and finds nothing.
    p = SomaChequesPreDatados(QString(), teste::kDataTrabalho);
    EXPECT_EQ(p.cheques, 0);
    EXPECT_TRUE(p.ilegiveis.isEmpty());
    EXPECT_EQ(AvisoQuantiasIlegiveis(p), QString());
}

TEST_F(Saldos, AnUnreadableAmountIsNamedNeverSummedAsZero) {
    const QDate amanha = teste::kDataTrabalho.addDays(1);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("1"), QStringLiteral("100.00"), amanha, true);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("2"), QStringLiteral("abc"), amanha, true);
    a.cheque(QStringLiteral("BCP"), QStringLiteral("3"), QStringLiteral("1.234.56"), amanha, true);
    a.refresca();
    const PreDatados p = SomaChequesPreDatados(QStringLiteral("BCP"), teste::kDataTrabalho);
    // The two unreadable cheques are counted although only the 100 is summed, so the count and the
    // total cover different sets of cheques.
    EXPECT_EQ(p.cheques, 3);
    EXPECT_EQ(p.total, eur("100"));
    EXPECT_EQ(p.ilegiveis, (QStringList{QStringLiteral("BCP Nº 2"), QStringLiteral("BCP Nº 3")}));
    // Two names call for the plural sentence; a single one has its own wording.
    EXPECT_EQ(AvisoQuantiasIlegiveis(p),
              QStringLiteral("Os cheques BCP Nº 2, BCP Nº 3 têm uma quantia que não se lê e não "
                             "estão somados. Corrija a quantia no formulário dos cheques."));
}

// Shared by the two text suites below. A null esperado is understood only by ValorQuantia;
// TextoSaldo reads it unconditionally and needs a text in every case.
struct CasoTexto {
    const char* entrada;
    const char* esperado;
};

class ValorQuantia : public ::testing::TestWithParam<CasoTexto> {};

// esperado null: no amount, never taken for 0.
TEST_P(ValorQuantia, ReadsPointOrCommaBeforeTheCents) {
    const auto v = ValorQuantiaCheque(QString::fromUtf8(GetParam().entrada));
    // Tested first, because eur cannot take a null pointer.
    if (!GetParam().esperado)
        EXPECT_FALSE(v.has_value()) << v->toString().toStdString();
    else
        EXPECT_EQ(v, eur(GetParam().esperado));
}

// A point followed by a comma is a thousands mark, so "1.234,5" is 1234.5, while a point alone is
// the decimal mark and "1.234" stays 1.234. A blank between thousands is accepted; scattered
// blanks, two points, letters and an empty text give no amount.
INSTANTIATE_TEST_SUITE_P(Textos, ValorQuantia,
                         ::testing::Values(CasoTexto{"21.5", "21.5"}, CasoTexto{"21,5", "21.5"},
                                           CasoTexto{" 1 2 , 50", nullptr},
                                           CasoTexto{"1.234,5", "1234.5"},
                                           CasoTexto{"1 234,56", "1234.56"},
                                           CasoTexto{"1.234", "1.234"}, CasoTexto{"0.006", "0.006"},
                                           CasoTexto{"1.234.56", nullptr},
                                           CasoTexto{"abc", nullptr}, CasoTexto{"", nullptr}));

class TextoSaldo : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoSaldo, IsPlainWithTheRegionalSeparator) {
    EXPECT_EQ(TextoSaldoSimples(eur(GetParam().entrada)), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Saldos, TextoSaldo,
                         ::testing::Values(CasoTexto{"-50.5", "-50,5"}, CasoTexto{"120", "120"},
                                           CasoTexto{"1234567.0001", "1234567,0001"},
                                           CasoTexto{"0", "0"}));

// Amounts count in ten-thousandths, so 0.9999 is the last one below the threshold and 1 the first
// one on it; nothing lies between the two.
TEST(CorSaldo, TheThresholdIsOneEuro) {
    EXPECT_EQ(CorSaldo(eur("-50.5")), kCorSaldoBaixo);
    EXPECT_EQ(CorSaldo(eur("0.5")), kCorSaldoBaixo);
    EXPECT_EQ(CorSaldo(eur("0.9999")), kCorSaldoBaixo);
    EXPECT_EQ(CorSaldo(eur("1")), kCorSaldoPositivo);
    EXPECT_EQ(CorSaldo(eur("250")), kCorSaldoPositivo);
}

} // namespace
