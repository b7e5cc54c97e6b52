// The three report windows on the offscreen platform: their defaults, the
// grid and labels after a view, the clicks, the account search, the choice
// of printout and the spreadsheet export of their grids.
#include "AmbienteRelatorios.h"
#include "BalancoCL.h"
#include "Base.h"
#include "CliListExtratos.h"
#include "ExportaGrelhaExcel.h"
#include "Impressao.h"
#include "ListaClientes.h"
#include "Unzip.h"
#include "database/BaseDados.h"
#include "talvex/runtime/AjudasCampo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace talvex;
using namespace talvex::reports;
using teste::procura;

namespace {

// The month comes first: d(3, 15) is 15 March 2026.
QDate d(int mes, int dia) {
    return QDate(2026, mes, dia);
}

// A1 has a debit of 100 in February and a credit of 40 on 2 March; B2 and C3 have no movements.
// With the windows' default period of 1 to 15 March, one movement falls before it and one within
// it, which is what the balance and statement tests count on.
class JanelasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        instalaPastaFolhas(a.pasta.path());
        // An export hands its finished file to this hook, which notes the path and reports success
        // instead of opening anything. The lambda holds this, so TearDown has to take it out
        // before the fixture goes.
        instalaAbreFolha([this](const QString& f) {
            folhas.push_back(f);
            return true;
        });
        a.conta(teste::Conta{"A1", "Ana", "1000", "5", "21", "a@x", "T", "Rua A", "Lisboa", {}});
        a.conta(teste::Conta{"B2", "Bruno", "2000", "6", "22", {}, "T", "Rua B", "Porto", {}});
        a.conta(teste::Conta{"C3", "Carla", "3000", "7", "23", {}, "T", {}, {}, {}});
        a.movimento("A1", d(2, 1), "100", "");
        a.movimento("A1", d(3, 2), "", "40", "Depósito", true);
        a.refresca();
    }
    void TearDown() override {
        instalaAbreFolha({});
        instalaPastaFolhas({});
    }
    teste::AmbienteRelatorios a;
    // Paths of the exported workbooks, in the order they were handed over; the export tests unzip
    // them from here.
    std::vector<QString> folhas;
};

// A cell that has no item reads as empty, so a comparison with "" does not tell a missing item
// from a blank one.
QString celula(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text() : QString();
}

TEST_F(JanelasTest, ListingWindowStartsFromItsDefaults) {
    ListaClientes j;
    auto& ui = j.controlos();
    EXPECT_EQ(j.windowTitle(), "Listagens de Contas");
    EXPECT_EQ(ui.CodigoX->text(), "0");
    EXPECT_EQ(ui.CodigoY->text(), QString(13, 'z'));
    EXPECT_EQ(ui.CodigoX->maxLength(), 13);
    EXPECT_EQ(ui.NomeX->text(), " ");
    EXPECT_EQ(ui.NomeY->text(), QString(40, 'z'));
    EXPECT_EQ(ui.NomeY->maxLength(), 40);
    EXPECT_EQ(ui.TipoX->text(), "");
    EXPECT_EQ(ui.TipoY->text(), QString(10, 'z'));
    EXPECT_TRUE(ui.Ordenacao1->isChecked());
    ASSERT_EQ(ui.TipoListagem->count(), 6);
    EXPECT_EQ(ui.TipoListagem->currentIndex(), 0);
    // The entry's data is what carries the list type, so it must stay equal to its position, 0 to
    // 5.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ui.TipoListagem->itemData(i).toInt(), i);
    EXPECT_EQ(ui.TipoListagem->itemText(3), "Etiqueta 52,5 x 29,7 mm Papel A4 4x10 = 40 unidades");
    EXPECT_EQ(ui.Listagem->columnCount(), 10);
    // With nothing listed the grid still shows its 14 spare rows; a view of n accounts gives n +
    // 14.
    EXPECT_EQ(ui.Listagem->rowCount(), 14);
    EXPECT_EQ(ui.Listagem->horizontalHeaderItem(5)->text(), "Fax");
    EXPECT_EQ(ui.Listagem->horizontalHeaderItem(7)->text(), "S");
}

TEST_F(JanelasTest, ListingFillsTheGridAndTheCountersFollowTheClicks) {
    ListaClientes j;
    auto& ui = j.controlos();
    // Ordenacao2 selects by name, so the lower limit "B" drops Ana and keeps Bruno and Carla, in
    // that order: 2 + 14 = 16 rows.
    ui.Ordenacao2->setChecked(true);
    ui.NomeX->setText("B");
    j.visualizar();
    EXPECT_EQ(ui.Listagem->rowCount(), 2 + 14);
    EXPECT_EQ(celula(ui.Listagem, 0, 0), "B2");
    // Carla has no address, and the null shows as an empty cell.
    EXPECT_EQ(celula(ui.Listagem, 1, 8), "");
    EXPECT_EQ(ui.Nclientes->text(), "2");
    EXPECT_EQ(ui.Sclientes->text(), "2");
    // Window rows count from 0, so this is B2. A click outside column 0 only toggles the mark in
    // column 7, taking the count from 2 to 1.
    j.cliqueGrelha(0, 1);
    EXPECT_EQ(celula(ui.Listagem, 0, 7), "");
    EXPECT_EQ(ui.Sclientes->text(), "1");
    // Column 0 toggles the mark as well, back to 2, and also shows the account's message.
    j.cliqueGrelha(0, 0);
    EXPECT_EQ(ui.Sclientes->text(), "2");
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, "Informação do cliente");
}

TEST_F(JanelasTest, AnAccountPickedInTheSearchIsAddedBelowTheListing) {
    // The search's contract as the window uses it: leave RsClientes on the chosen account and
    // return true, or return false when nothing was chosen.
    servicosRelatorios().procuraConta = [](QWidget*) {
        RsClientes.findFirst("Sigla = ?", {"C3"});
        return !RsClientes.noMatch();
    };
    ListaClientes j;
    auto& ui = j.controlos();
    // Codes from "B" list B2 and C3, so the account picked next is already in the grid. A
    // duplicate is accepted and gets a row of its own.
    ui.CodigoX->setText("B");
    j.visualizar();
    j.inserir();
    EXPECT_EQ(ui.Listagem->rowCount(), 2 + 1 + 14);
    EXPECT_EQ(celula(ui.Listagem, 2, 0), "C3"); // added again, below the listing
    // A search that returns false must leave the grid and the count as they were.
    servicosRelatorios().procuraConta = [](QWidget*) { return false; };
    j.inserir();
    EXPECT_EQ(ui.Listagem->rowCount(), 17);
    EXPECT_EQ(ui.Nclientes->text(), "3");
}

TEST_F(JanelasTest, PrintChoosesTheListingOrTheLabelsByTheListType) {
    ListaClientes j;
    auto& ui = j.controlos();
    j.visualizar();
    j.imprimir();
    EXPECT_EQ(procura(a.impressora, "Fim da Listagem de Contas").size(), 1u);
    EXPECT_EQ(procura(a.impressora, "Morada").size(), 1u); // condensed
    // The recorded operations pile up from one printout to the next; clearing them makes each
    // search see the latest one only.
    a.impressora.ops.clear();
    ui.TipoListagem->setCurrentIndex(2);
    j.imprimir();
    EXPECT_EQ(procura(a.impressora, "Rua A").at(0).op.x, 390);
    a.impressora.ops.clear();
    ui.TipoListagem->setCurrentIndex(5);
    j.imprimir();
    EXPECT_EQ(procura(a.impressora, "A1").at(0).op.y, 30);
}

TEST_F(JanelasTest, HelpShowsThirteenLinesOnSearchPatterns) {
    ListaClientes j;
    j.ajuda();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    const auto& m = a.mensagens.mostradas[0];
    EXPECT_EQ(m.titulo, "Ajuda do filtro de pesquisa");
    EXPECT_EQ(m.icone, Icone::Informacao);
    // The lines are joined by a tab and a carriage return, so 13 lines mean 12 separators and none
    // at the end.
    const QStringList linhas = m.texto.split("\t\r");
    ASSERT_EQ(linhas.size(), 13);
    EXPECT_EQ(linhas[6], "              o nome Ruduv.");
    EXPECT_EQ(linhas[12], "PODE UTILIZAR MINÚSCULAS OU MAIÚSCULAS");
}

TEST_F(JanelasTest, TheListingExportHoldsTenColumnsAndEveryGridRow) {
    ListaClientes j;
    j.visualizar();
    j.exporta();
    ASSERT_EQ(folhas.size(), 1u);
    const QString folha = teste::membroZip(folhas[0], "xl/worksheets/sheet1.xml");
    // One heading row, three accounts and the 14 spare rows make 18: the empty rows are written
    // too.
    EXPECT_EQ(folha.count("<row r="), 1 + 3 + 14);
    // The headings take sheet row 1, so the first account is on row 2, and J is the tenth column.
    EXPECT_TRUE(folha.contains("<c r=\"J2\"")); // localidade of A1
    // Cell texts are kept in the workbook's shared strings, not in the sheet itself, hence the
    // second member.
    EXPECT_TRUE(teste::membroZip(folhas[0], "xl/sharedStrings.xml").contains("<t>Lisboa</t>"));
}

TEST_F(JanelasTest, TrialBalanceWindowDefaultsViewAndStripes) {
    BalancoCL j;
    auto& ui = j.controlos();
    EXPECT_EQ(j.windowTitle(), "Balancete de Movimentos");
    EXPECT_EQ(ui.DataX->date(), d(3, 1));
    EXPECT_EQ(ui.DataY->date(), d(3, 15));
    EXPECT_TRUE(ui.Todos0->isChecked());
    EXPECT_EQ(ui.CodigoY->text(), QString(13, 'z'));
    EXPECT_EQ(ui.Listagem->rowCount(), 10);
    EXPECT_EQ(ui.SAdebito->text(), "0,00");
    j.visualizar();
    EXPECT_EQ(ui.Listagem->rowCount(), 3 + 8);
    // Debit less credit: 100 - 40 = 60,00. The statements window shows the same balance with the
    // opposite sign.
    EXPECT_EQ(celula(ui.Listagem, 0, 5), "60,00");
    EXPECT_EQ(ui.SAdebito->text(), "100,00");
    EXPECT_EQ(ui.SMcredito->text(), "40,00");
    EXPECT_EQ(ui.Tcp->text(), "3");
    EXPECT_EQ(ui.Tmp->text(), "2"); // the movements before and within the period
    // Row 1 is the second row on screen, the first to get the stripe colour.
    EXPECT_EQ(ui.Listagem->item(1, 0)->background().color(), CorBGR(kCorLinhaPar));
    ui.Todos1->setChecked(true);
    j.visualizar();
    EXPECT_EQ(ui.Tcp->text(), "1");
    EXPECT_EQ(ui.Listagem->rowCount(), 1 + 8);
    j.imprimir();
    EXPECT_EQ(procura(a.impressora, "100,00").size(), 2u); // the row and the total
    j.exporta();
    ASSERT_EQ(folhas.size(), 1u);
    EXPECT_EQ(teste::membroZip(folhas[0], "xl/worksheets/sheet1.xml").count("<row r="), 1 + 1 + 8);
}

// A finished build leaves the progress panel full ("100 %"), not at "0 %"
// as if nothing had run; the next build starts it from 0 with dark text.
TEST_F(JanelasTest, TheTrialBalanceProgressReadsFullOnceItIsDone) {
    BalancoCL j;
    auto& ui = j.controlos();
    EXPECT_EQ(ui.Percentagem->text(), "0 %");
    // Each value shown, with whether its text is dark (no white style).
    std::vector<std::pair<int, bool>> vistos;
    // Recording each change as it happens catches the start of a build, which can't be seen once
    // visualizar() has returned.
    QObject::connect(ui.Percentagem, &QProgressBar::valueChanged, [&](int v) {
        vistos.emplace_back(v, ui.Percentagem->styleSheet().isEmpty());
    });
    j.visualizar();
    EXPECT_EQ(ui.Percentagem->value(), 100);
    EXPECT_EQ(ui.Percentagem->text(), "100 %");
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(vistos.back().first, 100);
    // The bar now stands at 100. QProgressBar signals only a changed value, so the return to 0 is
    // sure to be recorded as the first entry of the second build.
    vistos.clear();
    j.visualizar();
    ASSERT_FALSE(vistos.empty());
    EXPECT_EQ(vistos.front(), std::make_pair(0, true));
    EXPECT_EQ(ui.Percentagem->text(), "100 %");
}

TEST_F(JanelasTest, TheTrialBalancesFirstRowIsInView) {
    BalancoCL j;
    auto& ui = j.controlos();
    j.show();
    ui.Todos1->setChecked(true);
    j.visualizar();
    // Lets the shown window finish its pending layout and scrolling before positions are measured.
    QApplication::processEvents();
    ASSERT_EQ(celula(ui.Listagem, 0, 0), "A1");
    const QRect linha = ui.Listagem->visualItemRect(ui.Listagem->item(0, 0));
    const QRect vista = ui.Listagem->viewport()->rect();
    // Painting the stripes walks the current cell to the last one; the view
    // stays at the first row and column.
    EXPECT_TRUE(vista.intersects(linha))
        << linha.x() << "," << linha.y() << " in " << vista.width() << "x" << vista.height();
    // The rectangle is in viewport coordinates, so (0, 0) means that the grid is scrolled neither
    // down nor sideways.
    EXPECT_EQ(linha.topLeft(), QPoint(0, 0));
}

TEST_F(JanelasTest, StatementsWindowDefaultsViewTotalsAndTicks) {
    CliListExtratos j;
    auto& ui = j.controlos();
    EXPECT_EQ(j.windowTitle(), "Listagens de Extractos de Movimentos");
    EXPECT_EQ(ui.DataX->date(), d(3, 1));
    EXPECT_EQ(ui.DataY->date(), d(3, 15));
    EXPECT_TRUE(ui.Opcao0->isChecked());
    EXPECT_EQ(ui.ClienteX->text(), "0");
    EXPECT_EQ(ui.Listagem->columnCount(), 11);
    EXPECT_EQ(ui.Listagem->rowCount(), 8);
    j.visualizar();
    EXPECT_EQ(ui.Num_cli->text(), "1");
    // Only the March deposit counts as a document, yet the debit total below still includes the
    // 100 from before the period.
    EXPECT_EQ(ui.Num_doc->text(), "1");
    EXPECT_EQ(ui.Tdebito->text(), "100,00");
    EXPECT_EQ(ui.Tcredito->text(), "40,00");
    // Credit less debit: 40 - 100 = -60,00.
    EXPECT_EQ(ui.Tsaldo->text(), "-60,00"); // as the row shows it
    EXPECT_EQ(celula(ui.Listagem, 1, 0), "A1");
    EXPECT_EQ(ui.Listagem->item(1, 0)->background().color(), QColor(128, 255, 128));
    // The tick is an icon held as decoration data, so the cell's text would not reveal it.
    EXPECT_FALSE(ui.Listagem->item(4, 6)->data(Qt::DecorationRole).isNull());
    EXPECT_EQ(celula(ui.Listagem, 4, 5), "-60,00");
    j.imprimir();
    EXPECT_EQ(procura(a.impressora, "Totais:").size(), 1u);
    EXPECT_EQ(procura(a.impressora, "-60,00").size(), 2u); // the row and the total, one sign
}

TEST_F(JanelasTest, TheMainWindowIsDisabledWhileAReportWindowIsOpen) {
    shellui::Base base;
    // Factories, not ready windows, so that each one is created only after the previous one has
    // closed.
    const std::function<QDialog*()> fabricas[] = {[] { return new ListaClientes; },
                                                  [] { return new BalancoCL; },
                                                  [] { return new CliListExtratos; }};
    for (const auto& fabrica : fabricas) {
        QPointer<QDialog> j = fabrica();
        j->show();
        EXPECT_FALSE(base.isEnabled());
        EXPECT_TRUE(j->isEnabled());
        j->close();
        // The main window must be usable as soon as close() returns; no events are processed in
        // between.
        EXPECT_TRUE(base.isEnabled());
    }
}

TEST_F(JanelasTest, EscapeLeavesEveryReportWindowOpenAndSairClosesIt) {
    QPointer<QDialog> janelas[] = {new ListaClientes, new BalancoCL, new CliListExtratos};
    for (QPointer<QDialog>& j : janelas) {
        j->show();
        // QDialog by default rejects and hides itself on Escape, so the windows have to override
        // that.
        QTest::keyClick(j.data(), Qt::Key_Escape);
        EXPECT_TRUE(j->isVisible()) << j->windowTitle().toStdString();
        auto* sair = j->findChild<QPushButton*>("Sair");
        ASSERT_NE(sair, nullptr);
        sair->click();
        // No event loop runs here, so the deletion that closing postpones must be delivered by
        // hand before the pointer can read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(j.isNull()); // closed and freed
    }
}

} // namespace
