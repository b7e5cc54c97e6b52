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

struct CasoErro {
    const char* nome;
    std::function<void()> accao;
    std::vector<const char*> mensagens;
};

class ErrosTest : public ::testing::TestWithParam<CasoErro> {};

TEST_P(ErrosTest, MensagemComONumero) {
    teste::Ambiente a;
    a.conta(QStringLiteral("BPI"), QStringLiteral("Banco"));
    a.refresca();
    GetParam().accao();
    std::vector<QString> obtidas;
    for (const auto& m : a.mensagens.mostradas)
        obtidas.push_back(m.texto);
    std::vector<QString> esperadas;
    for (const char* m : GetParam().mensagens)
        esperadas.push_back(QString::fromUtf8(m));
    EXPECT_EQ(obtidas, esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ErrosTest,
    ::testing::Values(CasoErro{"CargaDasContas",
                               [] {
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
                              EXPECT_FALSE(Visualizar(e, f, teste::kDataTrabalho).concluida);
                          },
                          {"Erro Saldo Anterior nº  3420", "Erro: Manutênção de Contas nº  3420"}},
                      CasoErro{"CalculoDosSaldos",
                               [] {
                                   Clientes w;
                                   AbreBaseDados(0);
                                   w.calcular();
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
                               {"Erro Nº  3420\n\rModulo: ManutContas\n\rRotina: Bot_grava"}},
                      CasoErro{"ApagarConta",
                               [] {
                                   Clientes w;
                                   AbreBaseDados(0);
                                   w.apagar();
                               },
                               {"Confirme eliminação da Conta\rBanco\rdo ficheiro...",
                                "Erro ManutContas (Eliminar):  3420"}},
                      CasoErro{"GravarMovimentos",
                               [] {
                                   ContasBancos w;
                                   w.controlos().Designacao_mov->setText(QStringLiteral("x"));
                                   w.clicaLinha();
                                   AbreBaseDados(0);
                                   w.gravar();
                                   EXPECT_EQ(w.extracto().proximaLinha, 3); // the line stays
                               },
                               {"Erro Nº  3420\n\rModulo: ContasBancos\n\rRotina: Bot_grava"}}),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
