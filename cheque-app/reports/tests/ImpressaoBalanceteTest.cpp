// The trial balance printout through the recording printer: heading,
// account lines with names from RsClientes and right-aligned amounts, page
// breaks at 15000 twips, the totals line and a missing account.
#include "ImpressaoBalancete.h"
#include "AmbienteRelatorios.h"
#include "Impressao.h"
#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::reports;
using teste::procura;

namespace {

// Prints trial balances made of invented rows and checks the recorded operations for text,
// position, font and page. linhas supplies the rows, conteudo joins them with totals, period and
// company name, and ImprimeBalancete prints them into the fixture's recorder, which procura then
// searches by exact text. The rows carry no account name, so the fixture first stores the accounts
// from which the names are taken by code. conteudo keeps only the address of the rows, so the
// vector must stay alive until the printout is done.
ConteudoBalancete conteudo(const std::vector<LinhaBalancete>& linhas) {
    ConteudoBalancete c;
    c.linhas = &linhas;
    c.totais = {"1.110,00", "40,00", "0.00", "90,50", "100,50", "-70,50"};
    c.desde = QDate(2026, 3, 1);
    c.ate = QDate(2026, 3, 15);
    c.nomeEmpresa = "Empresa";
    return c;
}

// Codes run from S001 upwards with the same amounts in each row, followed by the blank rows. SetUp
// registers 200 accounts, so a larger n would bring in codes that are not found and stop the
// printout.
std::vector<LinhaBalancete> linhas(int n) {
    std::vector<LinhaBalancete> r;
    for (int i = 1; i <= n; ++i)
        r.push_back({QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), "1.234,50", "0,00",
                     "0,00", "0,00", "0,00", "-5,00"});
    for (int i = 0; i < kLinhasVaziasBalancete; ++i)
        r.push_back({});
    return r;
}

class ImpressaoBalanceteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 1; i <= 200; ++i)
            a.conta(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
        a.refresca();
    }
    teste::AmbienteRelatorios a;
    print::RecordingPrinter p;
    // Width of a text as this printer measures it; a right-aligned text must start at its right
    // edge less this width. The call changes the printer's current font, so it belongs after the
    // printout.
    double largura(const QString& t, double pontos, bool negrito) {
        p.setFontName("Arial");
        p.setFontSize(pontos);
        p.setFontBold(negrito);
        return p.textWidth(t);
    }
};

TEST_F(ImpressaoBalanceteTest, HeadingLinesAndTotalsStandAtTheirPlaces) {
    const auto l = linhas(2);
    ImprimeBalancete(p, conteudo(l), teste::kLarguraPagina);
    EXPECT_EQ(p.documents(), 1);
    std::vector<std::pair<double, double>> caixas;
    // For a rectangle y2 is the height, not the lower edge: the boxes run from 330 to 630 and from
    // 800 to 1000.
    for (const print::PrintOp& op : p.ops)
        if (op.kind == print::PrintOp::Kind::Rectangle && op.drawColor == QColor(4, 0, 0))
            caixas.push_back({op.y, op.y2});
    EXPECT_EQ(caixas, (std::vector<std::pair<double, double>>{{330, 300}, {800, 200}}));
    // Matches come in printing order. at(0) throws when there is none, which fails the test
    // instead of reading past the end, and the op is copied because the vector is a temporary.
    const auto titulo = procura(p, " Balancete de Contas Correntes de Movimentos").at(0).op;
    EXPECT_EQ(titulo.x, 300);
    EXPECT_EQ(titulo.y, 350);
    EXPECT_TRUE(titulo.bold);
    EXPECT_EQ(procura(p, "  -  Da data 01-03-2026 até à data 15-03-2026").size(), 1u);
    EXPECT_EQ(procura(p, "Página Nº  1").at(0).op.x, 10300);
    EXPECT_EQ(procura(p, "Saldos do Periodo").at(0).op.x, 7410);
    EXPECT_EQ(procura(p, "Saldos do Periodo").at(0).op.y, 800);
    // The word heads three columns; index 2 is the one printed last.
    const auto debitos = procura(p, "Débito");
    ASSERT_EQ(debitos.size(), 3u);
    EXPECT_EQ(debitos[2].op.x, 9750);
    EXPECT_EQ(debitos[2].op.y, 1050);
    EXPECT_EQ(procura(p, "Crédito").at(2).op.x, 11000);

    const auto codigo = procura(p, "S001").at(0).op;
    EXPECT_EQ(codigo.x, 0);
    EXPECT_EQ(codigo.fontSize, 8);
    EXPECT_FALSE(codigo.bold);
    const auto nome = procura(p, "Nome S001").at(0).op;
    EXPECT_EQ(nome.x, 1500);
    EXPECT_EQ(nome.fontSize, 6);
    const auto valor = procura(p, "1.234,50").at(0).op;
    // Amounts end at a fixed right edge, 5250 in the first column and 11500 in the last, so x
    // follows from the width in the font they are printed in.
    EXPECT_DOUBLE_EQ(valor.x, 5250 - largura("1.234,50", 8, false));
    EXPECT_EQ(valor.y, codigo.y);
    EXPECT_DOUBLE_EQ(procura(p, "-5,00").at(0).op.x, 11500 - largura("-5,00", 8, false));

    const auto totais = procura(p, "Totais Euros:").at(0).op;
    EXPECT_EQ(totais.x, 1700);
    EXPECT_TRUE(totais.bold);
    // The total ends at the same 5250 as the amounts above it, but has to be measured in bold.
    EXPECT_DOUBLE_EQ(procura(p, "1.110,00").at(0).op.x, 5250 - largura("1.110,00", 8, true));
    // A label still showing its design text prints formatted.
    const auto zero = procura(p, "0,00");
    ASSERT_FALSE(zero.empty());
    // The account rows have 0,00 of their own, so it is the absence of 0.00 that shows the third
    // total was reformatted.
    EXPECT_TRUE(procura(p, "0.00").empty());
    const auto fim = procura(p, "Fim do Balancete de movimentos").at(0).op;
    EXPECT_EQ(fim.fontSize, 6);
    EXPECT_DOUBLE_EQ(fim.x, 11500 - largura("Fim do Balancete de movimentos", 6, true));
}

TEST_F(ImpressaoBalanceteTest, WithoutDataRowsOnePageHoldsHeadingTotalsAndClosing) {
    // The vector is not empty: it still holds the blank closing rows, which must not keep the
    // totals from being printed.
    const auto l = linhas(0);
    ImprimeBalancete(p, conteudo(l), teste::kLarguraPagina);
    EXPECT_EQ(p.documents(), 1);
    EXPECT_EQ(procura(p, "Totais Euros:").size(), 1u);
    EXPECT_EQ(procura(p, "Fim do Balancete de movimentos").size(), 1u);
}

TEST_F(ImpressaoBalanceteTest, FullPagesEndWithTheContinuationAndANumberedHeading) {
    const auto l = linhas(200);
    ImprimeBalancete(p, conteudo(l), teste::kLarguraPagina);
    const auto continua = procura(p, "Continua na próxima página");
    // Two breaks give at least one middle page, with a full page both before and after it.
    ASSERT_GE(continua.size(), 2u);
    // One print job of many pages.
    EXPECT_EQ(p.pagesPerDocument(), std::vector<int>{int(continua.size()) + 1});
    for (std::size_t i = 0; i < continua.size(); ++i) {
        // Pages count from 0, so the continuation at index i belongs to page i and each full page
        // has exactly one.
        EXPECT_EQ(continua[i].pagina, int(i));
        EXPECT_GT(continua[i].op.y, 15000);
    }
    const auto textos = teste::textosPorDocumento(p);
    for (const auto& t : textos) {
        // "Saldos do Periodo" starts with S as well; the x of 0 leaves only the account codes.
        if (t.op.text.startsWith("S") && t.op.x == 0) {
            EXPECT_LT(t.op.y, 15000) << t.op.text.toStdString();
        }
    }
    EXPECT_EQ(procura(p, QStringLiteral("Página Nº  %1").arg(continua.size() + 1)).size(), 1u);
    EXPECT_EQ(procura(p, "S200").size(), 1u);
}

TEST_F(ImpressaoBalanceteTest, AnAccountTheRecordsetLacksStopsThePrintout) {
    auto l = linhas(3);
    // S002 becomes an unknown code. S001 and S003 are both stored, so the stop is due to this row
    // alone: the line before it is already printed, the later lines and the totals do not follow.
    l[1][0] = "NAOEXISTE";
    ImprimeBalancete(p, conteudo(l), teste::kLarguraPagina);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, "Não encontrei a conta");
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, "Problemas na procura");
    EXPECT_EQ(procura(p, "S001").size(), 1u);
    EXPECT_TRUE(procura(p, "S003").empty());
    EXPECT_TRUE(procura(p, "Totais Euros:").empty());
    // The early way out must end the job too, or the printer would be left with an open document.
    EXPECT_FALSE(p.documentOpen());
}

} // namespace
