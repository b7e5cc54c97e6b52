// A lookup list in memory and its save: letter order, duplicates refused
// ignoring case, key states, pending deletions, the unsaved-changes mark,
// and the rows the save leaves in Tabelas.
#include "ListaTabela.h"
#include "Fixture.h"

#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex::admin;

namespace {

// Works on a list that is loaded once, edited in memory and written back by grava. Each entry
// carries a key whose sign tells its state: the Item number for a stored row, and the same number
// made negative once its text has changed. Edits return the index to select next and report a
// refused duplicate through dup. Nothing reaches Tabelas before grava, which carries out the
// pending deletions and then writes the changed and new entries.
QStringList textos(const ListaTabela& l) {
    QStringList t;
    for (const auto& e : l.entradas())
        t << e.texto;
    return t;
}

} // namespace

TEST(ListaTabela, LoadsItsOwnRowsInLetterOrderIgnoringCase) {
    teste::BaseTeste b;
    const int lisboa = b.tabela(15, "1000 Lisboa");
    b.tabela(30, "Ordem");
    // A row without a text; it does not appear in the loaded list.
    b.tabela(15, {});
    const int braga = b.tabela(15, "4700 braga");
    const int amadora = b.tabela(15, "2700 Amadora");
    ListaTabela l(15);
    l.carrega();
    EXPECT_EQ(l.entradas(),
              (std::vector<EntradaTabela>{
                  {"1000 Lisboa", lisboa}, {"2700 Amadora", amadora}, {"4700 braga", braga}}));
    EXPECT_FALSE(l.alterada());
    EXPECT_EQ(l.cabecalho(), QStringLiteral("Tabela de Códigos Postais"));
}

TEST(ListaTabela, ExistingValueInOtherCaseIsRefusedAndSelected) {
    teste::BaseTeste b;
    b.tabela(30, "Ordem");
    b.tabela(30, "Prazo");
    ListaTabela l(30);
    l.carrega();
    bool dup = false;
    // The result is the index of the entry already there, not of a new one, so the form can select
    // it.
    EXPECT_EQ(l.adiciona(QStringLiteral("PRAZO"), &dup), 1);
    EXPECT_TRUE(dup);
    EXPECT_EQ(textos(l), (QStringList{"Ordem", "Prazo"}));
    EXPECT_FALSE(l.alterada());
}

TEST(ListaTabela, RenamingToItsOwnTextInOtherCaseIsAChange) {
    teste::BaseTeste b;
    const int item = b.tabela(30, "ordem");
    ListaTabela l(30);
    l.carrega();
    // Starts as true to show that altera clears it and does not only set it.
    bool dup = true;
    EXPECT_EQ(l.altera(0, QStringLiteral("Ordem"), &dup), 0);
    EXPECT_FALSE(dup);
    // An entry is not compared with itself, so a change of case alone is accepted, and the
    // negative key marks the row for updating.
    EXPECT_EQ(l.entradas()[0], (EntradaTabela{"Ordem", -item}));
    EXPECT_TRUE(l.alterada());
}

TEST(ListaTabela, RenamingOntoAnotherEntryIsRefused) {
    teste::BaseTeste b;
    b.tabela(30, "Ordem");
    b.tabela(30, "Prazo");
    ListaTabela l(30);
    l.carrega();
    bool dup = false;
    EXPECT_EQ(l.altera(0, QStringLiteral("prazo"), &dup), 1);
    EXPECT_TRUE(dup);
    EXPECT_FALSE(l.alterada());
}

// The entry never had a row, so there is nothing to delete on saving. The list still counts as
// changed, although it is back to what was loaded, and nullopt says that no entry is left to
// select.
TEST(ListaTabela, RemovingANewEntryLeavesNoPendingDeletion) {
    teste::BaseTeste b;
    ListaTabela l(31);
    l.carrega();
    bool dup;
    l.adiciona(QStringLiteral("Prazo"), &dup);
    EXPECT_EQ(l.elimina(0), std::nullopt);
    EXPECT_TRUE(l.eliminacoes().empty());
    EXPECT_TRUE(l.alterada());
}

TEST(ListaTabela, RemovingTheLastEntrySelectsTheOneBefore) {
    teste::BaseTeste b;
    const int a = b.tabela(31, "A");
    b.tabela(31, "B");
    ListaTabela l(31);
    l.carrega();
    bool dup;
    l.altera(1, QStringLiteral("C"), &dup); // changed stored entry
    EXPECT_EQ(l.elimina(1), 0);
    EXPECT_EQ(l.elimina(0), std::nullopt);
    ASSERT_EQ(l.eliminacoes().size(), 2u);
    // The pending deletion holds the text as last changed, "C", and not the "B" still in the
    // table.
    EXPECT_EQ(l.eliminacoes()[0].texto, QStringLiteral("C"));
    EXPECT_EQ(l.eliminacoes()[1], (Eliminacao{"A", a}));
}

TEST(ListaTabela, SaveDeletesThenWritesChangesAndAdditionsAndClearsTheMark) {
    teste::BaseTeste b;
    const int ordem = b.tabela(30, "Ordem");
    const int prazo = b.tabela(30, "Prazo");
    const int velho = b.tabela(30, "Velho");
    // The same text under another type; deleting "Velho" from list 30 must leave it alone.
    const int outra = b.tabela(15, "Velho");
    ListaTabela l(30);
    l.carrega();
    bool dup;
    l.elimina(2);                                 // Velho
    // The list is sorted again after each edit: "A prazo" moves before "Ordem", and "Jovem" then
    // goes between them, which is why it is found at index 1 below.
    l.altera(1, QStringLiteral("A prazo"), &dup); // Prazo -> A prazo
    l.adiciona(QStringLiteral("Jovem"), &dup);
    l.grava();
    EXPECT_FALSE(l.alterada());
    EXPECT_TRUE(l.eliminacoes().empty());
    // Keys are all positive again: changed entries are back to their Item and new ones have
    // received theirs.
    for (const auto& e : l.entradas())
        EXPECT_GT(e.chave, 0) << e.texto.toStdString();
    const auto linhas = b.linhasDoTipo(30);
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0].item, ordem);
    // The renamed entry kept its Item, so its row was updated in place and not deleted and
    // inserted again.
    EXPECT_EQ(linhas[1].item, prazo);
    EXPECT_EQ(linhas[1].designacao, QStringLiteral("A prazo"));
    EXPECT_EQ(linhas[2].designacao, QStringLiteral("Jovem"));
    EXPECT_GT(linhas[2].item, outra);
    EXPECT_EQ(l.entradas()[1], (EntradaTabela{"Jovem", linhas[2].item}));
    EXPECT_EQ(b.linhasDoTipo(15).size(), 1u);
    (void)velho;
}

TEST(ListaTabela, ChangedRowDeletedMeanwhileIsStoredAgainNotWrittenOverAnother) {
    teste::BaseTeste b;
    const int primeira = b.tabela(15, "1000 Lisboa");
    b.tabela(30, "Ordem");
    ListaTabela l(30);
    l.carrega();
    bool dup;
    l.altera(0, QStringLiteral("Prazo"), &dup);
    // Removes the row behind the list's back, so the key held in memory now points to nothing. The
    // save has to notice this and insert "Prazo" as a new row, leaving the postal code, the only
    // other row, as it was.
    talvex::BaseDados.execute(QStringLiteral("delete from Tabelas where Tipo = 30"));
    l.grava();
    EXPECT_EQ(b.linhasDoTipo(15)[0].designacao, QStringLiteral("1000 Lisboa"));
    EXPECT_EQ(b.linhasDoTipo(15)[0].item, primeira);
    ASSERT_EQ(b.linhasDoTipo(30).size(), 1u);
    EXPECT_EQ(b.linhasDoTipo(30)[0].designacao, QStringLiteral("Prazo"));
}

// 3260 is reported as a lock, with advice to wait and try again; 3022 gets the general text that
// quotes its number. The \n\r pairs and the two spaces before the number are part of the expected
// texts.
TEST(ListaTabela, FailureMessages) {
    const auto bloqueio = MensagemFalhaTabela(3260);
    EXPECT_TRUE(bloqueio.bloqueio);
    EXPECT_EQ(bloqueio.texto,
              QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n\r"
                             "Aguarde uns segundos, e tente a operação novamente"));
    EXPECT_EQ(bloqueio.titulo, QStringLiteral("Mensagem do control de utilizadores"));
    const auto outra = MensagemFalhaTabela(3022);
    EXPECT_FALSE(outra.bloqueio);
    EXPECT_EQ(outra.texto, QStringLiteral("Erro Nº  3022\n\rModulo: Tabelas\n\rRotina: Bot_grava"));
    EXPECT_EQ(outra.titulo, QStringLiteral("Mensagem de Erro"));
}
