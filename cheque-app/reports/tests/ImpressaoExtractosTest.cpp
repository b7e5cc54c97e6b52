// The statements printout through the recording printer: heading, rows from
// row 2 in fixed columns, bars for later separators, tick pictures, movement
// numbers with thousands separators, page breaks at 15000 twips, totals.
#include "ImpressaoExtractos.h"
#include "AmbienteRelatorios.h"
#include "Impressao.h"
#include "database/BaseDados.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::reports;
using print::PrintOp;
using teste::procura;

namespace {

// Takes accounts and movements through constroi and ImprimeExtractos and checks the recorded print
// operations. The fixture holds the environment, the statements and the printer; a test adds its
// data, calls refresca and constroi, and conteudo then hands the printout a pointer to the
// statements with the filter values, totals and pictures. The account rows come from the grid that
// constroi built, so without that call only the heading and the totals are expected.
QDate d(int mes, int dia) {
    return QDate(2026, mes, dia);
}

class ImpressaoExtractosTest : public ::testing::Test {
  protected:
    // The totals are set by hand as plain text, not taken from the statements. The two pictures
    // differ in width, 13 and 14 pixels, so the printed size tells which of them was used.
    ConteudoExtractos conteudo() {
        ConteudoExtractos c;
        c.extractos = &e;
        c.contaX = "0";
        c.contaY = "zz";
        c.desde = d(3, 1);
        c.ate = d(3, 15);
        c.totalDebito = "0";
        c.totalCredito = "0";
        c.totalSaldo = "0";
        c.nomeEmpresa = "Empresa";
        c.certo = QImage(13, 15, QImage::Format_RGB32);
        c.cruz = QImage(14, 15, QImage::Format_RGB32);
        return c;
    }
    // Ticks and separator bars are both recorded as pictures, so a count of these covers the two
    // kinds together.
    std::vector<PrintOp> figuras() const {
        std::vector<PrintOp> r;
        for (const PrintOp& op : p.ops)
            if (op.kind == PrintOp::Kind::Picture) r.push_back(op);
        return r;
    }
    // Sets the printer's font in order to measure, so it is called after the printout, when no
    // recorded text depends on it any more.
    double largura(const QString& t, double pontos, bool negrito) {
        p.setFontName("Arial");
        p.setFontSize(pontos);
        p.setFontBold(negrito);
        return p.textWidth(t);
    }
    teste::AmbienteRelatorios a;
    Extractos e;
    print::RecordingPrinter p;
};

TEST_F(ImpressaoExtractosTest, OneAccountWithTwoMovementsPrintsOnOnePage) {
    a.conta("A");
    // Inserted directly because the movement number has to be known: ID 1234 must come out as
    // 1.234. The last value, pica, is the tick.
    BaseDados.execute("insert into contas (ID, Banco, Date, \"descrição\", \"débito\", pica) "
                      "values (1234, 'A', ?, 'Cheque', ?, 1)",
                      {d(3, 2), teste::euros("20")});
    a.movimento("A", d(3, 3), "", "5", "Juro");
    a.refresca();
    e.constroi("0", "zz", d(3, 1), d(3, 15), false);
    ImprimeExtractos(p, conteudo(), teste::kLarguraPagina);
    EXPECT_EQ(p.documents(), 1);
    const auto legenda = procura(p, kLegendaExtractos).at(0).op;
    EXPECT_EQ(legenda.x, 300);
    EXPECT_EQ(legenda.y, 350);
    EXPECT_TRUE(legenda.bold);
    // The filter is a text of its own beside the title, smaller, not bold and 40 twips lower.
    const auto filtro =
        procura(p, "  -  Da conta 0 até à conta zz e da Data 01-03-2026 até à Data 15-03-2026")
            .at(0)
            .op;
    EXPECT_EQ(filtro.y, 390);
    EXPECT_FALSE(filtro.bold);
    EXPECT_EQ(filtro.fontSize, 8);
    EXPECT_EQ(procura(p, "Página Nº  1").at(0).op.x, 10300);
    EXPECT_EQ(procura(p, "Pic").at(0).op.x, 11200);
    EXPECT_EQ(procura(p, "Pic").at(0).op.y, 1050);
    // No bar before the first account.
    ASSERT_EQ(figuras().size(), 1u);
    const auto conta = procura(p, "A").at(0).op;
    EXPECT_EQ(conta.x, 0);
    EXPECT_EQ(procura(p, "Nome A").at(0).op.x, 1500);
    EXPECT_EQ(procura(p, "Nome A").at(0).op.y, conta.y);
    EXPECT_EQ(procura(p, QString(26, '-')).size(), 1u);
    EXPECT_EQ(procura(p, "Saldo Anterior Liquidado").size(), 1u);
    const auto numero = procura(p, "1.234").at(0).op;
    // Number, debit and balance end at the right edges 5800, 7675 and 11000. The previous balance
    // is zero, so the debit of 20 leaves -20,00.
    EXPECT_DOUBLE_EQ(numero.x, 5800 - largura("1.234", 8, false));
    const auto debito = procura(p, "20,00").at(0).op;
    EXPECT_DOUBLE_EQ(debito.x, 7675 - largura("20,00", 8, false));
    EXPECT_EQ(debito.y, numero.y);
    const auto saldo = procura(p, "-20,00").at(0).op;
    EXPECT_DOUBLE_EQ(saldo.x, 11000 - largura("-20,00", 8, false));
    // The tick of the ticked movement, at its natural size; none for the other.
    const PrintOp visto = figuras()[0];
    EXPECT_EQ(visto.x, 11300);
    EXPECT_EQ(visto.y, numero.y);
    // x2 and y2 hold the size of a picture, at 15 twips a pixel: 13 by 15 pixels give 195 by 225
    // twips. The width also shows that it was certo and not cruz.
    EXPECT_EQ(visto.x2, 13 * 15);
    EXPECT_EQ(visto.y2, 15 * 15);
    const auto totais = procura(p, "Totais:").at(0).op;
    EXPECT_EQ(totais.x, 4700);
    EXPECT_TRUE(totais.bold);
    const auto fim = procura(p, "Fim " + kLegendaExtractos).at(0).op;
    EXPECT_EQ(fim.fontSize, 6);
    EXPECT_DOUBLE_EQ(fim.x, 11500 - largura("Fim " + kLegendaExtractos, 6, true));
}

TEST_F(ImpressaoExtractosTest, TheSecondAccountIsPrecededByAFilledBar) {
    a.conta("A");
    a.conta("B");
    a.refresca();
    e.constroi("0", "zz", d(3, 1), d(3, 15), false);
    ImprimeExtractos(p, conteudo(), teste::kLarguraPagina);
    const auto f = figuras();
    // Two accounts have two separators in the grid, but the one before the first account is not
    // printed, so a single bar is left.
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].x, 0);
    // The bar ends 400 twips short of the page width and is 15 twips high, one pixel at the scale
    // of the ticks.
    EXPECT_EQ(f[0].x2, teste::kLarguraPagina - 400);
    EXPECT_EQ(f[0].y2, 15);
    EXPECT_GT(procura(p, "B").at(0).op.y, f[0].y);
    EXPECT_TRUE(procura(p, QString(12, QChar(0xAB))).empty());
}

TEST_F(ImpressaoExtractosTest, BeforeAnyViewTheHeadingAndZeroTotalsArePrinted) {
    ImprimeExtractos(p, conteudo(), teste::kLarguraPagina);
    EXPECT_EQ(p.documents(), 1);
    // No grid has been built, so the three matches are the totals that conteudo passes as "0".
    EXPECT_EQ(procura(p, "0,00").size(), 3u);
    EXPECT_EQ(procura(p, "Totais:").size(), 1u);
}

TEST_F(ImpressaoExtractosTest, FullPagesBreakWithTheContinuationAndANewHeading) {
    a.conta("A");
    // Each movement has a text of its own, M0 to M149, so that single rows can be followed across
    // the pages.
    for (int i = 0; i < 150; ++i)
        a.movimento("A", d(3, 2), "1", "", QStringLiteral("M%1").arg(i));
    a.refresca();
    e.constroi("0", "zz", d(3, 1), d(3, 15), false);
    ImprimeExtractos(p, conteudo(), teste::kLarguraPagina);
    const auto continua = procura(p, "Continua na próxima página");
    ASSERT_GE(continua.size(), 1u);
    // One print job of many pages.
    EXPECT_EQ(p.pagesPerDocument(), std::vector<int>{int(continua.size()) + 1});
    EXPECT_EQ(procura(p, QStringLiteral("Página Nº  %1").arg(continua.size() + 1)).size(), 1u);
    for (const auto& t : teste::textosPorDocumento(p)) {
        // Descriptions stand at 1500; with the initial M this picks out the movement rows, none of
        // which may start at or past 15000.
        if (t.op.text.startsWith("M") && t.op.x == 1500) {
            EXPECT_LT(t.op.y, 15000);
        }
    }
    // The last movement, found once, shows that the rows carry on to their end after the breaks.
    EXPECT_EQ(procura(p, "M149").size(), 1u);
}

} // namespace
