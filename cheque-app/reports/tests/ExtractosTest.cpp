// The account statements: the rows of each listed account (separator,
// account, rule, previous balance, movements with a running balance and
// their tick), the accounts "Só com Saldo" leaves out, counters and totals.
#include "Extractos.h"
#include "AmbienteRelatorios.h"
#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::reports;
using Tipo = LinhaExtractos::Tipo;
using Visto = LinhaExtractos::Visto;

namespace {

// Fills the database with a few accounts and movements and checks the grid of rows that constroi
// makes of them. Each test declares its AmbienteRelatorios, adds data, calls refresca and then
// constroi on an Extractos, whose rows, counters and totals are read back. Row 0 is the heading,
// the built rows start at 1, insercao is the first row after them and eight empty rows close the
// grid. Every call uses the period from 1 to 15 March 2026, and balances are credit less debit.
QDate d(int mes, int dia) {
    return QDate(2026, mes, dia);
}
// Upper end of the account range. Thirteen z sort after the codes used here, so the range from "0"
// to z13 takes them all in.
const QString z13(13, 'z');

// Each account is a case of its own around the start date. A brings 100 - 30 = 70 forward and ends
// at 70 - 20 + 10 = 60; B has only an earlier debit of 80; C goes from -50 to zero on the start
// date itself; D has no movements. The expected counts and totals in the tests are worked out from
// these amounts, so a change here moves them.
void movimentosDeTeste(teste::AmbienteRelatorios& a) {
    for (const char* s : {"A", "B", "C", "D"})
        a.conta(s);
    a.movimento("A", d(2, 1), "", "100");
    a.movimento("A", d(2, 20), "30", "");
    // Entered before the movement of 5 March, although the rows are expected in date order. A Null
    // tick means no mark, true gives Certo and false gives Cruz.
    a.movimento("A", d(3, 10), "", "10", "Depósito", QVariant());
    a.movimento("A", d(3, 5), "20", "", "Cheque 1", true);
    a.movimento("A", d(3, 16), "999", ""); // after the period
    a.movimento("B", d(1, 10), "80", "");
    a.movimento("C", d(2, 27), "50", "");
    a.movimento("C", d(3, 1), "", "50", "Acerto", false); // on the start date
    a.refresca();
}

// The part of a row that confere compares. The texts are borrowed pointers, so what they point to
// must live until confere returns.
struct Esperada {
    Tipo tipo;
    const char* c0;
    const char* c1;
    const char* c3;
    const char* c4;
    const char* c5;
    Visto visto = Visto::Nenhum;
};

// The sizes are asserted first, as a wrong count would send the loop past the built rows; a failed
// ASSERT leaves confere but not the calling test. For 19 expected rows insercao must be 20 and
// linhasGrelha 28, with rows 20 to 27 empty.
void confere(const Extractos& e, const std::vector<Esperada>& linhas) {
    ASSERT_EQ(e.insercao(), int(linhas.size()) + 1);
    ASSERT_EQ(e.linhasGrelha(), int(linhas.size()) + 9);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LinhaExtractos& l = e.linha(int(i) + 1);
        const Esperada& x = linhas[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(l.tipo, x.tipo);
        // A separator is known by its marker and its 17 characters in cell 5 alone; the empty
        // texts given for it in the expected row are not compared.
        if (x.tipo == Tipo::Separador) {
            EXPECT_EQ(l.celulas[0], MarcaSeparador());
            EXPECT_EQ(l.celulas[5], QString(17, QChar(0xAB)));
            continue;
        }
        EXPECT_EQ(l.celulas[0], x.c0);
        EXPECT_EQ(l.celulas[1], x.c1);
        EXPECT_EQ(l.celulas[3], x.c3);
        EXPECT_EQ(l.celulas[4], x.c4);
        EXPECT_EQ(l.celulas[5], x.c5);
        EXPECT_EQ(l.visto, x.visto);
        // The tests do not set the value of cell 2, so it need only be filled and repeated in cell
        // 10.
        if (x.tipo == Tipo::Movimento) {
            EXPECT_FALSE(l.celulas[2].isEmpty());
            EXPECT_EQ(l.celulas[10], l.celulas[2]);
        }
    }
    for (int r = int(linhas.size()) + 1; r < e.linhasGrelha(); ++r)
        EXPECT_EQ(e.linha(r).tipo, Tipo::Vazia);
}

const QString regua26(26, '-');

TEST(Extractos, EveryAccountWithItsPreviousBalanceAndRunningBalanceUnderTodos) {
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    Extractos e;
    ASSERT_TRUE(e.constroi("0", z13, d(3, 1), d(3, 15), false));
    // The expected rows keep only pointers into r and r52, so both must outlive the call to
    // confere.
    const QByteArray r = regua26.toUtf8();
    const QByteArray r52 = QString(52, '-').toUtf8();
    confere(e, {{Tipo::Separador, "", "", "", "", ""},
                {Tipo::Conta, "A", "Nome A", "", "", ""},
                {Tipo::Regua, r.constData(), r52.constData(), "", "", ""},
                {Tipo::SaldoAnterior, "", "Saldo Anterior Credor", "0,00", "70,00", ""},
                {Tipo::Movimento, "05-03-2026", "Cheque 1", "20,00", "", "50,00", Visto::Certo},
                {Tipo::Movimento, "10-03-2026", "Depósito", "", "10,00", "60,00"},
                {Tipo::Separador, "", "", "", "", ""},
                {Tipo::Conta, "B", "Nome B", "", "", ""},
                {Tipo::Regua, r.constData(), r52.constData(), "", "", ""},
                {Tipo::SaldoAnterior, "", "Saldo Anterior Devedor", "80,00", "0,00", ""},
                {Tipo::Separador, "", "", "", "", ""},
                {Tipo::Conta, "C", "Nome C", "", "", ""},
                {Tipo::Regua, r.constData(), r52.constData(), "", "", ""},
                {Tipo::SaldoAnterior, "", "Saldo Anterior Devedor", "50,00", "0,00", ""},
                {Tipo::Movimento, "01-03-2026", "Acerto", "", "50,00", "0,00", Visto::Cruz},
                {Tipo::Separador, "", "", "", "", ""},
                {Tipo::Conta, "D", "Nome D", "", "", ""},
                {Tipo::Regua, r.constData(), r52.constData(), "", "", ""},
                {Tipo::SaldoAnterior, "", "Saldo Anterior Liquidado", "0,00", "0,00", ""}});
    // confere does not look at cell 2 of this type of row. It must hold one blank, not an empty
    // text.
    EXPECT_EQ(e.linha(4).celulas[2], " ");
    EXPECT_EQ(e.contas, 4);
    EXPECT_EQ(e.movimentos, 3);
    // Previous balances count in the totals: debits 20 + 80 + 50 = 150, credits 70 + 10 + 50 =
    // 130.
    EXPECT_EQ(e.totalDebito, Currency::fromUnits(150));
    EXPECT_EQ(e.totalCredito, Currency::fromUnits(130));
    EXPECT_EQ(e.totalSaldo(), -Currency::fromUnits(20)); // the rows' sign
}

TEST(Extractos, SoComSaldoLeavesOutAccountsWhoseMovementsNetToZero) {
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    a.conta("E");
    a.movimento("E", d(3, 3), "", "0.004"); // shows as 0,00: left out
    a.conta("F");
    a.movimento("F", d(3, 3), "", "0.5");
    a.refresca();
    Extractos e;
    ASSERT_TRUE(e.constroi("0", z13, d(3, 1), d(3, 15), true));
    QStringList listadas;
    for (int r = 1; r < e.insercao(); ++r)
        if (e.linha(r).tipo == Tipo::Conta) listadas << e.linha(r).celulas[0];
    EXPECT_EQ(listadas, (QStringList{"A", "B", "F"}));
    // B stays on its previous balance alone, while C drops out at -50 + 50 = 0. Accounts left out
    // count nowhere: the three movements are two of A and one of F.
    EXPECT_EQ(e.contas, 3);
    EXPECT_EQ(e.movimentos, 3);
    // 0,50 counts in the totals like any other positive amount.
    EXPECT_EQ(e.totalCredito, Currency::fromUnits(80) + Currency::fromDouble(0.5));
    EXPECT_EQ(e.totalDebito, Currency::fromUnits(100));
}

TEST(Extractos, ARangeWithoutAccountsLeavesTheHeadingAndEightEmptyRows) {
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    Extractos e;
    // A full result first, so that the next call has rows, counters and totals to clear.
    e.constroi("0", z13, d(3, 1), d(3, 15), false);
    // A range that matches no account is not a failure, so constroi still returns true.
    ASSERT_TRUE(e.constroi("zz", "a", d(3, 1), d(3, 15), false));
    EXPECT_EQ(e.linhasGrelha(), 9);
    EXPECT_EQ(e.insercao(), 1);
    EXPECT_EQ(e.contas, 0);
    EXPECT_EQ(e.movimentos, 0);
    EXPECT_EQ(e.totalSaldo(), Currency{});
}

TEST(Extractos, TheTotalBalanceHasTheSignOfTheRowsBalance) {
    teste::AmbienteRelatorios a;
    a.conta("A");
    a.movimento("A", d(3, 2), "", "1234.56");
    a.refresca();
    Extractos e;
    e.constroi("0", z13, d(3, 1), d(3, 15), true);
    // Rows 1 to 4 are the separator, the account, the rule and the previous balance, so row 5 is
    // the first movement.
    EXPECT_EQ(e.linha(5).celulas[4], "1.234,56");
    EXPECT_EQ(e.linha(5).celulas[5], "1.234,56");
    EXPECT_EQ(e.totalSaldo(), Currency::fromDouble(1234.56));

    // a debit of a million: the rows and the total are both negative
    a.movimento("A", d(3, 3), "1000001.30", "");
    a.refresca();
    e.constroi("0", z13, d(3, 1), d(3, 15), false);
    EXPECT_EQ(e.linha(6).celulas[5], "-998.766,74");
    EXPECT_EQ(e.totalSaldo(), Currency::fromDouble(1234.56) - Currency::fromDouble(1000001.30));
}

TEST(Extractos, ADatabaseFailureIsReportedWithTheRowsReachedSoFar) {
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    Extractos e;
    // Closed once the data is in place, so that it is constroi itself that meets the failure.
    BaseDados.close();
    EXPECT_FALSE(e.constroi("0", z13, d(3, 1), d(3, 15), false));
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    EXPECT_TRUE(a.mensagens.mostradas.back().texto.startsWith("Erro Contas nº "));
    EXPECT_EQ(e.linhasGrelha(), 9);
}

} // namespace
