// Each handler's own message when the database refuses it (here: the
// database closed under the window, error 3420), and what survives.
#include "Ambiente.h"

#include "Clientes.h"
#include "ContasBancos.h"
#include "Extracto.h"
#include "MovimentosConta.h"
#include "database/BaseDados.h"

#include <functional>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

// One row of the table: the handler under test and what the user must be told. The action builds
// its own window or statement, because whether that happens before or after the database closes
// decides which handler fails.
struct CasoErro {
    // Becomes the last part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores, as GoogleTest requires.
    const char* nome;
    std::function<void()> accao;
    // Expected beginnings in the order shown. The count must match exactly, so an extra message
    // fails the case too.
    std::vector<const char*> mensagens;
};

// Only carries the parameter type. The environment is a local of the test body, so each case
// starts with a fresh one.
class ErrosTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(ErrosTest, MensagemComONumero) {
    teste::Ambiente a;
    // The account gives the save and delete cases a record to act on; its name, Banco, reappears
    // in the expected delete confirmation.
    a.conta(QStringLiteral("BPI"), QStringLiteral("Banco"));
    a.refresca();
    GetParam().accao();
    std::vector<QString> obtidas;
    for (const auto& m : a.mensagens.mostradas)
        obtidas.push_back(m.texto);
    // Each message begins with the expected text; a save's ends with its number.
    ASSERT_EQ(obtidas.size(), GetParam().mensagens.size());
    // The size assertion above ends the test on a mismatch, so indexing the expected list with i
    // stays in range.
    for (std::size_t i = 0; i < obtidas.size(); ++i) {
        const QString esperada = QString::fromUtf8(GetParam().mensagens[i]);
        EXPECT_TRUE(obtidas[i].startsWith(esperada)) << obtidas[i].toStdString();
        // Only the save and delete refusals carry the number at the end. The load, view and
        // calculation messages hold 3420 inside the expected beginning, and the delete
        // confirmation has no number.
        if (esperada.startsWith(QStringLiteral("Não foi possível")))
            EXPECT_TRUE(obtidas[i].endsWith(QStringLiteral("(erro 3420)")))
                << obtidas[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ErrosTest,
    ::testing::Values(CasoErro{"CargaDasContas",
                               [] {
                                   // Closing before the window is built makes its initial load
                                   // fail. The later cases build the window first, so loading
                                   // succeeds and only the handler called afterwards reports.
                                   AbreBaseDados(0);
                                   Clientes w;
                               },
                               {"Erro Clientes iniciação nº  3420"}},
                      CasoErro{
                          "Vista",
                          [] {
                              Extracto e;
                              AbreBaseDados(0);
                              FiltroMovimentos f;
                              // One call yields two messages: the failed opening balance does not
                              // stop the later failure from being reported, and the result says
                              // the view was not completed.
                              EXPECT_FALSE(Visualizar(e, f, teste::kDataTrabalho).concluida);
                          },
                          {"Erro Saldo Anterior nº  3420", "Erro: Manutênção de Contas nº  3420"}},
                      CasoErro{"CalculoDosSaldos",
                               [] {
                                   Clientes w;
                                   AbreBaseDados(0);
                                   w.calcular();
                                   // After the failure the first totals cell must read zero, with
                                   // its trailing space, rather than be left blank.
                                   EXPECT_EQ(w.controlos().Apuramentos->item(0, 0)->text(),
                                             QStringLiteral("0 "));
                               },
                               {"Erro no calculo dos movimentos da ficha(Contas), Código:  3420"}},
                      CasoErro{"GravarConta",
                               [] {
                                   Clientes w;
                                   AbreBaseDados(0);
                                   w.gravar();
                               },
                               {"Não foi possível gravar a conta: a base de dados recusou a "
                                "operação.\nA conta não foi gravada"}},
                      CasoErro{"ApagarConta",
                               [] {
                                   Clientes w;
                                   AbreBaseDados(0);
                                   // The confirmation is recorded like any other message, so this
                                   // case expects two: the question first, then the refusal.
                                   w.apagar();
                               },
                               {"Confirme eliminação da Conta\rBanco\rdo ficheiro...",
                                "Não foi possível eliminar a conta: a base de dados recusou a "
                                "operação.\nA conta não foi eliminada"}},
                      CasoErro{"GravarMovimentos",
                               [] {
                                   ContasBancos w;
                                   w.controlos().Designacao_mov->setText(QStringLiteral("x"));
                                   w.clicaLinha();
                                   AbreBaseDados(0);
                                   w.gravar();
                                   // Row 1 is the opening line and the typed movement took row 2,
                                   // so the next free row is still 3 after the refused save.
                                   EXPECT_EQ(w.extracto().proximaLinha, 3); // the line stays
                               },
                               {"Não foi possível gravar os movimentos: a base de dados recusou "
                                "a operação.\nAs linhas antes da que falhou ficaram gravadas"}}),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
