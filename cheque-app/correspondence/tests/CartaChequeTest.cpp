// The cheque letter on the recording printer: the figures in their boxes,
// the place centred, the date, the payee and the words with the font the
// amount chooses; a letter of two pages; an amount that does not fit.
#include "CartaCheque.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::correspondence;

namespace {

// Rows are 300 apart (field 1 at 9300, field 5 at 10500), more than the largest shift of 40, so
// naLinha can tell the fields apart by height alone.
DriverImpressora layout() {
    DriverImpressora d;
    for (int i = 0; i < 6; ++i) {
        d.CinicioH(i) = static_cast<std::int16_t>(1000 + 100 * i);
        d.CinicioV(i) = static_cast<std::int16_t>(9000 + 300 * i);
    }
    return d;
}

// The stray spaces in Emissao and DataTexto and the small first letter of Extenso matter: the
// tests expect "Lisboa", eight date figures and "Dois mil euros".
DadosChequeImpressao cheque(const char* quantia) {
    DadosChequeImpressao c;
    c.Quantia = QString::fromUtf8(quantia);
    c.Emissao = QStringLiteral("  Lisboa   ");
    c.DataTexto = QStringLiteral("05     03    2007");
    c.Extenso = QStringLiteral("dois mil euros");
    c.Ordem = QStringLiteral("Ana Matos");
    return c;
}

// The text ops drawn at one vertical position, in order.
std::vector<print::PrintOp> naLinha(const std::vector<print::PrintOp>& ops, double y) {
    // Heights are compared exactly, which works because the positions in these tests are whole
    // numbers. Texts of a single space are left out so they do not upset the counts.
    std::vector<print::PrintOp> r;
    for (const auto& o : ops)
        if (o.kind == print::PrintOp::Kind::Text && o.y == y && o.text != QStringLiteral(" "))
            r.push_back(o);
    return r;
}

// One amount and what it must give. caixas is the amount in cents padded with zeros to ten
// figures, so 2468.5 gives 0000246850.
struct CasoValor {
    const char* quantia;
    const char* caixas; // the ten box figures
    double tamanho;     // words' size
    bool negrito;
    double desvio; // words' shift down
};

class CartaValor : public ::testing::TestWithParam<CasoValor> {};

// Draws the fields for one amount and checks the ten figures, then the words, whose font and shift
// depend on the amount.
TEST_P(CartaValor, CaixasEFonteDoExtenso) {
    const CasoValor& k = GetParam();
    const DriverImpressora d = layout();
    print::RecordingPrinter p;
    DesenhaCamposCarta(p, d, PreparaCamposCarta(cheque(k.quantia)));

    const auto valor = naLinha(p.ops, d.CinicioV(1));
    ASSERT_EQ(valor.size(), 10u);
    QString caixas;
    for (std::size_t i = 0; i < valor.size(); ++i) {
        caixas += valor[i].text;
        EXPECT_EQ(valor[i].x, d.CinicioH(1) + kCaixasValor_twips[i]);
        EXPECT_EQ(valor[i].fontSize, 12);
        EXPECT_TRUE(valor[i].bold);
        EXPECT_EQ(valor[i].fontName, QStringLiteral("Arial"));
    }
    EXPECT_EQ(caixas, QString::fromUtf8(k.caixas));

    // The shift is part of the row looked up, 10500 + 20 = 10520 for 2468.5, so words drawn at
    // another height give an empty list and stop the test here.
    const auto extenso = naLinha(p.ops, d.CinicioV(5) + k.desvio);
    ASSERT_EQ(extenso.size(), 1u);
    EXPECT_EQ(extenso[0].x, d.CinicioH(5));
    EXPECT_EQ(extenso[0].text, QStringLiteral("Dois mil euros"));
    EXPECT_EQ(extenso[0].fontSize, k.tamanho);
    EXPECT_EQ(extenso[0].bold, k.negrito);
}

INSTANTIATE_TEST_SUITE_P(Casos, CartaValor,
                         ::testing::Values(CasoValor{"2468.5", "0000246850", 11, false, 20},
                                           CasoValor{"9999999.99", "0999999999", 9, false, 40},
                                           CasoValor{"999.50", "0000099950", 12, true, 0},
                                           CasoValor{"99999.50", "0009999950", 11, false, 20},
                                           CasoValor{"100000", "0010000000", 9, false, 40},
                                           CasoValor{"1", "0000000100", 12, true, 0},
                                           CasoValor{"0.50", "0000000050", 11, true, 0},
                                           CasoValor{"1.234,56", "0000123456", 11, false, 20}));

TEST(CartaCheque, LocalDataEOrdem) {
    const DriverImpressora d = layout();
    print::RecordingPrinter p;
    DesenhaCamposCarta(p, d, PreparaCamposCarta(cheque("10")));

    const auto local = naLinha(p.ops, d.CinicioV(2));
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].text, QStringLiteral("Lisboa"));
    // A second recorder, set to the font expected for the place, serves to measure it: the text
    // starts half its width to the left of CinicioH(2), which is 1200.
    print::RecordingPrinter medida;
    medida.setFontName(QStringLiteral("Arial"));
    medida.setFontSize(12);
    medida.setFontBold(true);
    EXPECT_DOUBLE_EQ(local[0].x, d.CinicioH(2) - medida.textWidth(QStringLiteral("Lisboa")) / 2);

    const auto data = naLinha(p.ops, d.CinicioV(3));
    // The date goes in as day, month, year and is drawn as year, month, day without spaces, one
    // figure to a box.
    ASSERT_EQ(data.size(), 8u);
    QString figuras;
    for (std::size_t i = 0; i < data.size(); ++i) {
        figuras += data[i].text;
        EXPECT_EQ(data[i].x, d.CinicioH(3) + kCaixasData_twips[i]);
    }
    EXPECT_EQ(figuras, QStringLiteral("20070305"));

    const auto ordem = naLinha(p.ops, d.CinicioV(4));
    ASSERT_EQ(ordem.size(), 1u);
    EXPECT_EQ(ordem[0].text, QStringLiteral("Ana Matos"));
    EXPECT_EQ(ordem[0].x, d.CinicioH(4));
    EXPECT_EQ(ordem[0].fontSize, 11);
    EXPECT_TRUE(ordem[0].bold);
}

TEST(CartaCheque, DataDeUmaSeleccaoTambemSeLe) {
    DadosChequeImpressao c = cheque("1");
    c.DataTexto = QStringLiteral("14     12   2026");
    EXPECT_EQ(PreparaCamposCarta(c).data8, QStringLiteral("20261214"));
    c.DataTexto = QStringLiteral("lixo");
    // Caught by hand because the error's number is checked as well as its type.
    try {
        PreparaCamposCarta(c);
        FAIL();
    } catch (const ErroCorrespondencia& e) {
        EXPECT_EQ(e.numero(), kErroTipo);
    }
}

TEST(CartaCheque, CamposNaUltimaPaginaDaCarta) {
    QTextDocument doc;
    QStringList linhas;
    for (int i = 0; i < 120; ++i)
        linhas << QStringLiteral("Linha %1 da carta").arg(i);
    // 120 lines run on to a second page; the fields must appear there and not on the first.
    doc.setPlainText(linhas.join(u'\n'));
    ImpressoraTextoGravada p;
    const DadosChequeImpressao antes = cheque("2468.5");
    DadosChequeImpressao c = antes;
    ImprimeCartaCheque(doc, p, layout(), c);
    ASSERT_EQ(p.paginas.size(), 2u);
    EXPECT_EQ(p.documentos(), 1);
    EXPECT_TRUE(p.paginas[0].linhas.contains(QStringLiteral("Linha 0 da carta")));
    EXPECT_TRUE(p.paginas[1].linhas.contains(QStringLiteral("Linha 119 da carta")));
    EXPECT_FALSE(naLinha(p.paginas[1].textos, layout().CinicioV(1)).empty());
    EXPECT_TRUE(naLinha(p.paginas[0].textos, layout().CinicioV(1)).empty());
    // the request is left as it was, so printing again prints the same
    EXPECT_EQ(c.Quantia, antes.Quantia);
    EXPECT_EQ(c.Emissao, antes.Emissao);
}

// The amount is one cent above 9999999.99, the largest in the table of cases, and must be refused
// with kErroOverflow. The job is then aborted, with no document finished and none left open.
TEST(CartaCheque, ValorDemasiadoGrandeNaoDesenhaCampos) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Carta"));
    ImpressoraTextoGravada p;
    try {
        ImprimeCartaCheque(doc, p, layout(), cheque("10000000"));
        FAIL() << "no error";
    } catch (const ErroCorrespondencia& e) {
        EXPECT_EQ(e.numero(), kErroOverflow);
    }
    EXPECT_EQ(p.abortados, 1);
    EXPECT_EQ(p.documentos(), 0);
    EXPECT_FALSE(p.documentOpen());
    // Texts of one space may remain in the record; the letter's line or a box figure would fail
    // here.
    for (const auto& o : p.ops)
        if (o.kind == print::PrintOp::Kind::Text) {
            EXPECT_EQ(o.text, QStringLiteral(" "));
        }
}

} // namespace
