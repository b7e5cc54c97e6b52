// The users form offscreen over a fixture database: the list, choosing a
// user (its code never shown), saving by name whatever the letter case,
// refusals, deleting after the question, and a disk that takes nothing.
#include "Utilizadores.h"
#include "Fixture.h"

#include "CodigoAcesso.h"
#include "talvex/testsupport/DiscoMorto.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace talvex::admin;
using talvex::shellui::confereCodigo;

namespace {
// Column 0 holds the name. A row without an item gives a null string, so a comparison with an
// expected name fails instead of the helper reading through a null pointer.
QString nomeNaLinha(const Utilizadores& f, int r) {
    const auto* i = f.ui.Listagem->item(r, 0);
    return i ? i->text() : QString();
}
} // namespace

TEST(FormUtilizadores, EmptyListShowsSevenBlankRowsAndNoMessage) {
    teste::BaseTeste b;
    Utilizadores f;
    // The seven blank rows come on top of the users, not as a minimum: with one user stored the
    // next test expects 7 + 1 = 8.
    EXPECT_EQ(f.ui.Listagem->rowCount(), 7);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Gestão de Utilizadores"));
    EXPECT_TRUE(b.mensagens.mostradas.empty());
}

TEST(FormUtilizadores, ChoosingAUserTicksItsRightsAndHidesItsCode) {
    teste::BaseTeste b;
    const QString hash = talvex::shellui::cifraCodigo(QStringLiteral("4321"));
    // Rows go in before the form is built, because the list is expected to be filled as soon as
    // the constructor returns.
    b.tabela(1, "Ana", hash, "110011");
    Utilizadores f;
    EXPECT_EQ(f.ui.Listagem->rowCount(), 8);
    f.escolhe(0);
    EXPECT_EQ(f.ui.Nome->text(), QStringLiteral("Ana"));
    // The box may show something in place of the code, but neither the stored value nor any text
    // with a '$' in it.
    EXPECT_NE(f.ui.Pass->text(), hash);
    EXPECT_FALSE(f.ui.Pass->text().contains(u'$'));
    EXPECT_EQ(f.ui.Pass->echoMode(), QLineEdit::Password);
    // Each character of the rights string is one tick box, in the order Acertos, Contas,
    // Listagens, saldos, EliminarCheques, EliminaCC. "110011" therefore leaves only the third and
    // fourth clear.
    EXPECT_TRUE(f.ui.Acertos->isChecked());
    EXPECT_TRUE(f.ui.Contas->isChecked());
    EXPECT_FALSE(f.ui.Listagens->isChecked());
    EXPECT_FALSE(f.ui.saldos->isChecked());
    EXPECT_TRUE(f.ui.EliminarCheques->isChecked());
    EXPECT_TRUE(f.ui.EliminaCC->isChecked());
    // Saved unchanged: the same rights and the same stored code.
    f.grava();
    const auto l = b.linhasDoTipo(1);
    // Still one row, so saving a chosen user updates it and does not add a second. The ASSERT also
    // guards the l[0] reads below.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].permissoes, QStringLiteral("110011"));
    EXPECT_EQ(l[0].valor, hash);
}

TEST(FormUtilizadores, SavingANameDifferingOnlyInCaseUpdatesThatRow) {
    teste::BaseTeste b;
    b.tabela(1, "Ana", talvex::shellui::cifraCodigo(QStringLiteral("1")), "000000");
    Utilizadores f;
    f.novo();
    // No row is chosen in this test, so the stored "Ana" can be matched only through the name
    // typed here.
    f.ui.Nome->setText(QStringLiteral("ANA"));
    QTest::keyClicks(f.ui.Pass, QStringLiteral("77"));
    QTest::keyClicks(f.ui.Cpass, QStringLiteral("77"));
    f.ui.saldos->setChecked(true);
    QTest::mouseClick(f.ui.gravar, Qt::LeftButton);
    const auto l = b.linhasDoTipo(1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].designacao, QStringLiteral("ANA"));
    // saldos is the fourth box, hence the 1 in fourth place; the old "000000" has been replaced.
    EXPECT_EQ(l[0].permissoes, QStringLiteral("000100"));
    // The stored value is a cifra of the code, so the new code is checked with confereCodigo and
    // not by comparing strings.
    EXPECT_TRUE(confereCodigo(l[0].valor, QStringLiteral("77")));
    EXPECT_EQ(nomeNaLinha(f, 0), QStringLiteral("ANA"));
    EXPECT_EQ(f.ui.Nome->text(), QStringLiteral("ANA"));
}

TEST(FormUtilizadores, CodeBoxesTakeOnlyNumerals) {
    teste::BaseTeste b;
    Utilizadores f;
    // Real key events are needed: QLineEdit does not apply a validator to setText. The letter is
    // dropped and the numeral after it is still taken.
    QTest::keyClicks(f.ui.Pass, QStringLiteral("1a2"));
    EXPECT_EQ(f.ui.Pass->text(), QStringLiteral("12"));
}

TEST(FormUtilizadores, DifferingCodesAndReservedNamesAreRefusedWithAMessage) {
    teste::BaseTeste b;
    Utilizadores f;
    f.ui.Nome->setText(QStringLiteral("Rui"));
    f.ui.Pass->setText(QStringLiteral("1"));
    f.ui.Cpass->setText(QStringLiteral("2"));
    f.grava();
    f.ui.Nome->setText(QStringLiteral("[Supervisor]"));
    // The confirmation now equals the "1" set in Pass above, so the two refusals that follow are
    // about the name and not about differing codes.
    f.ui.Cpass->setText(QStringLiteral("1"));
    f.grava();
    f.ui.Nome->setText(QStringLiteral("geral"));
    f.grava();
    // One message for each of the three grava calls; the count is asserted first because the
    // entries are then read by index.
    ASSERT_EQ(b.mensagens.mostradas.size(), 3u);
    EXPECT_EQ(b.mensagens.mostradas[0],
              (talvex::shellui::Mensagem{"Dados incorrectos.", "Erro de operação",
                                         talvex::Icone::Critico, talvex::Botoes::Ok}));
    EXPECT_TRUE(b.mensagens.mostradas[1].texto.contains(QStringLiteral("[Supervisor]")));
    EXPECT_TRUE(b.mensagens.mostradas[2].texto.contains(QStringLiteral("reservado")));
    EXPECT_TRUE(b.linhas().empty());
}

TEST(FormUtilizadores, DoubleClickAsksThenDeletesOnYes) {
    teste::BaseTeste b;
    b.tabela(1, "Ana", {}, "111111");
    b.tabela(1, "Rui", {}, "111111");
    Utilizadores f;
    // The answer has to be set before elimina, which asks its question and acts on the reply
    // within the same call.
    b.mensagens.respondeCom(talvex::Resposta::Nao);
    f.elimina(0);
    EXPECT_EQ(b.linhasDoTipo(1).size(), 2u);
    b.mensagens.respondeCom(talvex::Resposta::Sim);
    f.elimina(0);
    // Two calls, two questions: a deletion that succeeds shows no further box.
    ASSERT_EQ(b.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(b.mensagens.mostradas[1],
              (talvex::shellui::Mensagem{"Deseja eliminar o utilizador Ana?", "Mensagem de Aviso",
                                         talvex::Icone::Nenhum, talvex::Botoes::SimNao}));
    const auto l = b.linhasDoTipo(1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].designacao, QStringLiteral("Rui"));
    // The list is refilled after the deletion, so Rui moves up from the second row to row 0.
    EXPECT_EQ(nomeNaLinha(f, 0), QStringLiteral("Rui"));
}

// A disk that takes nothing more: neither the new user nor the deletion is
// stored, the list still shows what the database holds, and each message
// says what happened and what was kept.
TEST(FormUtilizadores, ADeadDiskUnderSaveOrDeleteIsSaidInWordsAndTheListStaysTrue) {
    teste::BaseTeste b;
    b.tabela(1, "Ana", talvex::shellui::cifraCodigo(QStringLiteral("1")), "000000");
    Utilizadores f;
    f.novo();
    f.ui.Nome->setText(QStringLiteral("Rui"));
    QTest::keyClicks(f.ui.Pass, QStringLiteral("22"));
    QTest::keyClicks(f.ui.Cpass, QStringLiteral("22"));
    b.mensagens.respondeCom(talvex::Resposta::Sim);
    {
        // The disk fails only while this object lives. The block ends before the table is read
        // back, so the checks below run on a working disk.
        talvex::testsupport::DiscoMorto disco;
        f.grava();
        f.elimina(0);
    }
    const auto l = b.linhasDoTipo(1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].designacao, QStringLiteral("Ana"));
    EXPECT_EQ(nomeNaLinha(f, 0), QStringLiteral("Ana"));
    // In order: the failed save, the question before deleting, the failed deletion. That is why
    // the deletion's text is read from index 2.
    ASSERT_EQ(b.mensagens.mostradas.size(), 3u);
    const QString& gravar = b.mensagens.mostradas[0].texto;
    EXPECT_TRUE(gravar.startsWith(
        QStringLiteral("Não foi possível gravar o utilizador Rui: o disco não deixou escrever")))
        << gravar.toStdString();
    EXPECT_TRUE(gravar.contains(QStringLiteral("O utilizador não foi gravado")));
    const QString& eliminar = b.mensagens.mostradas[2].texto;
    EXPECT_TRUE(eliminar.startsWith(
        QStringLiteral("Não foi possível eliminar o utilizador Ana: o disco não deixou escrever")))
        << eliminar.toStdString();
    EXPECT_TRUE(eliminar.contains(QStringLiteral("O utilizador não foi eliminado")));
    // The error number comes last, in brackets, as MensagemErroDados lays it out.
    EXPECT_TRUE(eliminar.endsWith(QStringLiteral("(erro 3043)")));
}

TEST(FormUtilizadores, LeavingAConfirmationThatDiffersBeepsAndReturnsToTheCode) {
    teste::BaseTeste b;
    Utilizadores f;
    f.show();
    f.activateWindow();
    // Qt delivers focus changes to widgets only in an active window; without this wait the leave
    // check below might not run at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ui.Pass->setText(QStringLiteral("12"));
    f.ui.Cpass->setFocus();
    QCoreApplication::processEvents();
    // The differing text is set while Cpass has the focus, so that moving to Nome is what triggers
    // the comparison of "12" with "13".
    f.ui.Cpass->setText(QStringLiteral("13"));
    f.ui.Nome->setFocus();
    QCoreApplication::processEvents();
    // Exactly one beep: sending the focus back to Pass must not set off the check a second time.
    EXPECT_EQ(b.mensagens.bips, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.ui.Pass);
    f.hide();
}
