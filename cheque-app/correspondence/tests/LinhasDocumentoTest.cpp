// Document lines of the payment notice: inserting, changing and deleting
// lines, the running balance and the totals.
#include "LinhasDocumento.h"

#include <gtest/gtest.h>

using namespace talvex::correspondence;

namespace {

// Only rows before the next free one are read, so the blank rows of the table never appear in the
// result.
QStringList coluna(const LinhasDocumento& l, int col) {
    QStringList r;
    for (int i = 0; i < l.proximaLinha(); ++i)
        r << l.linhas()[static_cast<std::size_t>(i)][static_cast<std::size_t>(col)];
    return r;
}

// Starting point for tests that need a cheque in row 0. The next free row is set to 1 so that
// later lines go below it, and the totals are computed before returning. EXPECT is used because
// ASSERT can't return from a function that has a result.
LinhasDocumento comCheque() {
    LinhasDocumento l;
    l.defineProximaLinha(1);
    EXPECT_TRUE(l.insereLinhaCheque(QStringLiteral("0042"), QStringLiteral("BCP"),
                                    QStringLiteral("500.00")));
    l.calculaExtracto();
    return l;
}

} // namespace

TEST(LinhasDocumento, ChequeEDebitoDaoSaldoCorrido) {
    LinhasDocumento l = comCheque();
    EXPECT_EQ(l.linhas()[0][ColDescricao], QStringLiteral("N/ Cheque Nº0042 sobre o Banco BCP"));
    EXPECT_EQ(l.proximaLinha(), 1);
    ASSERT_TRUE(l.gravaLinha(QStringLiteral("Factura 7"), QStringLiteral("200,00"),
                             QStringLiteral("0"), std::nullopt));
    // Each balance is the one before plus debit minus credit: 0 - 500 = -500, then -500 + 200 =
    // -300.
    EXPECT_EQ(coluna(l, ColSaldo), (QStringList{"-500,00", "-300,00"}));
    EXPECT_EQ(coluna(l, ColDebito), (QStringList{"0,00", "200,00"}));
    EXPECT_EQ(l.totalDebito(), QStringLiteral("200,00"));
    EXPECT_EQ(l.totalCredito(), QStringLiteral("500,00"));
    EXPECT_EQ(l.totalSaldo(), QStringLiteral("-300,00"));
    EXPECT_EQ(l.proximaLinha(), 2);
}

TEST(LinhasDocumento, ValoresGrandesComSeparadores) {
    LinhasDocumento l;
    // Input takes a decimal comma without grouping, while the stored text gains dots between
    // thousands and a second decimal.
    ASSERT_TRUE(l.gravaLinha(QStringLiteral("Obra"), QStringLiteral("1234567,5"),
                             QStringLiteral("0"), std::nullopt));
    EXPECT_EQ(l.linhas()[0][ColDebito], QStringLiteral("1.234.567,50"));
    EXPECT_EQ(l.totalDebito(), QStringLiteral("1.234.567,50"));
}

TEST(LinhasDocumento, DescricaoVaziaNaoInsere) {
    LinhasDocumento l = comCheque();
    // A full copy of the rows shows that a refused line leaves every cell unchanged, not just the
    // row count.
    const auto antes = l.linhas();
    EXPECT_FALSE(l.gravaLinha(QString(), QStringLiteral("5"), QStringLiteral("0"), std::nullopt));
    EXPECT_EQ(l.linhas(), antes);
    EXPECT_EQ(l.proximaLinha(), 1);
}

TEST(LinhasDocumento, InserirDuasVezesDaDuasLinhas) {
    LinhasDocumento l;
    // Equal lines are not merged: each insertion takes its own row, and 0,50 + 0,50 gives 1,00.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(l.gravaLinha(QStringLiteral("Renda"), QStringLiteral("0,50"),
                                 QStringLiteral("0"), std::nullopt));
    EXPECT_EQ(coluna(l, ColDescricao), (QStringList{"Renda", "Renda"}));
    EXPECT_EQ(coluna(l, ColDebito), (QStringList{"0,50", "0,50"}));
    EXPECT_EQ(l.totalDebito(), QStringLiteral("1,00"));
}

TEST(LinhasDocumento, AmbosAZeroNaoMudaTotais) {
    LinhasDocumento l = comCheque();
    // A line with neither debit nor credit is still accepted as a note, and it repeats the balance
    // of the row above.
    ASSERT_TRUE(l.gravaLinha(QStringLiteral("Nota"), QStringLiteral("0"), QStringLiteral("0"),
                             std::nullopt));
    EXPECT_EQ(coluna(l, ColDebito), (QStringList{"0,00", "0,00"}));
    EXPECT_EQ(coluna(l, ColSaldo), (QStringList{"-500,00", "-500,00"}));
    EXPECT_EQ(l.totalSaldo(), QStringLiteral("-500,00"));
}

TEST(LinhasDocumento, EliminarAUnicaLinhaVoltaAoCheque) {
    LinhasDocumento l = comCheque();
    ASSERT_TRUE(l.gravaLinha(QStringLiteral("Factura"), QStringLiteral("200"), QStringLiteral("0"),
                             std::nullopt));
    ASSERT_TRUE(l.eliminaLinha(1));
    EXPECT_EQ(l.proximaLinha(), 1);
    EXPECT_EQ(l.totalDebito(), QStringLiteral("0,00"));
    // Deleting recalculates the totals by itself, as calculaExtracto is not called here.
    EXPECT_EQ(l.totalSaldo(), QStringLiteral("-500,00"));
    EXPECT_FALSE(l.eliminaLinha(1)); // an empty row holds nothing to delete
}

TEST(LinhasDocumento, AlterarGuardaAUltimaColunaEOLugar) {
    LinhasDocumento l;
    ASSERT_TRUE(
        l.gravaLinha(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0"), std::nullopt));
    ASSERT_TRUE(
        l.gravaLinha(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("0"), std::nullopt));
    // The last argument names the row to change, where std::nullopt means a new one. Changing row
    // 0 also moves the balances below it: -5, then -5 + 2 = -3.
    ASSERT_TRUE(l.gravaLinha(QStringLiteral("A2"), QStringLiteral("0"), QStringLiteral("5"), 0));
    EXPECT_EQ(coluna(l, ColDescricao), (QStringList{"A2", "B"}));
    EXPECT_EQ(coluna(l, ColSaldo), (QStringList{"-5,00", "-3,00"}));
    EXPECT_EQ(l.proximaLinha(), 2);
}

TEST(LinhasDocumento, ChequeSemValorNumericoNaoEntra) {
    // Refused are empty text, letters, dots that don't form groups of three, and a value with
    // three decimals. A refused cheque must leave row 0 empty.
    for (const char* q : {"", "abc", "1.234.56", "1.2.3", "0,075"}) {
        LinhasDocumento l;
        EXPECT_FALSE(
            l.insereLinhaCheque(QStringLiteral("1"), QStringLiteral("B"), QString::fromUtf8(q)))
            << q;
        EXPECT_FALSE(l.temLinha(0));
    }
    LinhasDocumento l;
    // A single point followed by one digit is read as a decimal point, so "4567.5" becomes
    // 4.567,50. The debit stays empty, not "0,00", until the totals are calculated.
    EXPECT_TRUE(
        l.insereLinhaCheque(QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("4567.5")));
    EXPECT_EQ(l.linhas()[0][ColCredito], QStringLiteral("4.567,50"));
    EXPECT_EQ(l.linhas()[0][ColDebito], QString());
    EXPECT_TRUE(
        l.insereLinhaCheque(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("1.234,56")));
    // The second cheque overwrites the first, since a cheque goes into row 0 whatever it already
    // holds.
    EXPECT_EQ(l.linhas()[0][ColCredito], QStringLiteral("1.234,56"));
}

TEST(LinhasDocumento, LimpaVoltaASeteLinhasEmBranco) {
    LinhasDocumento l;
    // Nine lines go past the seven rows of a blank table, so clearing must also bring the size
    // back down.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(l.gravaLinha(QStringLiteral("L%1").arg(i), QStringLiteral("1"),
                                 QStringLiteral("0"), std::nullopt));
    l.limpa();
    EXPECT_EQ(l.linhas().size(), 7u);
    EXPECT_FALSE(l.temLinha(0));
    // A cleared total is plain "0", not the "0,00" that a calculation would write.
    EXPECT_EQ(l.totalDebito(), QStringLiteral("0"));
    l.calculaExtracto();
    // Calculating over a blank table finds no lines, so the next free row is the first one.
    EXPECT_EQ(l.proximaLinha(), 0);
}
