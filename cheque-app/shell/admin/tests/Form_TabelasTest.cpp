// The lookup tables form offscreen over a fixture database: opening on one
// list, a value that exists already refused with a beep, the text cleaned
// before it is stored, saving, and the question on closing.
#include "Form_Tabelas.h"
#include "Fixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace talvex::admin;

namespace {
// Drives the form through its handlers and compares three things: the entries in the list box, the
// rows in Tabelas and the messages recorded by the scripted service. Rows must be in the table
// before activa is called, since that is when the tests expect the list to be filled. Edits stay
// in the form until gravaTabela, or a "yes" on closing, writes them to the table.
QStringList itens(const Form_Tabelas& f) {
    QStringList l;
    for (int i = 0; i < f.ui.Listagem->count(); ++i)
        l << f.ui.Listagem->item(i)->text();
    return l;
}
} // namespace

TEST(FormTabelas, OpensOnItsListWithTheFirstEntryChosen) {
    teste::BaseTeste b;
    b.tabela(30, "Prazo");
    b.tabela(30, "Ordem");
    b.tabela(15, "1000 Lisboa");
    Form_Tabelas f(30);
    f.activa();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vantor 64 -Tabelas"));
    EXPECT_EQ(f.ui.Painel->title(), QStringLiteral("Manutenção da &Tabela de Tipos de Conta"));
    // The rows were added as Prazo, Ordem, so this also shows the sorting, and the postal code of
    // type 15 is left out.
    EXPECT_EQ(itens(f), (QStringList{"Ordem", "Prazo"}));
    EXPECT_EQ(f.ui.Listagem->currentRow(), 0);
    EXPECT_EQ(f.ui.Texto->text(), QStringLiteral("Ordem"));
}

// "ORDEM" equals "Ordem" when case is ignored, so nothing is added. The entry already there is
// selected instead, at row 1, and the list does not count as changed, so closing would not ask.
TEST(FormTabelas, AValueThatExistsAlreadyIsRefusedWithABeepAndChosen) {
    teste::BaseTeste b;
    b.tabela(31, "A prazo");
    b.tabela(31, "Ordem");
    Form_Tabelas f(31);
    f.activa();
    f.ui.Texto->setText(QStringLiteral("ORDEM"));
    f.adiciona();
    EXPECT_EQ(b.mensagens.bips, 1);
    EXPECT_EQ(itens(f), (QStringList{"A prazo", "Ordem"}));
    EXPECT_EQ(f.ui.Listagem->currentRow(), 1);
    EXPECT_FALSE(f.lista().alterada());
    EXPECT_TRUE(b.mensagens.mostradas.empty());
}

TEST(FormTabelas, TextIsCleanedBeforeItIsAddedAndBlankTextBeeps) {
    teste::BaseTeste b;
    Form_Tabelas f(15);
    f.activa();
    f.ui.Texto->setText(QStringLiteral("   "));
    f.adiciona();
    // Not blank as typed, but nothing is left once the apostrophes are removed, so it beeps like
    // the spaces did.
    f.ui.Texto->setText(QStringLiteral("''"));
    f.adiciona();
    EXPECT_EQ(b.mensagens.bips, 2);
    EXPECT_TRUE(itens(f).isEmpty());
    f.ui.Texto->setText(QStringLiteral(" 2000 D'Ávila "));
    f.adiciona();
    // The outer spaces and the apostrophe are gone, while the space inside the text stays.
    EXPECT_EQ(itens(f), QStringList{"2000 DÁvila"});
}

TEST(FormTabelas, SaveWritesTheTableAndRestoresTheCaption) {
    teste::BaseTeste b;
    b.tabela(30, "Ordem");
    Form_Tabelas f(30);
    f.activa();
    f.ui.Texto->setText(QStringLiteral("Prazo"));
    f.adiciona();
    // Row 0 is "Ordem", as the new "Prazo" sorts after it. One deletion and one addition are
    // therefore saved together, and only "Prazo" is left.
    f.ui.Listagem->setCurrentRow(0);
    f.elimina();
    f.gravaTabela();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vantor 64 - Tabelas"));
    const auto linhas = b.linhasDoTipo(30);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].designacao, QStringLiteral("Prazo"));
    f.close();
    EXPECT_TRUE(b.mensagens.mostradas.empty()); // nothing left to ask about
}

TEST(FormTabelas, ClosingWithChangesAsksAndNoLeavesTheTable) {
    teste::BaseTeste b;
    b.tabela(15, "1000 Lisboa");
    {
        Form_Tabelas f(15);
        f.activa();
        f.ui.Texto->setText(QStringLiteral("4700 Braga"));
        f.adiciona();
        // The answer has to be queued before close, because the question is asked while close
        // runs.
        b.mensagens.respondeCom(talvex::Resposta::Nao);
        f.close();
    }
    ASSERT_EQ(b.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(b.mensagens.mostradas[0],
              (talvex::shellui::Mensagem{"A Tabela de Códigos Postais não foi gravada em disco.\r"
                                         "Deseja gravá-la agora?",
                                         "Gravar Tabela", talvex::Icone::Questao,
                                         talvex::Botoes::SimNao}));
    // After "no" only the original row is there; the added entry is lost with the form. The second
    // block repeats the same steps with "yes" and ends with two rows.
    EXPECT_EQ(b.linhasDoTipo(15).size(), 1u);
    {
        Form_Tabelas f(15);
        f.activa();
        f.ui.Texto->setText(QStringLiteral("4700 Braga"));
        f.adiciona();
        b.mensagens.respondeCom(talvex::Resposta::Sim);
        f.close();
    }
    EXPECT_EQ(b.linhasDoTipo(15).size(), 2u);
}

TEST(FormTabelas, EmptyListOpensWithAnEmptyTextBox) {
    teste::BaseTeste b;
    Form_Tabelas f(31);
    f.activa();
    EXPECT_EQ(f.ui.Listagem->count(), 0);
    EXPECT_TRUE(f.ui.Texto->text().isEmpty());
}

TEST(FormTabelas, ButtonsFollowTheFocusAndLeavingTheTextCleansIt) {
    teste::BaseTeste b;
    b.tabela(30, "Ordem");
    Form_Tabelas f(30);
    f.show();
    f.activateWindow();
    // Focus moves between widgets only in an active window, so the test cannot go on without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ui.Texto->setFocus();
    QCoreApplication::processEvents();
    // The first two buttons act on the typed text and are enabled while Texto has the focus; the
    // third acts on the list and is enabled while Listagem has it.
    EXPECT_TRUE(f.ui.Comando_1->isEnabled());
    EXPECT_TRUE(f.ui.Comando_2->isEnabled());
    EXPECT_FALSE(f.ui.Comando_3->isEnabled());
    // Set by code while the box has the focus; the quotation marks go only when the focus moves to
    // the list.
    f.ui.Texto->setText(QStringLiteral("\"Prazo\""));
    f.ui.Listagem->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.ui.Texto->text(), QStringLiteral("Prazo"));
    EXPECT_FALSE(f.ui.Comando_1->isEnabled());
    EXPECT_FALSE(f.ui.Comando_2->isEnabled());
    EXPECT_TRUE(f.ui.Comando_3->isEnabled());
    f.hide();
}

// After "&Adicionar" the text just added is selected in Texto, so the next
// entry typed replaces it instead of being appended to it.
TEST(FormTabelas, AfterAddingTheNextEntryTypedReplacesTheText) {
    teste::BaseTeste b;
    Form_Tabelas f(30);
    f.show();
    f.activa();
    f.ui.Texto->setFocus();
    QTest::keyClicks(f.ui.Texto, QStringLiteral("Ordem"));
    f.adiciona();
    EXPECT_EQ(f.ui.Texto->selectedText(), QStringLiteral("Ordem"));
    QTest::keyClicks(f.ui.Texto, QStringLiteral("Prazo"));
    // Without the selection the box would now read "OrdemPrazo".
    EXPECT_EQ(f.ui.Texto->text(), QStringLiteral("Prazo"));
    f.adiciona();
    EXPECT_EQ(itens(f), (QStringList{"Ordem", "Prazo"}));
}
