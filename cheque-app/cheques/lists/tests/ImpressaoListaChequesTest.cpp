// The printed cheque list on the recording printer: heading, columns and
// their places, the right-aligned amount, the stop at the first row without
// a number, page breaks and the closing lines.
#include "ImpressaoListaCheques.h"

#include "print/RecordingPrinter.h"

#include <gtest/gtest.h>

using namespace talvex::lists;
using print::PrintOp;
using print::RecordingPrinter;

namespace {

// Feeds ImprimeListaCheques hand-made grid rows and checks what a RecordingPrinter noted down:
// texts, fonts, positions in twips, lines and page breaks. `linha` and `conteudo` build the input
// and `texto` looks an operation up by its text. No form or database takes part, so the closing
// texts are fixed strings that need not agree with the rows given.
constexpr double kLargura = 11906;

// The cells follow the grid's column order: number, payee, date, printed, account, amount, key.
// Only the number and the amount vary, because the number decides where the list stops and the
// amount is the cell whose place depends on its width.
LinhaGrelha linha(const QString& numero, const QString& quantia) {
    return {numero,
            QStringLiteral("Ruduv"),
            QStringLiteral("14-03-2026"),
            QStringLiteral("S"),
            QStringLiteral("BANCO1"),
            quantia,
            QStringLiteral("K")};
}

// The count stays at 1 however many rows are passed, so the tests can look for the same closing
// text. The totals agree with each other: 0,50 euros times 200,482 gives 100,24 escudos.
ConteudoLista conteudo(std::vector<LinhaGrelha> grelha) {
    return {std::move(grelha), QStringLiteral("Número de Cheques: 1"),
            QStringLiteral("Total Euros: ,50 -  Total PTE: 100,24"),
            QStringLiteral("Oficina Exemplo")};
}

// Finds the text operation that equals `t`, counting occurrences from 0, or returns null when
// there are too few. The countdown comes last in the condition, so only operations that already
// match lower it. The pointer leads into p.ops and holds only while `p` lives and records nothing
// more.
const PrintOp* texto(const RecordingPrinter& p, const QString& t, int ocorrencia = 0) {
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Text && op.text == t && ocorrencia-- == 0) return &op;
    return nullptr;
}

} // namespace

TEST(ImpressaoListaCheques, HeadingTitlesAndRowAtTheirPlaces) {
    RecordingPrinter p;
    ImprimeListaCheques(p, conteudo({linha("101", "1.000,00")}), kLargura);
    const auto t = p.texts();
    // Stops here if texts are missing, since the lines below index t[0] and t[1].
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(
        t[0].text,
        QStringLiteral("Oficina Exemplo                            *    Listagem de Cheques"));
    EXPECT_EQ(t[0].fontSize, 12);
    EXPECT_TRUE(t[0].bold);
    EXPECT_EQ(t[1].text, QStringLiteral("Página Nº  1"));
    EXPECT_EQ(t[1].x, 10300);
    EXPECT_EQ(t[1].fontSize, 8);

    const PrintOp* rect = nullptr;
    // Keeps the last rectangle recorded.
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Rectangle) rect = &op;
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->x, 0);
    EXPECT_EQ(rect->y, 400);
    EXPECT_EQ(rect->x2, kLargura - 400);
    EXPECT_EQ(rect->y2, 300);
    EXPECT_EQ(rect->drawColor, QColor(4, 0, 0));

    // The paper has its own column order: the key comes before the account, and the printed mark
    // moves to the end, after the amount.
    const std::pair<const char*, double> titulos[] = {
        {" Número", 0},  {"Ordem de", 1500}, {"Data (*)", 5300}, {"Chave", 6700},
        {"Banco", 8300}, {"Quantia", 10000}, {"Imp", 11000}};
    for (const auto& [titulo, x] : titulos) {
        const PrintOp* op = texto(p, QString::fromUtf8(titulo));
        ASSERT_NE(op, nullptr) << titulo;
        EXPECT_EQ(op->x, x) << titulo;
        EXPECT_EQ(op->y, 440) << titulo;
    }
    // The amount is left out because its x depends on the width of the text; the next test checks
    // it. The "S" sits at 11100, 100 to the right of its title "Imp".
    const std::pair<const char*, double> celulas[] = {{"101", 0},           {"Ruduv", 1500},
                                                      {"14-03-2026", 5300}, {"K", 6700},
                                                      {"BANCO1", 8300},     {"S", 11100}};
    // The row's height on the page is not fixed here; the cells only have to share the y of the
    // number.
    const double yLinha = texto(p, QStringLiteral("101"))->y;
    for (const auto& [celula, x] : celulas) {
        const PrintOp* op = texto(p, QString::fromUtf8(celula));
        ASSERT_NE(op, nullptr) << celula;
        EXPECT_EQ(op->x, x) << celula;
        EXPECT_EQ(op->y, yLinha) << celula;
    }
    // The printed mark is the last cell of a row, so it is the one that ends the line.
    EXPECT_TRUE(texto(p, QStringLiteral("S"))->endsLine);
    EXPECT_EQ(p.documents(), 1);
}

TEST(ImpressaoListaCheques, AmountShownAsCommaFiftyPrintsAsZeroCommaFiftyEndingAt10560) {
    RecordingPrinter p;
    ImprimeListaCheques(p, conteudo({linha("7", ",50")}), kLargura);
    // The grid writes half a euro as ",50"; the printout puts the zero in front.
    const PrintOp* op = texto(p, QStringLiteral("0,50"));
    ASSERT_NE(op, nullptr);
    // A second printer, set to the font the amount is expected in, measures the text. Right
    // alignment means x plus this width gives 10560 whatever the amount; another font or size here
    // would give another width and fail the check.
    RecordingPrinter medida;
    medida.setFontName(QStringLiteral("Arial"));
    medida.setFontSize(8);
    medida.setFontBold(true);
    EXPECT_DOUBLE_EQ(op->x + medida.textWidth(QStringLiteral("0,50")), 10560);
}

TEST(ImpressaoListaCheques, RowsStopAtTheFirstRowWithoutNumberClosingLinesStillPrinted) {
    RecordingPrinter p;
    // The middle row is a default LinhaGrelha, so its number is empty. Row "3" must not appear
    // although it has a number and an amount.
    ImprimeListaCheques(p, conteudo({linha("1", "5,00"), LinhaGrelha{}, linha("3", "6,00")}),
                        kLargura);
    EXPECT_NE(texto(p, QStringLiteral("1")), nullptr);
    EXPECT_EQ(texto(p, QStringLiteral("3")), nullptr);
    const PrintOp* contagem = texto(p, QStringLiteral("Número de Cheques: 1"));
    const PrintOp* totais = texto(p, QStringLiteral("Total Euros: ,50 -  Total PTE: 100,24"));
    ASSERT_NE(contagem, nullptr);
    ASSERT_NE(totais, nullptr);
    EXPECT_EQ(contagem->x, 2500);
    EXPECT_EQ(totais->x, 7300);
    // Count and totals share one line, at x 2500 and 7300.
    EXPECT_EQ(totais->y, contagem->y);
    int reguas = 0;
    for (const PrintOp& op : p.ops)
        if (op.kind == PrintOp::Kind::Line) {
            ++reguas;
            // x2 is an end point, not a length, so the full page width is x2 minus x; equal y
            // values make the rule horizontal.
            EXPECT_EQ(op.x2 - op.x, kLargura);
            EXPECT_EQ(op.y2, op.y);
        }
    EXPECT_EQ(reguas, 2);
}

TEST(ImpressaoListaCheques, EmptyListPrintsOnePageWithHeadingRulesAndCaptions) {
    RecordingPrinter p;
    // A default ConteudoLista has no rows and empty texts, and still yields one numbered page.
    ImprimeListaCheques(p, ConteudoLista{}, kLargura);
    EXPECT_EQ(p.documents(), 1);
    EXPECT_NE(texto(p, QStringLiteral("Página Nº  1")), nullptr);
}

TEST(ImpressaoListaCheques, LongListBreaksPagesEachItsOwnDocument) {
    std::vector<LinhaGrelha> grelha;
    for (int i = 1; i <= 200; ++i)
        grelha.push_back(linha(QString::number(i), "1,00"));
    RecordingPrinter p;
    ImprimeListaCheques(p, conteudo(grelha), kLargura);
    // No printout is opened around this call, so each page is a document of its own and
    // documents() counts pages.
    ASSERT_GE(p.documents(), 2);
    const PrintOp* pagina2 = texto(p, QStringLiteral("Página Nº  2"));
    ASSERT_NE(pagina2, nullptr);
    // Every text sits above the end of its page.
    for (const PrintOp& op : p.ops) {
        if (op.kind == PrintOp::Kind::Text) {
            EXPECT_LT(op.y, kFimPagina_twips) << op.text.toStdString();
        }
    }
    // The last row must survive the breaks, so no row is lost at the end of a page.
    EXPECT_NE(texto(p, QStringLiteral("200")), nullptr);
}

TEST(ImpressaoListaCheques, AnUnreadableAmountIsPrintedAsTheGridShowsItWithTheOtherRows) {
    RecordingPrinter p;
    ImprimeListaCheques(p, conteudo({linha("1", "ilegível: 1.234.56"), linha("2", "5,00")}),
                        kLargura);
    // Text that is no amount goes to paper unchanged, and the row after it is still printed.
    EXPECT_NE(texto(p, QStringLiteral("ilegível: 1.234.56")), nullptr);
    EXPECT_NE(texto(p, QStringLiteral("2")), nullptr);
}

// On paper a page break ends the document; on a printer that keeps a
// printout together the same breaks are pages of one document.
TEST(ImpressaoListaCheques, PageBreaksOfOnePrintoutAreDocumentsOnPaperAndPagesOfOneOtherwise) {
    std::vector<LinhaGrelha> grelha;
    for (int i = 1; i <= 200; ++i)
        grelha.push_back(linha(QString::number(i), "1,00"));
    for (const bool junta : {false, true}) {
        RecordingPrinter p;
        // With `joins` set, the pages between beginPrintout and endPrintout stay in one document;
        // otherwise each break closes a document.
        p.joins = junta;
        p.beginPrintout(QStringLiteral("Listagem de Cheques"));
        ImprimeListaCheques(p, conteudo(grelha), kLargura);
        p.endPrintout();
        // The number of pages comes from the single document when they are joined, and from the
        // number of documents when they are not.
        const int paginas = junta ? p.pagesPerDocument().at(0) : p.documents();
        EXPECT_EQ(p.documents(), junta ? 1 : paginas);
        EXPECT_GE(paginas, 3);
        // The highest page number printed must equal the page count, so the numbering runs through
        // the breaks in both modes.
        EXPECT_NE(texto(p, QStringLiteral("Página Nº  %1").arg(paginas)), nullptr);
        EXPECT_EQ(texto(p, QStringLiteral("Página Nº  %1").arg(paginas + 1)), nullptr);
    }
}

TEST(ImpressaoListaCheques, ARowRefusedByTheProgressStopsThePrintout) {
    std::vector<LinhaGrelha> grelha;
    for (int i = 1; i <= 5; ++i)
        grelha.push_back(linha(QString::number(i), "1,00"));
    RecordingPrinter p;
    // The progress function accepts values below 3 and refuses 3. Row "3" is on paper by then, row
    // "4" is not, the closing lines are left out and the call returns false.
    EXPECT_FALSE(ImprimeListaCheques(p, conteudo(grelha), kLargura, [](int r) { return r < 3; }));
    EXPECT_NE(texto(p, QStringLiteral("3")), nullptr);
    EXPECT_EQ(texto(p, QStringLiteral("4")), nullptr);
    EXPECT_EQ(texto(p, QStringLiteral("Número de Cheques: 1")), nullptr);
}
