// The trial balance: sums before and within the period by account, the
// debtor and creditor columns, the totals and counters, the accounts left
// out under "Só com Saldos", and the row click.
#include "Balancete.h"
#include "AmbienteRelatorios.h"
#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::reports;

namespace {

const QDate d(int mes, int dia) {
    return QDate(2026, mes, dia);
}

void movimentosDeTeste(teste::AmbienteRelatorios& a) {
    for (const char* s : {"A", "B", "C", "D", "E"})
        a.conta(s);
    a.movimento("A", d(2, 10), "100", "");
    a.movimento("A", d(2, 28), "", "30");
    a.movimento("A", d(2, 1), "", "");     // no amounts: counted, adds nothing
    a.movimento("A", d(3, 1), "50", "");   // on the start date: the period
    a.movimento("A", d(3, 15), "", "20");  // on the end date: the period
    a.movimento("A", d(3, 16), "999", ""); // after the period
    a.movimento("B", d(1, 5), "10", "");
    a.movimento("B", d(1, 6), "", "10");
    a.movimento("C", d(3, 10), "", "70.5");
    a.movimento("E", d(3, 2), "0.5", "");
    a.refresca();
}

struct CasoBalancete {
    const char* nome;
    QDate inicio, fim;
    bool soComSaldos;
    QString codigoX, codigoY;
    std::vector<LinhaBalancete> linhas;
    std::array<const char*, 6> totais;
    long contas, movimentos;
};

class BalancetePorPeriodo : public ::testing::TestWithParam<CasoBalancete> {};

TEST_P(BalancetePorPeriodo, SumsEachAccountBeforeAndWithinThePeriod) {
    const CasoBalancete& c = GetParam();
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    Balancete b;
    std::vector<double> progresso;
    EXPECT_TRUE(b.constroi(c.codigoX, c.codigoY, c.inicio, c.fim, c.soComSaldos,
                           [&](double v) { progresso.push_back(v); }));
    ASSERT_EQ(b.linhasGrelha(), int(c.linhas.size()) + 9);
    for (std::size_t i = 0; i < c.linhas.size(); ++i)
        EXPECT_EQ(b.linha(int(i) + 1), c.linhas[i]) << i;
    for (int r = int(c.linhas.size()) + 1; r < b.linhasGrelha(); ++r)
        EXPECT_EQ(b.linha(r), LinhaBalancete{});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FormataMontante(b.totais[std::size_t(i)]), c.totais[std::size_t(i)]) << i;
    EXPECT_EQ(b.contasProcessadas, c.contas);
    EXPECT_EQ(b.movimentosProcessados, c.movimentos);
    ASSERT_FALSE(progresso.empty());
    EXPECT_EQ(progresso.front(), 0);
    EXPECT_EQ(progresso.back(), 100);
}

const QString z13(13, 'z');

INSTANTIATE_TEST_SUITE_P(
    Casos, BalancetePorPeriodo,
    ::testing::Values(CasoBalancete{"Todos",
                                    d(3, 1),
                                    d(3, 15),
                                    false,
                                    "0",
                                    z13,
                                    {{"A", "100,00", "30,00", "50,00", "20,00", "100,00", "0,00"},
                                     {"B", "10,00", "10,00", "0,00", "0,00", "0,00", "0,00"},
                                     {"C", "0,00", "0,00", "0,00", "70,50", "0,00", "-70,50"},
                                     {"D", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"},
                                     {"E", "0,00", "0,00", "0,50", "0,00", "0,50", "0,00"}},
                                    {"110,00", "40,00", "50,50", "90,50", "100,50", "-70,50"},
                                    5,
                                    9},
                      CasoBalancete{"SoComSaldos",
                                    d(3, 1),
                                    d(3, 15),
                                    true,
                                    "0",
                                    z13,
                                    {{"A", "100,00", "30,00", "50,00", "20,00", "100,00", "0,00"},
                                     {"C", "0,00", "0,00", "0,00", "70,50", "0,00", "-70,50"},
                                     {"E", "0,00", "0,00", "0,50", "0,00", "0,50", "0,00"}},
                                    {"100,00", "30,00", "50,50", "90,50", "100,50", "-70,50"},
                                    3,
                                    9},
                      CasoBalancete{"InicioDepoisDoFim",
                                    d(3, 16),
                                    d(3, 15),
                                    true,
                                    "A",
                                    "A",
                                    {{"A", "150,00", "50,00", "0,00", "0,00", "100,00", "0,00"}},
                                    {"150,00", "50,00", "0,00", "0,00", "100,00", "0,00"},
                                    1,
                                    5},
                      CasoBalancete{"IntervaloVazio",
                                    d(3, 1),
                                    d(3, 15),
                                    false,
                                    "zz",
                                    "a",
                                    {},
                                    {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"},
                                    0,
                                    0},
                      CasoBalancete{"UmIntervalo",
                                    d(3, 1),
                                    d(3, 15),
                                    false,
                                    "B",
                                    "C",
                                    {{"B", "10,00", "10,00", "0,00", "0,00", "0,00", "0,00"},
                                     {"C", "0,00", "0,00", "0,00", "70,50", "0,00", "-70,50"}},
                                    {"10,00", "10,00", "0,00", "70,50", "0,00", "-70,50"},
                                    2,
                                    3}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Balancete, ASecondBuildStartsAgainFromAnEmptyGridAndZeroCounters) {
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    Balancete b;
    b.constroi("0", z13, d(3, 1), d(3, 15), false);
    b.constroi("C", "C", d(3, 1), d(3, 15), false);
    EXPECT_EQ(b.linhasGrelha(), 10);
    EXPECT_EQ(b.linha(1)[0], "C");
    EXPECT_EQ(b.contasProcessadas, 1);
    EXPECT_EQ(b.movimentosProcessados, 1); // C's movement of the period
    // The shared recordsets as the build leaves them.
    EXPECT_EQ(RsClientes.recordCount(), 1);
    EXPECT_EQ(RsContas.recordCount(), 1);
}

TEST(Balancete, ARowClickShowsTheAccountAndABlankRowBeeps) {
    teste::AmbienteRelatorios a;
    a.conta(teste::Conta{"A", "Ana", {}, {}, "219", {}, {}, "Rua 1", "Lisboa", {}});
    a.refresca();
    Balancete b;
    b.constroi("0", z13, d(3, 1), d(3, 15), false);
    b.clique(1);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              "Nome: Ana\r\nMorada: Rua 1\r\nLocalidade: Lisboa\r\nTelefone: 219");
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, "Informação do conta");
    b.clique(2);
    EXPECT_EQ(a.mensagens.bips, 1);
    RsClientes = BaseDados.snapshot("Select * from clientes where Sigla = ?", {"x"});
    b.clique(1);
    EXPECT_EQ(a.mensagens.mostradas.back().texto, "Não encontrei a Conta");
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, "Problemas na procura");
}

TEST(Balancete, ADatabaseFailureIsReportedAndTheTotalsStayAsTheyWere) {
    teste::AmbienteRelatorios a;
    movimentosDeTeste(a);
    Balancete b;
    b.constroi("0", z13, d(3, 1), d(3, 15), false);
    const auto antes = b.totais;
    BaseDados.close();
    EXPECT_FALSE(b.constroi("0", z13, d(3, 1), d(3, 15), false));
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    EXPECT_TRUE(a.mensagens.mostradas.back().texto.startsWith("Erro Balancete de Contas nº "));
    EXPECT_EQ(b.totais, antes);
    EXPECT_EQ(b.linhasGrelha(), 9);
}

} // namespace
