// The account listing model: selections by range and order, the grid's
// shape after each action, the marks and their count, the address message
// and the additions from the account search.
#include "ListagemContas.h"
#include "AmbienteRelatorios.h"
#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::reports;
using teste::Conta;

namespace {

// The gaps and odd codes are deliberate: B2 has no type, and " E5" and "*" both sort below "0", so
// the default code range leaves them out. The name and account type orders do list them.
void contasDeTeste(teste::AmbienteRelatorios& a) {
    a.conta(Conta{"A1", "Zeferino", "3000", "9", "111", "a@x", "B", "Rua A", "Porto", "Z"});
    a.conta(Conta{"B2", "Ana", "1000", "5", {}, {}, {}, "Rua B", {}, "A"});
    a.conta(Conta{"C3", "Maria", "2000", "7", "333", "c@x", "A", {}, "Faro", "M"});
    a.conta(Conta{"D4", "Bruno", "0500", "1", "444", {}, "A", {}, {}, "B"});
    a.conta(Conta{" E5", "Carla", "4000", "3", {}, {}, "A", {}, {}, "C"}); // sorts below "0"
    a.conta(Conta{"*", "Estrela", "4500", "2", {}, {}, "C", {}, {}, "D"});
    a.refresca();
}

// Account rows run from 1 to processados; row 0 is not one of them.
QStringList codigos(const ListagemContas& m) {
    QStringList r;
    for (int i = 1; i <= m.processados; ++i)
        r << m.linha(i)[0];
    return r;
}

struct CasoListagem {
    // Becomes the test's name suffix, so it must be unique and hold only letters and digits.
    const char* nome;
    OrdemListagem ordem;
    IntervalosListagem intervalos;
    QStringList esperados;
};

// Starts from the default ranges and lets f change only the limits a case is about. It takes a
// plain function pointer, so the lambdas passed in can't capture anything.
IntervalosListagem com(void (*f)(IntervalosListagem&)) {
    IntervalosListagem i;
    f(i);
    return i;
}

class ListagemPorOrdem : public ::testing::TestWithParam<CasoListagem> {};

TEST_P(ListagemPorOrdem, ListsTheRangeOfTheChosenOptionInItsOrder) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    m.lista(GetParam().ordem, GetParam().intervalos);
    EXPECT_EQ(codigos(m), GetParam().esperados);
    // A new listing starts with every account marked.
    EXPECT_EQ(m.seleccionados, m.processados);
    // The 15 are row 0 and 14 spare rows: four accounts give 19.
    EXPECT_EQ(m.linhasGrelha(), m.processados + 15);
    // The shared accounts now hold the listing, in its order.
    QStringList rs;
    for (RsClientes.moveFirst(); !RsClientes.eof(); RsClientes.moveNext())
        rs << RsClientes.text("Sigla");
    EXPECT_EQ(rs, GetParam().esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListagemPorOrdem,
    ::testing::Values(
        CasoListagem{"CodigoPorOmissao", OrdemListagem::Codigo, {}, {"A1", "B2", "C3", "D4"}},
        CasoListagem{"CodigoIntervalo",
                     OrdemListagem::Codigo,
                     com([](IntervalosListagem& i) {
                         // "C3" sorts before "Czz" and "D4" after it, so the upper limit takes in
                         // the codes that begin with C.
                         i.codigoX = "B";
                         i.codigoY = "Czz";
                     }),
                     {"B2", "C3"}},
        CasoListagem{"EstrelaNaoEPadrao",
                     OrdemListagem::Codigo,
                     com([](IntervalosListagem& i) {
                         // Taken as a wildcard, "*" would bring in other accounts; as a plain
                         // limit it matches only the account with that very code.
                         i.codigoX = "*";
                         i.codigoY = "*";
                     }),
                     {"*"}},
        CasoListagem{"LimitesIncluidos",
                     OrdemListagem::Codigo,
                     com([](IntervalosListagem& i) {
                         i.codigoX = "B2";
                         i.codigoY = "C3";
                     }),
                     {"B2", "C3"}},
        CasoListagem{"NomeIgnoraCodigos",
                     OrdemListagem::Nome,
                     com([](IntervalosListagem& i) {
                         // No code lies between "X" and "Y", so getting all six accounts shows
                         // that the name order does not look at the code range.
                         i.codigoX = "X";
                         i.codigoY = "Y";
                     }),
                     {"B2", "D4", " E5", "*", "C3", "A1"}},
        CasoListagem{"NomeIntervalo",
                     OrdemListagem::Nome,
                     com([](IntervalosListagem& i) {
                         // Bruno and Carla fit the range. Carla's code " E5" is below the default
                         // "0" and still does not exclude her.
                         i.nomeX = "B";
                         i.nomeY = "Czz";
                     }),
                     {"D4", " E5"}},
        CasoListagem{"CodigoPostal", OrdemListagem::CodigoPostal, {}, {"D4", "B2", "C3", "A1"}},
        CasoListagem{"TipoContaSemNulos",
                     OrdemListagem::TipoConta,
                     com([](IntervalosListagem& i) { i.codigoX = "X"; }),
                     {"D4", " E5", "C3", "A1", "*"}},
        CasoListagem{"TipoContaIntervalo",
                     OrdemListagem::TipoConta,
                     com([](IntervalosListagem& i) {
                         // Both limits are included: A1 has type B and "*" has type C. The type A
                         // accounts fall below the range, and B2 has no type to compare.
                         i.tipoX = "B";
                         i.tipoY = "C";
                     }),
                     {"A1", "*"}},
        CasoListagem{"TipoDeposito", OrdemListagem::TipoDeposito, {}, {"B2", "D4", "C3", "A1"}},
        CasoListagem{"Chave", OrdemListagem::Chave, {}, {"D4", "B2", "C3", "A1"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ListagemContas, RowsHoldTheTenFieldsMarkedWithNullsAsEmptyCells) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    m.lista(OrdemListagem::Codigo, {});
    // The mark sits at index 7, between the type and the address. The account's last field, "Z"
    // here, is not part of the row.
    EXPECT_EQ(m.linha(1), (LinhaListagem{"A1", "Zeferino", "3000", "9", "111", "a@x", "B", "S",
                                         "Rua A", "Porto"}));
    EXPECT_EQ(m.linha(2), (LinhaListagem{"B2", "Ana", "1000", "5", "", "", "", "S", "Rua B", ""}));
    // Four accounts give 19 rows, so this covers the 14 spare ones, 5 to 18.
    for (int r = 5; r < m.linhasGrelha(); ++r)
        EXPECT_EQ(m.linha(r), LinhaListagem{}) << r;
}

TEST(ListagemContas, ASecondListingLeavesOnlyItsRowsAndFourteenEmptyOnes) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    m.lista(OrdemListagem::Codigo, {});
    // Row 16 is also the last row of the 17 that the second listing leaves, so a mark that was not
    // cleared would show up there.
    m.clique(16, 3); // mark an empty row below the data
    IntervalosListagem i;
    // Only the lower limit changes; the default upper one still lets D4 in.
    i.codigoX = "C";
    m.lista(OrdemListagem::Codigo, i);
    EXPECT_EQ(codigos(m), (QStringList{"C3", "D4"}));
    EXPECT_EQ(m.linhasGrelha(), 17);
    for (int r = 3; r < 17; ++r)
        EXPECT_EQ(m.linha(r), LinhaListagem{}) << r;
    EXPECT_EQ(m.seleccionados, 2);
}

TEST(ListagemContas, AnEmptySelectionSaysSoAndLeavesBothCountersAtZero) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    IntervalosListagem i;
    // The lower limit sorts above the upper one, so no code can match.
    i.codigoX = "zz";
    i.codigoY = "a";
    m.lista(OrdemListagem::Codigo, i);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, "Não encontrei o registo no  ficheiro.");
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, "Mensagem de informação de Procura");
    EXPECT_EQ(m.processados, 0);
    EXPECT_EQ(m.seleccionados, 0);
    // Row 0 and the 14 spare rows stay even when nothing is listed.
    EXPECT_EQ(m.linhasGrelha(), 15);
}

TEST(ListagemContas, ClicksToggleTheMarkAndColumnZeroShowsTheAccount) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    m.lista(OrdemListagem::Codigo, {});
    // Column 1 only toggles the mark, 4 to 3 here, with no message.
    m.clique(1, 1);
    EXPECT_EQ(m.linha(1)[7], "");
    EXPECT_EQ(m.seleccionados, 3);
    EXPECT_TRUE(a.mensagens.mostradas.empty());
    // Column 0 toggles first, so the mark comes back and the count returns to 4, and then shows
    // the account.
    m.clique(1, 0);
    EXPECT_EQ(m.linha(1)[7], "S");
    EXPECT_EQ(m.seleccionados, 4);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              "Nome: Zeferino\r\nMorada: Rua A\r\nLocalidade: Porto\r\nTelefone: 111");
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, "Informação do cliente");
    m.clique(2, 0); // Null fields show nothing after their labels
    EXPECT_EQ(a.mensagens.mostradas[1].texto,
              "Nome: Ana\r\nMorada: Rua B\r\nLocalidade: \r\nTelefone: ");
    // An empty row below the data is marked and counted, then refused.
    m.clique(6, 0);
    EXPECT_EQ(m.linha(6)[7], "S");
    // The click on row 2 took B2's mark off, 4 to 3, and this empty row brought the count back to
    // 4.
    EXPECT_EQ(m.seleccionados, 4);
    EXPECT_EQ(a.mensagens.mostradas[2].texto, "Código do cliente inválido");
    EXPECT_EQ(a.mensagens.mostradas[2].titulo, "Problemas na procura");
}

TEST(ListagemContas, ACodeMissingFromTheSharedAccountsIsReported) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    m.lista(OrdemListagem::Codigo, {});
    // The grid keeps its four rows while the shared accounts now hold only B2. The click looks the
    // code up there and not in the grid, so A1 is not found, which has a message of its own,
    // unlike a row without a code.
    RsClientes = BaseDados.snapshot("Select * from clientes where Sigla = ?", {"B2"});
    m.clique(1, 0);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, "Não encontrei o Cliente");
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, "Problemas na Procura");
}

TEST(ListagemContas, ClearThenSelectAllMarksEveryListedRowOnly) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    m.lista(OrdemListagem::Codigo, {});
    m.limpaSeleccao();
    EXPECT_EQ(m.seleccionados, 0);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(m.linha(r)[7], "") << r;
    // Marks the listed rows 1 to 4 and stops before the spare ones, so the count equals the number
    // of accounts.
    m.seleccionaTodos();
    EXPECT_EQ(m.seleccionados, 4);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(m.linha(r)[7], "S") << r;
    EXPECT_EQ(m.linha(5)[7], "");
    // The heading of the mark column is the same letter as a mark, so an "S" in row 0 would not
    // mean a selected account.
    EXPECT_EQ(CabecalhosListagem().at(7), "S");
}

TEST(ListagemContas, AnAccountAddedBeforeAnyListingGoesToRowOne) {
    teste::AmbienteRelatorios a;
    contasDeTeste(a);
    ListagemContas m;
    // insere takes the record RsClientes is on, so the account must be found first.
    RsClientes.findFirst("Sigla = ?", {"C3"});
    m.insere(RsClientes);
    EXPECT_EQ(m.linha(1)[0], "C3");
    EXPECT_EQ(m.linha(1)[7], "S");
    EXPECT_EQ(m.processados, 1);
    EXPECT_EQ(m.seleccionados, 1);
    // The grid grows by one row for each addition, keeping its 14 spare rows: 1 + 15 = 16.
    EXPECT_EQ(m.linhasGrelha(), 16);
    m.insere(RsClientes); // the same account again, below it
    EXPECT_EQ(m.linha(2)[0], "C3");
    EXPECT_EQ(m.linhasGrelha(), 17);
}

} // namespace
