// The listing printouts and the address labels, through the recording
// printer: positions, fonts, page breaks at 15000 twips, the end of the
// account lines at a blank code, and the documents sent.
#include "ImpressaoListagens.h"
#include "AmbienteRelatorios.h"
#include "Impressao.h"
#include "database/BaseDados.h"
#include "print/PainterPrinter.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::reports;
using print::PrintOp;
using teste::procura;

namespace {

// Prints account listings and address labels from invented rows and checks what the recorder took
// down: texts, positions, fonts, pages and documents. linhas builds the rows for both kinds of
// printout; a row needs its mark to be printed, and an empty code ends the run. The listing and
// the four-column labels are printed from the rows alone, while the two-column labels also look up
// each account, so their tests declare an AmbienteRelatorios. A long listing stays one document of
// several pages, whereas each sheet of labels is a document of its own.
const QString kEmpresa = QStringLiteral("Empresa Teste");

// Nearly every cell is the code with a prefix of its own, so a text found in the printout points
// to one row and one column: row 1 gives C001, Nome C001, 1000-C001 and so on. Only the type T is
// the same in all rows. marcada decides whether the mark is set.
LinhaListagem linhaConta(int i, bool marcada = true) {
    const QString s = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
    return {s,          "Nome " + s, "1000-" + s,        "NIF" + s,  "TEL" + s,
            "mail" + s, "T",         marcada ? "S" : "", "Rua " + s, "Terra " + s};
}

// The blank rows at the end have neither code nor mark, so they add nothing to the number of lines
// or labels expected.
std::vector<LinhaListagem> linhas(int n) {
    std::vector<LinhaListagem> r;
    for (int i = 1; i <= n; ++i)
        r.push_back(linhaConta(i));
    for (int i = 0; i < kLinhasVaziasListagem; ++i)
        r.push_back({});
    return r;
}

class ImpressaoListagemTest : public ::testing::Test {
  protected:
    print::RecordingPrinter p;
};

TEST_F(ImpressaoListagemTest, HeadingAndCondensedLinesStandAtTheirColumns) {
    ImprimeListagem(p, linhas(2), VarianteListagem::Condensada, kEmpresa, teste::kLarguraPagina);
    const auto t = p.texts();
    ASSERT_GE(t.size(), 4u);
    // The name is padded to 40 characters, 27 blanks after its own 13, so a search for kEmpresa
    // alone would not match this text.
    EXPECT_EQ(t[0].text, kEmpresa.leftJustified(40));
    EXPECT_EQ(t[0].x, 0);
    EXPECT_EQ(t[0].y, 0);
    EXPECT_EQ(t[0].fontSize, 14);
    EXPECT_TRUE(t[0].bold);
    const auto legenda = procura(p, "Listagens de Contas");
    ASSERT_EQ(legenda.size(), 1u);
    EXPECT_EQ(legenda[0].op.y, 350);
    EXPECT_EQ(legenda[0].op.fontSize, 10);
    EXPECT_GT(legenda[0].op.x, 0);
    const auto pagina = procura(p, "Página Nº  1");
    ASSERT_EQ(pagina.size(), 1u);
    EXPECT_EQ(pagina[0].op.x, 10300);
    EXPECT_EQ(pagina[0].op.y, 350);
    EXPECT_EQ(pagina[0].op.fontSize, 8);
    const std::vector<std::pair<QString, double>> cabecalhos = {
        {"Código", 0},       {"Nome", 1100},     {"Morada", 3900}, {"CP Localidade", 6200},
        {"NºContrib", 8200}, {"Telefone", 9100}, {"Fax", 9900},    {"Tipo", 11000}};
    for (const auto& [texto, x] : cabecalhos) {
        const auto h = procura(p, texto);
        ASSERT_EQ(h.size(), 1u) << texto.toStdString();
        EXPECT_EQ(h[0].op.x, x) << texto.toStdString();
        EXPECT_EQ(h[0].op.y, 1050);
        EXPECT_EQ(h[0].op.fontSize, 6);
        EXPECT_TRUE(h[0].op.bold);
    }
    // Two columns of data stand to the left of their headings: the telephone at 9000 under 9100
    // and the type at 10800 under 11000.
    const std::vector<std::pair<QString, double>> dados = {
        {"C001", 0},       {"Nome C001", 1100}, {"Rua C001", 3900}, {"1000-C001", 6200},
        {"NIFC001", 8200}, {"TELC001", 9000},   {"mailC001", 9900}, {"T", 10800}};
    const auto primeira = procura(p, "C001");
    ASSERT_EQ(primeira.size(), 1u);
    for (const auto& [texto, x] : dados) {
        const auto d = procura(p, texto);
        ASSERT_FALSE(d.empty()) << texto.toStdString();
        // T is found in both rows. The first match belongs to the first account, which is what
        // makes its y comparable with that of C001.
        EXPECT_EQ(d[0].op.x, x) << texto.toStdString();
        EXPECT_EQ(d[0].op.y, primeira[0].op.y);
        EXPECT_FALSE(d[0].op.bold);
        EXPECT_EQ(d[0].op.fontSize, 6);
    }
    // Localities are printed in neither variant.
    EXPECT_TRUE(procura(p, "Terra C001").empty());
    const auto fim = procura(p, "Fim da Listagem de Contas");
    ASSERT_EQ(fim.size(), 1u);
    EXPECT_TRUE(fim[0].op.bold);
    EXPECT_EQ(fim[0].op.fontSize, 6);
    EXPECT_EQ(p.documents(), 1);
    // The outline under the owner's name.
    bool caixa = false;
    // For a rectangle x2 and y2 are width and height: the box goes from 330 to 630 and ends 400
    // twips short of the page width.
    for (const PrintOp& op : p.ops)
        caixa |= op.kind == PrintOp::Kind::Rectangle && op.x == 0 && op.y == 330 &&
                 op.x2 == teste::kLarguraPagina - 400 && op.y2 == 300 &&
                 op.drawColor == QColor(4, 0, 0);
    EXPECT_TRUE(caixa);
    // The rules under the headings and before the closing line, in colour 0.
    int regras = 0;
    // For a line x2 and y2 are the end point, unlike a rectangle's, so equal y values mean a
    // horizontal rule.
    for (const PrintOp& op : p.ops)
        regras += op.kind == PrintOp::Kind::Line && op.x == 0 && op.x2 == teste::kLarguraPagina &&
                  op.y == op.y2 && op.drawColor == QColor(Qt::black);
    EXPECT_EQ(regras, 2);
}

TEST_F(ImpressaoListagemTest, NormalVariantHasFiveColumnsWithTheNameHeadingApartFromTheNames) {
    ImprimeListagem(p, linhas(1), VarianteListagem::Normal, kEmpresa, teste::kLarguraPagina);
    EXPECT_EQ(procura(p, "Nome")[0].op.x, 2400);
    EXPECT_EQ(procura(p, "Nome C001")[0].op.x, 1400);
    EXPECT_EQ(procura(p, "Nome C001")[0].op.fontSize, 9);
    EXPECT_EQ(procura(p, "TELC001")[0].op.x, 10500);
    EXPECT_TRUE(procura(p, "Morada").empty());
    EXPECT_TRUE(procura(p, "mailC001").empty());
}

TEST_F(ImpressaoListagemTest, WithNoMarkedRowOnePageHoldsTheHeadingAndTheClosing) {
    auto l = linhas(3);
    // The codes stay in place, so it is the missing mark alone that keeps the rows out.
    for (auto& r : l)
        r[kColunaMarca].clear();
    ImprimeListagem(p, l, VarianteListagem::Condensada, kEmpresa, teste::kLarguraPagina);
    EXPECT_EQ(p.documents(), 1);
    EXPECT_EQ(procura(p, "Página Nº  1").size(), 1u);
    EXPECT_TRUE(procura(p, "C001").empty());
    EXPECT_EQ(procura(p, "Fim da Listagem de Contas").size(), 1u);
}

TEST_F(ImpressaoListagemTest, AMarkedBlankRowEndsTheAccountLines) {
    auto l = linhas(3);
    l[1] = LinhaListagem{};
    // The mark lets the blank row through the selection, so it is its empty code that ends the
    // lines; C003 is marked too and still does not appear.
    l[1][kColunaMarca] = "S";
    ImprimeListagem(p, l, VarianteListagem::Condensada, kEmpresa, teste::kLarguraPagina);
    EXPECT_EQ(procura(p, "C001").size(), 1u);
    EXPECT_TRUE(procura(p, "C003").empty());
}

// Asks the external program pdfinfo for the page count, waiting up to 30 seconds. It reads the
// number after "Pages:"; without the program or that line the result is -1, which no expected
// count equals.
int paginasPdf(const QString& ficheiro) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ficheiro});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(QStringLiteral("Pages:"))) return l.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(ImpressaoListagemTest, AThreePageListingIsOnePdfOfThreePages) {
    // Declared before the PDF printer and so destroyed after it: the folder and its files go only
    // once the printer is gone.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto l = linhas(150);
    // The recorder first, for the number of pages the listing takes.
    ImprimeListagem(p, l, VarianteListagem::Normal, kEmpresa, teste::kLarguraPagina);
    ASSERT_EQ(p.pagesPerDocument(), std::vector<int>{3});
    auto pdf = print::PainterPrinter::forPdf(pasta.filePath("listagem.pdf"));
    ImprimeListagem(*pdf, l, VarianteListagem::Normal, kEmpresa, pdf->pageWidth());
    // One file for the whole listing, as pages do not start a new job; its page count must agree
    // with the recorder's.
    ASSERT_EQ(pdf->pdfFiles().size(), 1);
    EXPECT_EQ(paginasPdf(pdf->pdfFiles().front()), 3);
}

TEST_F(ImpressaoListagemTest, ARowReachingTheFootIsPrintedThenTheNextPageBegins) {
    ImprimeListagem(p, linhas(400), VarianteListagem::Normal, kEmpresa, teste::kLarguraPagina);
    const auto continua = procura(p, "Continua na próxima página");
    ASSERT_GE(continua.size(), 2u);
    // One print job of many pages.
    EXPECT_EQ(p.pagesPerDocument(), std::vector<int>{int(continua.size()) + 1});
    // Each page's last account line is the first at or past 15000.
    const auto textos = teste::textosPorDocumento(p);
    for (const auto& c : continua) {
        // Texts come in printing order, so the last match on the page is its last account line. -1
        // remains if there is none, and the ASSERT below then ends the test.
        double ultimaConta = -1;
        for (const auto& t : textos)
            if (t.pagina == c.pagina && t.op.text.startsWith("C") && t.op.x == 0)
                ultimaConta = t.op.y;
        ASSERT_GE(ultimaConta, 0);
        // The last account line starts above 15000 and the continuation stands no higher than
        // 14700, so a page is not broken off early.
        EXPECT_LT(ultimaConta, 15000);
        EXPECT_GE(c.op.y, 15000 - 300);
        EXPECT_FALSE(c.op.bold);
        EXPECT_EQ(c.op.fontSize, 9);
    }
    for (int n = 1; n <= int(continua.size()) + 1; ++n)
        EXPECT_EQ(procura(p, "Página Nº " + QStringLiteral(" %1").arg(n)).size(), 1u) << n;
    // Every account printed once, in order.
    int seguinte = 1;
    // seguinte moves on only when exactly the next code turns up. A missing C150 would leave it at
    // 150; 401 means that all 400 came in order.
    for (const auto& t : textos)
        if (t.op.x == 0 &&
            t.op.text == QStringLiteral("C%1").arg(seguinte, 3, 10, QLatin1Char('0')))
            ++seguinte;
    EXPECT_EQ(seguinte, 401);
}

TEST_F(ImpressaoListagemTest, ContinuationAndClosingEndAtTheRightEdge) {
    ImprimeListagem(p, linhas(200), VarianteListagem::Condensada, kEmpresa, teste::kLarguraPagina);
    const auto c = procura(p, "Continua na próxima página");
    ASSERT_FALSE(c.empty());
    // The printout is over, so these settings only serve to measure. The two texts need separate
    // widths, since the continuation is in normal weight and the closing line in bold.
    p.setFontName("Arial");
    p.setFontSize(6);
    p.setFontBold(false);
    EXPECT_DOUBLE_EQ(c[0].op.x, 11500 - p.textWidth("Continua na próxima página"));
    p.setFontBold(true);
    EXPECT_DOUBLE_EQ(procura(p, "Fim da Listagem de Contas")[0].op.x,
                     11500 - p.textWidth("Fim da Listagem de Contas"));
}

// ---- labels ---------------------------------------------------------------

TEST(EtiquetasDuasColunas, FifteenLabelsFillASheetOfSevenRowsThenASecondJob) {
    teste::AmbienteRelatorios a;
    for (int i = 1; i <= 15; ++i) {
        const auto l = linhaConta(i);
        // Street and locality are worded differently from the cells of the rows, "Morada C001"
        // against "Rua C001", so the text printed shows which source it came from. Label 2 gets a
        // Null street.
        a.conta(teste::Conta{l[0],
                             l[1],
                             l[2],
                             {},
                             {},
                             {},
                             {},
                             i == 2 ? QVariant() : QVariant("Morada " + l[0]),
                             "Local " + l[0],
                             {}});
    }
    a.refresca();
    print::RecordingPrinter p;
    ImprimeEtiquetasDuasColunas(p, linhas(15));
    EXPECT_EQ(p.documents(), 2);
    // Keeps the whole match and not just its op, because the document number is needed as well.
    const auto codigo = [&](int i) { return procura(p, linhaConta(i)[0]).at(0); };
    EXPECT_EQ(codigo(1).op.x, 390);
    // The label's base is at 645 and the code stands 340 above it, at 305.
    EXPECT_EQ(codigo(1).op.y, 645 - 340);
    EXPECT_EQ(codigo(1).op.fontSize, 6);
    EXPECT_EQ(codigo(2).op.x, 390 + 5890);
    // Label 14 is the right-hand one of the seventh row; its base of 13245 is 645 + 6 x 2100.
    EXPECT_EQ(codigo(14).op.y, 13245 - 340);
    EXPECT_EQ(codigo(14).documento, 0);
    EXPECT_EQ(codigo(15).documento, 1);
    EXPECT_EQ(codigo(15).op.x, 390);
    // The second sheet starts higher than the first: the code is at 60 instead of 305.
    EXPECT_EQ(codigo(15).op.y, 60);
    // The other lines, street and locality from the account record.
    const auto nome = procura(p, "Nome C001").at(0).op;
    // From the base of 645 the name stands at 445, the street at 705, the locality at 965 and the
    // postal code at 1225.
    EXPECT_EQ(nome.y, 645 - 200);
    EXPECT_EQ(nome.fontSize, 10);
    const auto rua = procura(p, "Morada C001").at(0).op;
    EXPECT_EQ(rua.y, 645 + 60);
    EXPECT_EQ(rua.fontSize, 9);
    EXPECT_EQ(procura(p, "Local C001").at(0).op.y, 645 + 320);
    const auto postal = procura(p, "1000-C001").at(0).op;
    EXPECT_EQ(postal.y, 645 + 580);
    EXPECT_EQ(postal.fontSize, 10);
    // A Null street leaves its line empty, the others in place.
    const auto local2 = procura(p, "Local C002").at(0).op;
    EXPECT_EQ(local2.y, 645 + 320);
    EXPECT_TRUE(procura(p, "Morada C002").empty());
}

TEST(EtiquetasDuasColunas, WithNoMarkedRowAJobWithOnlyItsEmptyLineIsSent) {
    teste::AmbienteRelatorios a;
    print::RecordingPrinter p;
    auto l = linhas(2);
    for (auto& r : l)
        r[kColunaMarca].clear();
    // The document is started even when no row is marked, whereas the four-column labels record
    // nothing at all in that case.
    ImprimeEtiquetasDuasColunas(p, l);
    EXPECT_EQ(p.documents(), 1);
    ASSERT_EQ(p.texts().size(), 1u);
    EXPECT_EQ(p.texts()[0].text, "");
}

TEST(EtiquetasDuasColunas, FourteenLabelsMakeExactlyOneJob) {
    teste::AmbienteRelatorios a;
    for (int i = 1; i <= 14; ++i)
        a.conta(linhaConta(i)[0]);
    a.refresca();
    print::RecordingPrinter p;
    ImprimeEtiquetasDuasColunas(p, linhas(14));
    // The boundary case: the fourteenth label fills the sheet exactly and must not bring an empty
    // second one with it.
    EXPECT_EQ(p.documents(), 1);
}

TEST(EtiquetasDuasColunas, AnAccountMissingFromTheRecordsetStopsTheRun) {
    teste::AmbienteRelatorios a;
    a.conta(linhaConta(1)[0]);
    // C002 is left out while C003 is stored, so the third label fails to appear because the run
    // has stopped, not because its account is unknown.
    a.conta(linhaConta(3)[0]);
    a.refresca();
    print::RecordingPrinter p;
    ImprimeEtiquetasDuasColunas(p, linhas(3));
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, "Não encontrei o Cliente");
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, "Problemas na Procura");
    EXPECT_EQ(procura(p, "C001").size(), 1u);
    EXPECT_TRUE(procura(p, "C003").empty());
    EXPECT_FALSE(p.documentOpen());
}

// One label to look at within a run. entrada selects the layout, etiquetas is the number of labels
// printed, documento counts from 0 and documentos is the total sent.
struct CasoQuatro {
    int entrada, etiquetas, etiqueta; // the label looked at, from 1
    double x, y;
    int documento;
    int documentos;
};

// Needs no environment, as these labels take street and locality from the rows and not from the
// account record.
class EtiquetasQuatroColunas : public ::testing::TestWithParam<CasoQuatro> {};

TEST_P(EtiquetasQuatroColunas, EachLabelLandsOnItsRowAndSheet) {
    const CasoQuatro c = GetParam();
    print::RecordingPrinter p;
    ImprimeEtiquetasQuatroColunas(p, linhas(c.etiquetas), c.entrada);
    const auto codigo = procura(p, linhaConta(c.etiqueta)[0]);
    ASSERT_EQ(codigo.size(), 1u);
    EXPECT_EQ(codigo[0].op.x, c.x);
    EXPECT_EQ(codigo[0].op.y, c.y);
    EXPECT_EQ(codigo[0].documento, c.documento);
    EXPECT_EQ(p.documents(), c.documentos);
}

// Layouts 3, 4 and 5 hold 36, 40 and 52 labels a sheet, so labels 37, 41 and 53 open the second
// one. In layout 3 the rows are 1680 apart: label 36, in the ninth row, is at 150 + 8 x 1680 =
// 13590. Later sheets start at y 0. The first row of the first sheet starts at x 0 and the other
// rows at 20, with the fourth column 3 x 2940 = 8820 further on.
INSTANTIATE_TEST_SUITE_P(
    Folhas, EtiquetasQuatroColunas,
    ::testing::Values(
        CasoQuatro{3, 5, 1, 0, 150, 0, 1}, CasoQuatro{3, 5, 4, 8820, 150, 0, 1},
        CasoQuatro{3, 5, 5, 20, 1830, 0, 1}, CasoQuatro{3, 37, 36, 20 + 8820, 13590, 0, 2},
        CasoQuatro{3, 37, 37, 20, 0, 1, 2}, CasoQuatro{4, 40, 40, 20 + 8820, 13950, 0, 1},
        CasoQuatro{4, 45, 41, 20, 0, 1, 2}, CasoQuatro{4, 45, 45, 20, 1540, 1, 2},
        CasoQuatro{5, 52, 52, 20 + 8820, 14430, 0, 1}, CasoQuatro{5, 53, 53, 20, 0, 1, 2},
        CasoQuatro{5, 105, 104, 20 + 8820, 14400, 1, 3}, CasoQuatro{5, 105, 105, 20, 0, 2, 3}));

TEST(EtiquetasQuatroColunasLinhas, LinesWeightsAndThePostalCodeOfTheFourthLabel) {
    print::RecordingPrinter p;
    ImprimeEtiquetasQuatroColunas(p, linhas(4), 3);
    const auto linha = [&](const QString& t) { return procura(p, t).at(0).op; };
    EXPECT_EQ(linha("C001").fontSize, 6);
    EXPECT_FALSE(linha("C001").bold);
    EXPECT_EQ(linha("Rua C001").y, 150 + 380);
    EXPECT_EQ(linha("Rua C001").fontSize, 8);
    EXPECT_EQ(linha("Terra C001").y, 150 + 900);
    EXPECT_EQ(linha("1000-C001").y, 150 + 1200);
    EXPECT_EQ(linha("1000-C001").fontSize, 9);
    EXPECT_TRUE(linha("1000-C001").bold);
    // The fourth label of a row has its postal code in 10 points where the first has 9. That
    // larger bold font is still set when the next row's names are measured.
    EXPECT_EQ(linha("1000-C004").fontSize, 10);
    const auto nome = linha("Nome C002");
    EXPECT_EQ(nome.x, 2940);
    EXPECT_EQ(nome.y, 150 + 160);
    EXPECT_EQ(nome.fontSize, 7);
    EXPECT_TRUE(nome.bold);
}

TEST(EtiquetasQuatroColunasLinhas, NoMarkedRowSendsNothing) {
    print::RecordingPrinter p;
    auto l = linhas(3);
    for (auto& r : l)
        r[kColunaMarca].clear();
    ImprimeEtiquetasQuatroColunas(p, l, 4);
    // Not even the start of a document may be recorded.
    EXPECT_TRUE(p.ops.empty());
}

TEST(EtiquetasQuatroColunasLinhas, ACodeOfBlanksEndsItsRowAndAnEmptyCodeEndsTheRun) {
    print::RecordingPrinter p;
    auto l = linhas(9);
    // Labels are taken four to a row, so the blanks in label 2 cost labels 3 and 4 their place,
    // and label 5 opens the next row as usual.
    l[1][0] = "   "; // label 2: taken, but stops its row
    // Label 6 of the same row is still printed, as the end takes effect only when the empty code
    // is reached.
    l[6][0] = "";    // label 7: ends the run
    ImprimeEtiquetasQuatroColunas(p, l, 3);
    EXPECT_EQ(procura(p, "C001").size(), 1u);
    EXPECT_TRUE(procura(p, "C003").empty());
    EXPECT_TRUE(procura(p, "C004").empty());
    EXPECT_EQ(procura(p, "C005").size(), 1u);
    EXPECT_EQ(procura(p, "C006").size(), 1u);
    EXPECT_TRUE(procura(p, "C008").empty());
    // The labels not printed in the cut row never come back in a later one.
    EXPECT_TRUE(procura(p, "Nome C003").empty());
    EXPECT_EQ(p.documents(), 1);
}

TEST(EtiquetasQuatroColunasLinhas, AWideNameIsLowerCasedAfterItsFirstLetter) {
    print::RecordingPrinter p;
    p.setFontName("Arial");
    // The font left in the printer counts: the first names are measured in whatever is set before
    // the call.
    p.setFontSize(6);
    auto l = linhas(5);
    // The blank closing rows keep their empty name; only the five real labels get the long one.
    for (auto& r : l)
        if (!r[0].isEmpty()) r[1] = "SOCIEDADE AGRICOLA DO NORTE LDA";
    ImprimeEtiquetasQuatroColunas(p, l, 3);
    // The first row is measured in the printer's 6 points: unchanged; after
    // a full row the font is 10 points bold: wider than 2900.
    EXPECT_EQ(procura(p, "SOCIEDADE AGRICOLA DO NORTE LDA").size(), 4u);
    EXPECT_EQ(procura(p, "Sociedade agricola do norte lda").size(), 1u);
}

TEST(EtiquetasQuatroColunasLinhas, TheNameRuleCutsAtTwoThousandNineHundredTwips) {
    print::RecordingPrinter p;
    p.setFontSize(10);
    p.setFontBold(true);
    QString nome = "A";
    // Grows the name until one more letter would pass 2900, which leaves the longest name that
    // must stay unchanged.
    while (p.textWidth(nome + "B") <= 2900)
        nome += "B";
    EXPECT_EQ(NomeEtiqueta(p, nome), nome);
    // Too wide a name keeps its length and only changes case. A name of 20 letters is an A and 19
    // B; with three more it becomes an A and 22 b, which is size + 2.
    EXPECT_EQ(NomeEtiqueta(p, nome + "BBB"), "A" + QString(nome.size() + 2, 'b'));
}

} // namespace
