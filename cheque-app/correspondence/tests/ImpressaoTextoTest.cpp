// Rich-text printing: pages and the drawing rectangle on the recording
// printer, the editor's wrapping width, and a merged notice printed to PDF
// whose text holds the merged values.
#include "ImpressaoTexto.h"
#include "Rtf.h"
#include "Variaveis.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace talvex::correspondence;

namespace {

// Numbering starts at 0, so linhas(3) gives "Linha 0", "Linha 1" and "Linha 2", with no line break
// after the last one.
QString linhas(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("Linha %1").arg(i);
    return l.join(u'\n');
}

// Each call uses a fresh document and a fresh printer, so one count can't affect the next. The
// four margins are 1440 twips, one inch each.
int paginasDe(const QString& texto) {
    QTextDocument doc;
    doc.setPlainText(texto);
    ImpressoraTextoGravada p;
    return ImprimeRTF(doc, p, 1440, 1440, 1440, 1440);
}

} // namespace

TEST(ImpressaoTexto, DocumentoVazioImprimeUmaPagina) {
    QTextDocument doc;
    ImpressoraTextoGravada p;
    ImprimeDocumento(doc, p);
    // With no text at all there is still one page and one finished job, not zero pages.
    EXPECT_EQ(p.paginas.size(), 1u);
    EXPECT_EQ(p.documentos(), 1);
    ASSERT_FALSE(p.ops.empty());
    EXPECT_EQ(p.ops.front().orientation, print::Orientation::Portrait);
}

TEST(ImpressaoTexto, UmaLinhaAMaisDaUmaSegundaPaginaSoComEla) {
    int n = 1;
    // How many lines fit depends on the font, so the capacity is measured instead of fixed. The
    // loop keeps n lines fitting on one page and stops at the first n where n + 1 lines need
    // another.
    while (paginasDe(linhas(n + 1)) == 1)
        ++n; // n lines fill the first page
    ASSERT_GT(n, 10);
    QTextDocument doc;
    doc.setPlainText(linhas(n + 1));
    ImpressoraTextoGravada p;
    EXPECT_EQ(ImprimeRTF(doc, p, 1440, 1440, 1440, 1440), 2);
    ASSERT_EQ(p.paginas.size(), 2u);
    EXPECT_EQ(p.paginas[0].linhas.size(), n);
    // Counting from 0 makes the overflowing line "Linha n": if 50 lines fit, page one holds 0 to
    // 49 and page two only "Linha 50".
    EXPECT_EQ(p.paginas[1].linhas, QStringList{QStringLiteral("Linha %1").arg(n)});
    EXPECT_TRUE(p.documentOpen()); // the caller ends the job
}

TEST(ImpressaoTexto, RectanguloDescontaAAreaImprimivel) {
    MedidasPagina m;
    m.deslocamentoX = 300;
    m.deslocamentoY = 200;
    ImpressoraTextoGravada p(m);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("texto"));
    ImprimeRTF(doc, p, 1440, 1440, 1440, 1440);
    ASSERT_EQ(p.paginas.size(), 1u);
    // Positions count from the printable area, not the paper edge: 1440 - 300 = 1140 across and
    // 1440 - 200 = 1240 down. The size depends only on paper and margins.
    EXPECT_EQ(p.paginas[0].destino.left(), 1140);
    EXPECT_EQ(p.paginas[0].destino.top(), 1240);
    EXPECT_EQ(p.paginas[0].destino.width(), m.larguraPapel - 2880);
    EXPECT_EQ(p.paginas[0].destino.height(), m.alturaPapel - 2880);
}

TEST(ImpressaoTexto, AlvoDoEditorELarguraDoPapelMenosMargens) {
    ImpressoraTextoGravada p;
    QTextEdit editor;
    int largura = 0, altura = 0;
    DefineAlvoImpressora(editor, p, 360, 360, 360, 360, largura, altura);
    EXPECT_EQ(largura, 11906 - 720);
    EXPECT_EQ(altura, 16838 - 720);
    EXPECT_EQ(editor.lineWrapMode(), QTextEdit::FixedPixelWidth);
    // Twips become pixels at 1440 to the inch: 11186 twips at 96 dpi give 745.7, rounded to 746.
    EXPECT_EQ(editor.lineWrapColumnOrWidth(), qRound(largura * editor.logicalDpiX() / 1440.0));
    EXPECT_FALSE(p.documentOpen()); // measuring sends nothing to the printer
}

TEST(ImpressaoTexto, AvisoFundidoEmPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTextDocument doc;
    ASSERT_EQ(CarregaFicheiroRtf(QStringLiteral(VANTOR_TEST_DATA "/aviso.rtf"), doc),
              ResultadoFicheiro::Ok);
    DadosAviso d;
    d.numero = QStringLiteral("0042");
    d.nome = QStringLiteral("Joana Brites");
    d.data = QDate(2007, 3, 5);
    d.linhas = {
        {QStringLiteral("cheque"), {}, QStringLiteral("500,00"), {}, {}},
        {QStringLiteral("Factura 12"), QStringLiteral("200,00"), QStringLiteral("0,00"), {}, {}}};
    d.totalDebito = QStringLiteral("200,00");
    d.quantia = QStringLiteral("500.00");
    d.chequeN = QStringLiteral("0042");
    d.banco = QStringLiteral("Banco Tejo");
    SubstituiVariaveis(doc, d);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("aviso.pdf"));
    {
        // The inner block destroys the printer before pdftotext opens the file, so the PDF is not
        // read while its writer is still alive.
        auto p = ImpressoraPagina::paraPdf(pdf);
        ImprimeDocumento(doc, *p);
    }
    QProcess proc;
    proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString texto = QString::fromUtf8(proc.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Joana Brites"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("05 março 2007")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Banco Tejo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Factura 12 com o valor em débito de 200,00€")));
    // This placeholder has to survive the merge as plain text, while (#Nome#) below must have been
    // replaced.
    EXPECT_TRUE(texto.contains(QStringLiteral("(#SaldoCCorrente#)")));
    EXPECT_FALSE(texto.contains(QStringLiteral("(#Nome#)")));
}
