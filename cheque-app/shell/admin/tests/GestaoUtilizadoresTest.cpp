// The users of the log-in in Tabelas: codes stored only as hashes the log-in
// accepts, one row per name whatever its letter case, the reserved names
// refused, lookup rows of the same text never touched.
#include "GestaoUtilizadores.h"
#include "Fixture.h"

#include "CodigoAcesso.h"

#include <gtest/gtest.h>

using namespace talvex::admin;
using talvex::shellui::confereCodigo;

namespace {

// Checks what GravaUtilizador, CarregaUtilizadores and EliminaUtilizador do to the user rows of
// Tabelas, next to rows of other types that share the table. pedido builds a request as for a new
// user: the same code in both boxes, rights as six characters of 0 and 1, and no stored hash.
// Codes are checked with confereCodigo rather than against a fixed hash, so the tests do not
// depend on what the hash looks like.
PedidoGravacao pedido(const QString& nome, const QString& codigo,
                      const QString& direitos = "110011") {
    PedidoGravacao p;
    p.nome = nome;
    p.codigo = p.confirmacao = codigo;
    p.direitos = DireitosDoTexto(direitos);
    return p;
}

} // namespace

TEST(GestaoUtilizadores, NewUserIsStoredWithAHashTheLogInAccepts) {
    teste::BaseTeste b;
    ASSERT_EQ(GravaUtilizador(pedido("Ana", "1234")), ResultadoGravacao::Gravado);
    const auto l = b.linhasDoTipo(kTipoUtilizador);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].designacao, QStringLiteral("Ana"));
    EXPECT_EQ(l[0].permissoes, QStringLiteral("110011"));
    EXPECT_NE(l[0].valor, QStringLiteral("1234"));
    // Also rules out a value that merely wraps the readable code in other text.
    EXPECT_FALSE(l[0].valor.contains(QStringLiteral("1234")));
    EXPECT_TRUE(confereCodigo(l[0].valor, QStringLiteral("1234")));
    EXPECT_FALSE(confereCodigo(l[0].valor, QStringLiteral("1235")));
}

// The second save finds "Ana" although it is given "ANA", and replaces name, code and rights in
// that one row. The postal code "Ana" of type 15 must stay as it was, so the search has to look at
// the type as well as the text.
TEST(GestaoUtilizadores, NameDifferingOnlyInCaseUpdatesThatRow) {
    teste::BaseTeste b;
    b.tabela(15, "Ana"); // a postal code with the same text
    ASSERT_EQ(GravaUtilizador(pedido("Ana", "1", "000000")), ResultadoGravacao::Gravado);
    ASSERT_EQ(GravaUtilizador(pedido("ANA", "22", "111100")), ResultadoGravacao::Gravado);
    const auto l = b.linhasDoTipo(kTipoUtilizador);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].designacao, QStringLiteral("ANA"));
    EXPECT_EQ(l[0].permissoes, QStringLiteral("111100"));
    EXPECT_TRUE(confereCodigo(l[0].valor, QStringLiteral("22")));
    ASSERT_EQ(b.linhasDoTipo(15).size(), 1u);
    EXPECT_EQ(b.linhasDoTipo(15)[0].designacao, QStringLiteral("Ana"));
}

// Input of one refused save. The texts are read as UTF-8, and confirmacao is separate so that the
// two codes can differ.
struct CasoRecusa {
    const char* nome;
    const char* codigo;
    const char* confirmacao;
    ResultadoGravacao esperado;
};

class Recusas : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(Recusas, WriteNothing) {
    teste::BaseTeste b;
    PedidoGravacao p =
        pedido(QString::fromUtf8(GetParam().nome), QString::fromUtf8(GetParam().codigo));
    // pedido has set the confirmation equal to the code; this puts the case's own value in its
    // place.
    p.confirmacao = QString::fromUtf8(GetParam().confirmacao);
    EXPECT_EQ(GravaUtilizador(p), GetParam().esperado);
    // Looks at rows of every type, so a row stored under a wrong type would be noticed too.
    EXPECT_TRUE(b.linhas().empty());
}

// The refusals are a blank name, two codes that differ, a code with a letter, and the two reserved
// names in any case and with spaces around them. An empty code is accepted for an ordinary user,
// so in the cases without a code it is the name that causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Casos, Recusas,
    ::testing::Values(CasoRecusa{"   ", "1", "1", ResultadoGravacao::DadosIncorrectos},
                      CasoRecusa{"", "", "", ResultadoGravacao::DadosIncorrectos},
                      CasoRecusa{"Ana", "12", "13", ResultadoGravacao::DadosIncorrectos},
                      CasoRecusa{"Ana", "1a", "1a", ResultadoGravacao::DadosIncorrectos},
                      CasoRecusa{"[Supervisor]", "1", "1", ResultadoGravacao::NomeReservado},
                      CasoRecusa{" [supervisor] ", "1", "1", ResultadoGravacao::NomeReservado},
                      CasoRecusa{"Geral", "1", "1", ResultadoGravacao::NomeReservado},
                      CasoRecusa{"GERAL", "", "", ResultadoGravacao::NomeReservado}));

// An empty code is hashed like any other and is not a wildcard: the check still turns down "0".
TEST(GestaoUtilizadores, EmptyCodeIsAcceptedAndMatchesOnlyAnEmptyCode) {
    teste::BaseTeste b;
    ASSERT_EQ(GravaUtilizador(pedido("Bruno", "")), ResultadoGravacao::Gravado);
    const auto l = b.linhasDoTipo(kTipoUtilizador);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_TRUE(confereCodigo(l[0].valor, QString()));
    EXPECT_FALSE(confereCodigo(l[0].valor, QStringLiteral("0")));
}

TEST(GestaoUtilizadores, ChosenUserSavedWithTheStandInKeepsItsStoredHash) {
    teste::BaseTeste b;
    ASSERT_EQ(GravaUtilizador(pedido("Ana", "4321")), ResultadoGravacao::Gravado);
    const auto lidas = CarregaUtilizadores();
    ASSERT_EQ(lidas.size(), 1u);
    PedidoGravacao p = pedido("Ana", CodigoOculto(), "000001");
    p.codigoGuardado = lidas[0].codigo;
    ASSERT_EQ(GravaUtilizador(p), ResultadoGravacao::Gravado);
    const auto l = b.linhasDoTipo(kTipoUtilizador);
    EXPECT_EQ(l[0].valor, lidas[0].codigo);
    EXPECT_EQ(l[0].permissoes, QStringLiteral("000001"));
    // Without a chosen user the stand-in is no code at all.
    EXPECT_EQ(GravaUtilizador(pedido("Rui", CodigoOculto())), ResultadoGravacao::DadosIncorrectos);
}

TEST(GestaoUtilizadores, RightsStringToBoxesAndBack) {
    const auto d = DireitosDoTexto(QStringLiteral("110011"));
    EXPECT_EQ(d, (std::array<bool, 6>{true, true, false, false, true, true}));
    EXPECT_EQ(TextoDosDireitos(d), QStringLiteral("110011"));
    // A text shorter than six leaves the missing rights off.
    EXPECT_EQ(DireitosDoTexto(QStringLiteral("11")),
              (std::array<bool, 6>{true, true, false, false, false, false}));
}

TEST(GestaoUtilizadores, ListsUserRowsOnlyWithNullsAsEmptyTexts) {
    teste::BaseTeste b;
    b.tabela(30, "Ordem");
    b.tabela(1, "Ana", "h", "111111");
    // A user row with nothing but nulls is still listed, so the list may hold a user without a
    // name.
    b.tabela(1, {}, {}, {});
    const auto l = CarregaUtilizadores();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].nome, QStringLiteral("Ana"));
    EXPECT_EQ(l[1].nome, QString());
    EXPECT_EQ(l[1].permissoes, QString());
}

TEST(GestaoUtilizadores, DeletingRemovesTheUserButNotALookupRowOfTheSameText) {
    teste::BaseTeste b;
    b.tabela(30, "Ana");
    b.tabela(1, "Ana", "h", "111111");
    // The name is matched without regard to case, but only among user rows; the type 30 row with
    // the same text survives.
    EXPECT_TRUE(EliminaUtilizador(QStringLiteral("ana")));
    EXPECT_TRUE(b.linhasDoTipo(1).empty());
    EXPECT_EQ(b.linhasDoTipo(30).size(), 1u);
    EXPECT_TRUE(EliminaUtilizador(QString())); // a blank row: nothing to delete
    EXPECT_EQ(b.linhas().size(), 1u);
}
