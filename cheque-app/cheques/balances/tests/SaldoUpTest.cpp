// The balance panel on a fixture database: figures and colours of the
// balance box, the movement count, the pre-dated section, the holder
// choice and the rights check on activation.
#include "SaldoUp.h"
#include "AmbienteDados.h"
#include "ListaOrdenada.h"
#include "Saldos.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "talvex/runtime/AjudasCampo.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::balances;
using teste::euros;

namespace {

// pintaFundo paints the box through the palette's Window role, so the colour is read back from the
// same role.
QColor fundo(const QLabel* l) {
    return l->palette().color(QPalette::Window);
}

class Painel : public ::testing::Test {
  protected:
    // The balances follow from these two rows: BCP 30 - 80.50 = -50.50, CGD 250, both together
    // 199.50.
    void SetUp() override {
        a.conta(QStringLiteral("BCP"));
        a.conta(QStringLiteral("CGD"));
        a.movimento(QStringLiteral("BCP"), euros("80.5"), euros("30"));
        a.movimento(QStringLiteral("CGD"), euros(""), euros("250"));
        a.refresca();
        // Given out of letter order on purpose, so that the sorted list is the work of
        // adicionaOrdenado.
        for (const QString& s : {QStringLiteral("CGD"), QStringLiteral("BCP"), kTodos})
            adicionaOrdenado(painel.titular(), s);
    }
    // Setting the edit text does not emit activated, so the refresh is asked for here. It goes
    // through the free function, which finds the panel by the pointer its constructor set.
    void escolhe(const QString& titular) {
        painel.titular()->setEditText(titular);
        ActualizaSaldos();
    }
    // Declared before the panel, so the database is open before the panel is built and outlives
    // it.
    teste::AmbienteDados a;
    SaldoUp painel;
};

TEST_F(Painel, StartsWithZeroFiguresAndTodos) {
    // the list is sorted and its text stays as it was
    EXPECT_EQ(painel.titular()->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(painel.titular()->itemText(0), QStringLiteral("BCP"));
    EXPECT_EQ(painel.titular()->itemText(2), QStringLiteral("Todos"));
    // No refresh has run yet: these texts come from the form itself.
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(painel.caixaNcheques()->text(), QStringLiteral("0"));
    EXPECT_EQ(painel.windowTitle(), QStringLiteral("Saldo C/C"));
    EXPECT_FALSE(painel.preDatadosVisiveis());
}

TEST_F(Painel, ANegativeBalanceIsRedAndAPositiveOneGreen) {
    escolhe(QStringLiteral("BCP"));
    EXPECT_EQ(painel.caixaDebito()->text(), QStringLiteral("80,50"));
    EXPECT_EQ(painel.caixaCredito()->text(), QStringLiteral("30,00"));
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("-50,50"));
    EXPECT_EQ(painel.caixaMovimentos()->text(), QStringLiteral("1"));
    // kCorSaldoBaixo is 0x8080FF with blue in the high byte and red in the low one: red FF = 255,
    // green and blue 80 = 128.
    EXPECT_EQ(fundo(painel.caixaSaldo()), QColor(255, 128, 128));

    escolhe(QStringLiteral("CGD"));
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("250,00"));
    EXPECT_EQ(fundo(painel.caixaSaldo()), QColor(0, 255, 0));

    escolhe(kTodos);
    // Credits 30 + 250 less debit 80.50.
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("199,50"));
    EXPECT_EQ(painel.caixaMovimentos()->text(), QStringLiteral("2"));
}

// SomaMovimentos ends quietly for an account with no rows, so the panel shows the zeros it started
// from. The count format has no compulsory digit, so 0 gives an empty text, while the amounts
// still show "0,00".
TEST_F(Painel, AnAccountWithoutMovementsShowsZerosAndAnEmptyCount) {
    escolhe(QStringLiteral("BES"));
    EXPECT_EQ(painel.caixaDebito()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(painel.caixaMovimentos()->text(), QString());
    EXPECT_EQ(fundo(painel.caixaSaldo()), CorBGR(kCorSaldoBaixo));
}

// 100.004 shows as 100,00 and 0.006 as 0,01, so the real balance must be 99,99. Taken from the
// exact amounts it would be 99.998, shown as 100,00.
TEST_F(Painel, TheRealBalanceIsTheDifferenceOfTheFiguresAsShown) {
    a.movimento(QStringLiteral("BPI"), euros(""), euros("100.004"));
    a.cheque(QStringLiteral("BPI"), QStringLiteral("7"), QStringLiteral("0.006"),
             teste::kDataTrabalho.addDays(1), true);
    a.refresca();
    escolhe(QStringLiteral("BPI"));
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("100,00"));
    EXPECT_EQ(painel.caixaNcheques()->text(), QStringLiteral("1"));
    EXPECT_EQ(painel.caixaPreSaldo()->text(), QStringLiteral("0,01"));
    EXPECT_EQ(painel.caixaSaldoReal()->text(), QStringLiteral("99,99"));
    // the shared cheque view is left on the whole table
    EXPECT_EQ(RsTabela1.recordCount(), 1);
}

TEST_F(Painel, AChoiceInTheHolderListRefreshes) {
    painel.titular()->setCurrentIndex(painel.titular()->findText(QStringLiteral("CGD")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal the panel listens to is sent by hand.
    emit painel.titular()->activated(painel.titular()->currentIndex());
    EXPECT_EQ(painel.caixaSaldo()->text(), QStringLiteral("250,00"));
}

TEST_F(Painel, WithoutTheRightToSeeBalancesTheTotalsGiveWayToThePicture) {
    NomeUtilizador = QStringLiteral("ana");
    // The only 0 stands in fourth place, and for this user it is enough to refuse the totals.
    PermissoesUtilizador = QStringLiteral("11101111");
    painel.activada();
    EXPECT_FALSE(painel.totaisVisiveis());
    PermissoesUtilizador = QStringLiteral("11111111");
    painel.activada();
    EXPECT_FALSE(painel.totaisVisiveis()); // nothing brings them back while open

    // A new panel is needed, because the first one has hidden its totals for good. The
    // supervisor's name outweighs a permission text made up of zeros.
    SaldoUp outro;
    NomeUtilizador = QStringLiteral("[Supervisor]");
    PermissoesUtilizador = QStringLiteral("00000000");
    outro.activada();
    EXPECT_TRUE(outro.totaisVisiveis());
}

TEST_F(Painel, ThePreDatedSectionGrowsThePanel) {
    const int antes = painel.height();
    painel.mostraPreDatados();
    EXPECT_TRUE(painel.preDatadosVisiveis());
    // 6150 twips are 410 pixels, against 3285 / 15 = 219 at the start. The panel has no MDI window
    // here, so only its own height changes.
    EXPECT_EQ(painel.height(), 6150 / 15);
    EXPECT_GT(painel.height(), antes);
}

} // namespace
