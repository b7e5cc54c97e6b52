// The form ListaCheque offscreen over a fixture database: loading, a
// listing of one cheque with its panels, the printout from what the grid
// shows, the pre-dated switch and the help box.
#include "ListaCheque.h"
#include "Fixture.h"

#include "EstadoAcesso.h"
#include "Instalacao.h"
#include "database/BaseDados.h"
#include "print/RecordingPrinter.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex::lists;

namespace {

// Runs the real form over a fixture database, with a RecordingPrinter in place of the printer and
// scripted message boxes. A test adds accounts and cheques first, builds the form, which loads its
// account boxes at once, and then lists or prints by a click or a direct call. It checks what the
// grid, the two panels, the recorded printout and the recorded messages hold.
const QDate kDia(2026, 3, 14);

class FormLista : public ::testing::Test {
  protected:
    void SetUp() override {
        talvex::DataTrabalho = kDia;
        talvex::NomeEmpresa = QStringLiteral("Oficina Exemplo").leftJustified(40);
        // The form reaches its printer through these shared services. They refer to the fixture's
        // own printer, so TearDown restores the usual ones.
        servicosLista().impressora = [this]() -> print::Printer& { return impressora; };
        servicosLista().larguraPagina_twips = [] { return 11906.0; };
    }
    void TearDown() override { repoeServicosLista(); }

    teste::BaseTeste base;
    print::RecordingPrinter impressora;
};

// A cell never written has no item; it reads as an empty string, the same as a blank one.
QString celula(const ListaCheque& f, int r, int c) {
    const auto* i = f.ui.listagem->item(r, c);
    return i ? i->text() : QString();
}

} // namespace

TEST_F(FormLista, OpensOnTheWorkingMonthWithTheWholeAccountRange) {
    // Both accounts go in before the form is built, as the form reads them while loading.
    base.conta("CAIXA");
    base.conta("banco1");
    ListaCheque f;
    // The range opens on the first day of the month of DataTrabalho and ends on that date itself.
    EXPECT_EQ(f.ui.DataX->date(), QDate(2026, 3, 1));
    EXPECT_EQ(f.ui.DataY->date(), kDia);
    // The boxes take the first and last code in an order that ignores case. In plain character
    // order "CAIXA" would come before "banco1" and the two would change places.
    EXPECT_EQ(f.ui.ContaX->currentText(), QStringLiteral("banco1"));
    EXPECT_EQ(f.ui.ContaY->currentText(), QStringLiteral("CAIXA"));
    EXPECT_EQ(f.ui.OrdemX->text(), QStringLiteral("*"));
    EXPECT_TRUE(f.ui.ordena_1->isChecked());
    EXPECT_EQ(f.ui.listagem->rowCount(), 7);
    EXPECT_EQ(f.ui.listagem->columnCount(), 7);
    EXPECT_TRUE(base.mensagens.mostradas.empty());
}

TEST_F(FormLista, WithoutAccountsTheBoxesKeepTodosAndTheLoadSaysSo) {
    ListaCheque f;
    EXPECT_EQ(f.ui.ContaX->currentText(), QStringLiteral("Todos"));
    ASSERT_EQ(base.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(base.mensagens.mostradas[0].texto,
              QStringLiteral("Erro Lista Cheques(Load) nº  380"));
}

TEST_F(FormLista, OneChequeOf1000ListsCountAndTotalsAndPrintsThem) {
    base.conta("BANCO1");
    base.cheque({"BANCO1", "101", "K", kDia, "1000", "Ruduv", true});
    ListaCheque f;
    QTest::mouseClick(f.ui.Visualizar, Qt::LeftButton);
    EXPECT_EQ(f.ui.SSPanel3->text(), QStringLiteral("Número de Cheques: 1"));
    // 1000 euros times 200,482 gives 200.482,00 escudos.
    EXPECT_EQ(f.ui.Informa->text(),
              QStringLiteral("Total Euros: 1.000,00 -  Total PTE: 200.482,00"));
    EXPECT_EQ(celula(f, 0, 0), QStringLiteral("101"));
    EXPECT_EQ(celula(f, 0, 5), QStringLiteral("1.000,00"));
    EXPECT_EQ(celula(f, 0, 6), QStringLiteral("K"));
    EXPECT_EQ(f.ui.listagem->item(0, 5)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Printing follows the listing, since the paper repeats the rows and panel texts the form is
    // showing.
    QTest::mouseClick(f.ui.Imprimir, Qt::LeftButton);
    EXPECT_EQ(impressora.documents(), 1);
    QStringList textos;
    for (const auto& op : impressora.texts())
        textos << op.text;
    EXPECT_TRUE(textos.contains(QStringLiteral("1.000,00")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Número de Cheques: 1")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Total Euros: 1.000,00 -  Total PTE: 200.482,00")));
    EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("Oficina Exemplo ")));
}

TEST_F(FormLista, HalfAEuroShowsAsCommaFiftyAndPrintsAsZeroCommaFifty) {
    base.conta("BANCO1");
    base.cheque({"BANCO1", "7", {}, kDia, "0.5", "Ed", false});
    ListaCheque f;
    f.visualiza();
    EXPECT_EQ(celula(f, 0, 5), QStringLiteral(",50"));
    f.imprime();
    QStringList textos;
    for (const auto& op : impressora.texts())
        textos << op.text;
    // Both forms are checked: the zero is added for paper, and the grid's ",50" must not reach it.
    EXPECT_TRUE(textos.contains(QStringLiteral("0,50")));
    EXPECT_FALSE(textos.contains(QStringLiteral(",50")));
}

TEST_F(FormLista, ASecondListingBlanksTheRowsOfTheFirst) {
    base.conta("BANCO1");
    base.cheque({"BANCO1", "1", {}, kDia, "1", "Ana", false});
    base.cheque({"BANCO1", "2", {}, kDia, "1", "Rui", false});
    ListaCheque f;
    f.visualiza();
    EXPECT_EQ(celula(f, 1, 0), QStringLiteral("2"));
    // The narrower pattern leaves one cheque, so the second row of the first listing must go blank
    // and not stay behind under the new count.
    f.ui.OrdemX->setText(QStringLiteral("Ana"));
    f.visualiza();
    EXPECT_EQ(celula(f, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(celula(f, 1, 0), QString());
    EXPECT_EQ(f.ui.SSPanel3->text(), QStringLiteral("Número de Cheques: 1"));
}

// The grid writes its rows as they come into view, from what the listing
// read: rows shown after a save elsewhere (the refresh closes and reopens
// the database) are still the rows of the listing, not the changed ones.
TEST_F(FormLista, RowsShownAfterARefreshAreTheRowsOfTheListing) {
    base.conta("BANCO1");
    for (int i = 1; i <= 60; ++i)
        base.cheque({"BANCO1", QString::number(i), {}, kDia, "1", QStringLiteral("Ana %1").arg(i),
                     false});
    ListaCheque f;
    f.visualiza();
    // Changes every stored payee and amount and removes the last cheque, so a row read again from
    // the table would show "mudado" or 9,00, or be missing.
    talvex::BaseDados.execute("update Tabela1 set Ordem = 'mudado', quantia = '9'");
    talvex::BaseDados.execute("delete from Tabela1 where ncheque = '60'");
    // Closing and reopening drops the connection the listing was read through; the rows must live
    // on without it.
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
    const ConteudoLista c = f.conteudo();
    // The content may have more rows than the 60 listed, so only the lower bound is checked.
    ASSERT_GE(c.linhas(), 60);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(c.linha(i)[1], QStringLiteral("Ana %1").arg(i + 1)) << i;
        EXPECT_EQ(c.linha(i)[5], QStringLiteral("1,00")) << i;
    }
    EXPECT_EQ(c.contagem, QStringLiteral("Número de Cheques: 60"));
}

TEST_F(FormLista, AnUnreadableStoredAmountShowsInItsRowAndTheOthersAreStillListed) {
    base.conta("BANCO1");
    base.cheque({"BANCO1", "1", {}, kDia, "1.234,56", "Ana", false});
    base.cheque({"BANCO1", "2", {}, kDia, "1.234.56", "Rui", false});
    base.cheque({"BANCO1", "3", {}, kDia, "0,07", "Eva", false});
    ListaCheque f;
    f.visualiza();
    // An amount that cannot be read is no database error, so no message box appears.
    EXPECT_TRUE(base.mensagens.mostradas.empty());
    EXPECT_EQ(celula(f, 0, 5), QStringLiteral("1.234,56"));
    EXPECT_EQ(celula(f, 1, 5), QStringLiteral("ilegível: 1.234.56"));
    // The row after the unreadable one is still read and formatted.
    EXPECT_EQ(celula(f, 2, 5), QStringLiteral(",07"));
    EXPECT_EQ(f.ui.SSPanel3->text(), QStringLiteral("Número de Cheques: 3"));
    // The total leaves out the second cheque: 1.234,56 plus 0,07 makes 1.234,63. The count above
    // still includes it, and the panel tells how many amounts are missing from the sum.
    EXPECT_TRUE(f.ui.Informa->text().startsWith(QStringLiteral("Total Euros: 1.234,63")))
        << f.ui.Informa->text().toStdString();
    EXPECT_TRUE(f.ui.Informa->text().contains(QStringLiteral("1 quantia ilegível")));
}

TEST_F(FormLista, PreDatedTickFixesTheFromDateAtTheWorkingDate) {
    base.conta("BANCO1");
    ListaCheque f;
    // The tick moves the from date to the working date and locks it, because only cheques dated
    // after it are wanted.
    QTest::mouseClick(f.ui.PreDatados, Qt::LeftButton);
    EXPECT_EQ(f.ui.DataX->date(), kDia);
    EXPECT_FALSE(f.ui.DataX->isEnabled());
    EXPECT_TRUE(f.criterios().preDatados);
    QTest::mouseClick(f.ui.PreDatados, Qt::LeftButton);
    EXPECT_TRUE(f.ui.DataX->isEnabled());
    // Taking the tick away brings back the first of the month as well as the use of the box.
    EXPECT_EQ(f.ui.DataX->date(), QDate(2026, 3, 1));
}

TEST_F(FormLista, PatternHelpBox) {
    base.conta("BANCO1");
    ListaCheque f;
    f.ajudaFiltro();
    ASSERT_EQ(base.mensagens.mostradas.size(), 1u);
    const auto& m = base.mensagens.mostradas[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Ajuda do filtro de pesquisa"));
    // The lines of the help text are parted by a tab and a carriage return, so the text is split
    // on that pair. The positions checked, 6 and 12, count from 0, and 12 is the last line.
    const QStringList linhas = m.texto.split(QStringLiteral("\t\r"));
    ASSERT_EQ(linhas.size(), 13);
    EXPECT_EQ(linhas[6], QStringLiteral("              o nome Ruduv."));
    EXPECT_EQ(linhas[12], QStringLiteral("PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS"));
}

TEST_F(FormLista, InTheMainWindowItHasNoMaximiseButton) {
    base.conta("BANCO1");
    QMdiArea area;
    // Plain `new` is enough: the area owns the subwindow, which in turn owns the form. The area is
    // local to the test and goes before the fixture does.
    auto* f = new ListaCheque;
    QMdiSubWindow* sub = area.addSubWindow(f);
    // The flags belong to the subwindow that addSubWindow makes, so they can only be checked after
    // the form is placed in an area.
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Listagens de Cheques"));
}
