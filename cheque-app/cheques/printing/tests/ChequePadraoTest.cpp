// The layout a new installation ships, on a standard Portuguese cheque form
// (175 x 80 mm): each of the amount, the words, the date, the place and the
// payee falls inside its own field of the form and none overlaps another,
// both where the recording printer puts them and where the texts stand in
// the PDF printed with that layout (read back with pdftotext -bbox), and
// the page rendered with pdftoppm has ink only inside the fields.
#include "Ambiente.h"

#include "talvex/printing/ImpressaoCheque.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Instalacao.h"

#include "print/PainterPrinter.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

using namespace talvex;
using namespace talvex::printing;
using namespace talvex::printing::teste;
using print::PrintOp;

namespace {

// The fields of the form, twips from its top left corner.
enum Campo { Valor, Extenso, Ordem, Local, Data, kCampos };
const char* const kNomes[kCampos] = {"valor", "extenso", "ordem", "local", "data"};
const QRectF kCheque(0, 0, 9922, 4536);
const QRectF kCampoRect[kCampos] = {
    QRectF(6300, 240, 3450, 480),  // amount box, top right
    QRectF(1200, 900, 8550, 750),  // the two lines of the words
    QRectF(1200, 1860, 8550, 480), // "à ordem de"
    QRectF(3300, 2490, 3150, 480), // place of issue
    QRectF(6750, 2490, 3000, 480), // date
};

// The text ops of one cheque, in the order the printing draws them:
// the fill and nine figures, the place, eight date figures, the payee, the
// words.
Campo CampoDoTexto(std::size_t i) {
    if (i < 10) return Valor;
    if (i == 10) return Local;
    if (i < 19) return Data;
    if (i == 19) return Ordem;
    return Extenso;
}

QRectF Caixa(const PrintOp& op) {
    print::RecordingPrinter medida;
    medida.setFontName(op.fontName);
    medida.setFontSize(op.fontSize);
    medida.setFontBold(op.bold);
    return QRectF(op.x, op.y, medida.textWidth(op.text), medida.textHeight());
}

struct Caso {
    const char* quantia;
    const char* extenso;
    const char* ordem;
};

class ChequePadraoTest : public AmbienteImpressao, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        AmbienteImpressao::SetUp();
        ConfiguracaoPrograma() = ConfiguracaoPadrao(1234);
        DriverImpressoraPrograma() = DriverImpressoraPadrao();
        opcoes.margem = true;
        ChequeImpressao = chequeDoFormulario();
        ChequeImpressao.Quantia = GetParam().quantia;
        ChequeImpressao.Extenso = GetParam().extenso;
        ChequeImpressao.Ordem = GetParam().ordem;
    }
    FormularioFalso formulario;
};

TEST(CamposDoCheque, LieOnTheFormAndApart) {
    for (int a = 0; a < kCampos; ++a) {
        EXPECT_TRUE(kCheque.contains(kCampoRect[a])) << kNomes[a];
        for (int b = a + 1; b < kCampos; ++b)
            EXPECT_FALSE(kCampoRect[a].intersects(kCampoRect[b])) << kNomes[a] << kNomes[b];
    }
}

TEST_P(ChequePadraoTest, EveryItemPrintsInsideItsOwnFieldOfTheForm) {
    ImpressaoCheques(opcoes, &formulario).ImprimeCheque();
    const auto t = impressora.texts();
    ASSERT_EQ(t.size(), 21u);
    QRectF item[kCampos];
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Campo c = CampoDoTexto(i);
        const QRectF caixa = Caixa(t[i]);
        EXPECT_TRUE(kCampoRect[c].contains(caixa))
            << kNomes[c] << " \"" << t[i].text.toStdString() << "\" at " << caixa.x() << ","
            << caixa.y() << " " << caixa.width() << "x" << caixa.height();
        item[c] = item[c].isNull() ? caixa : item[c].united(caixa);
    }
    for (int a = 0; a < kCampos; ++a)
        for (int b = a + 1; b < kCampos; ++b)
            EXPECT_FALSE(item[a].intersects(item[b])) << kNomes[a] << " " << kNomes[b];
}

struct PalavraPdf {
    QString texto;
    QRectF caixa_pt; // points from the page's top left corner
};

std::vector<PalavraPdf> PalavrasDoPdf(const QString& ficheiro) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ficheiro, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PalavraPdf> r;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        QString texto = m.captured(5);
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        r.push_back({texto, QRectF(x0, y0, x1 - x0, y1 - y0)});
    }
    return r;
}

TEST_P(ChequePadraoTest, ThePdfHoldsEachItemInsideItsOwnField) {
    const QString ficheiro = pasta.filePath(QStringLiteral("cheque.pdf"));
    auto pdf = print::PainterPrinter::forPdf(ficheiro);
    servicosImpressao().impressora = [&pdf]() -> print::Printer& { return *pdf; };
    ImpressaoCheques(opcoes, &formulario).ImprimeCheque();
    ASSERT_EQ(pdf->pdfFiles(), QStringList{ficheiro}); // out at once, no page break asked

    // The same cheque on the recorder, for each text's position.
    DadosChequeImpressao copia = chequeDoFormulario();
    copia.Quantia = GetParam().quantia;
    copia.Extenso = GetParam().extenso;
    copia.Ordem = GetParam().ordem;
    servicosImpressao().impressora = [this]() -> print::Printer& { return impressora; };
    ChequeImpressao = copia;
    ImpressaoCheques(opcoes, &formulario).ImprimeCheque();
    const auto t = impressora.texts();
    ASSERT_EQ(t.size(), 21u);

    // Twips on the page are twips of the printable area moved by its margin.
    QPrinter referencia(QPrinter::HighResolution);
    referencia.setOutputFormat(QPrinter::PdfFormat);
    const QPointF margem_pt = referencia.pageLayout().paintRect(QPageLayout::Point).topLeft();

    const auto palavras = PalavrasDoPdf(ficheiro);
    ASSERT_FALSE(palavras.empty());
    int lidas[kCampos] = {};
    for (const PalavraPdf& w : palavras) {
        const QRectF caixa((w.caixa_pt.x() - margem_pt.x()) * 20,
                           (w.caixa_pt.y() - margem_pt.y()) * 20, w.caixa_pt.width() * 20,
                           w.caixa_pt.height() * 20);
        // The printed text this word starts: the recorder's op of that text
        // nearest to it.
        std::size_t melhor = t.size();
        double distancia = 1e9;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!t[i].text.contains(w.texto)) continue;
            const double d = std::abs(Caixa(t[i]).y() - caixa.y()) +
                             (t[i].text.startsWith(w.texto) ? std::abs(t[i].x - caixa.x()) : 0);
            if (d < distancia) distancia = d, melhor = i;
        }
        ASSERT_LT(melhor, t.size()) << "unexpected word " << w.texto.toStdString();
        const Campo c = CampoDoTexto(melhor);
        EXPECT_TRUE(kCampoRect[c].contains(caixa))
            << kNomes[c] << " \"" << w.texto.toStdString() << "\" at " << caixa.x() << ","
            << caixa.y() << " " << caixa.width() << "x" << caixa.height();
        // The PDF and the recorder agree on the line.
        EXPECT_NEAR(caixa.y(), Caixa(t[melhor]).y(), 60) << w.texto.toStdString();
        ++lidas[c];
    }
    for (int c = 0; c < kCampos; ++c)
        EXPECT_GT(lidas[c], 0) << kNomes[c];

    // Rendered, every dark pixel of the page lies in one of the fields.
    const QString imagem = pasta.filePath(QStringLiteral("cheque"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                              QStringLiteral("-gray"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), ficheiro, imagem});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage pagina(imagem + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    int tinta[kCampos] = {}, fora = 0;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x) {
            if (qGray(pagina.pixel(x, y)) >= 128) continue;
            // One pixel is one point at 72 dpi: 20 twips.
            const QPointF p_twips((x + 0.5 - margem_pt.x()) * 20, (y + 0.5 - margem_pt.y()) * 20);
            int campo = -1;
            for (int c = 0; c < kCampos; ++c)
                if (kCampoRect[c].adjusted(-20, -20, 20, 20).contains(p_twips)) campo = c;
            if (campo < 0)
                ++fora;
            else
                ++tinta[campo];
        }
    EXPECT_EQ(fora, 0);
    for (int c = 0; c < kCampos; ++c)
        EXPECT_GT(tinta[c], 0) << kNomes[c];
}

INSTANTIATE_TEST_SUITE_P(
    Cheques, ChequePadraoTest,
    ::testing::Values(
        Caso{"4567.5", "quatro mil quinhentos e sessenta e sete euros e cinquenta cêntimos",
             "Ana Matos"},
        Caso{"21.5", "vinte e um euros e cinquenta cêntimos", "Construções Ribeiro & Filhos, Lda."},
        Caso{"987654.32",
             "novecentos e oitenta e sete mil seiscentos e cinquenta e quatro euros e trinta e "
             "dois cêntimos",
             "Maria Madalena Albuquerque Figueiredo"}));

} // namespace
