// The printer's position rules on the recorder, the font mapping, and a
// PDF whose text pdftotext reads back in the printed order and whose
// documents after the first go to numbered files, unless they make one
// printout: one file then, or none when it is aborted.
#include "print/PainterPrinter.h"
#include "print/RecordingPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace print;

namespace {

// Checks positions, font widths and the bounds of documents and pages against the recorder's op
// list, and checks real PDFs by running pdftotext and pdfinfo on files in temporary folders. Those
// two tools and the Liberation fonts must therefore be installed. A global environment at the end
// builds the QApplication that fonts and painters need before the tests run. A PDF is read back
// only after its document has ended, since the file is not complete earlier.
struct Mapping {
    const char* windows;
    const char* installed;
};

class FontMapping : public ::testing::TestWithParam<Mapping> {};

TEST_P(FontMapping, MapsToTheInstalledFamily) {
    const Mapping m = GetParam();
    EXPECT_EQ(mapFontFamily(m.windows), m.installed);
    // The family is really there: the font resolves to it, not to a fallback.
    EXPECT_EQ(QFontInfo(twipsFont(m.windows, 10, false)).family(), m.installed);
}

// " arial " covers both the trimming and the ignored case; the last entry covers a name that has
// no mapping and passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Windows, FontMapping,
                         ::testing::Values(Mapping{"Arial", "Liberation Sans"},
                                           Mapping{" arial ", "Liberation Sans"},
                                           Mapping{"Courier New", "Liberation Mono"},
                                           Mapping{"Times New Roman", "Liberation Serif"},
                                           Mapping{"Liberation Mono", "Liberation Mono"}));

TEST(RecordingPrinter, TextStayingOnTheLineMovesByItsWidthEndingItGoesToTheNextLine) {
    RecordingPrinter p;
    p.setFontName("Arial");
    p.setFontSize(12);
    p.setCurrentX(1000);
    p.setCurrentY(500);
    const double w = p.textWidth("Lisboa");
    EXPECT_GT(w, 500); // about 3/4 inch at 12 points
    p.print("Lisboa", false);
    EXPECT_DOUBLE_EQ(p.currentX(), 1000 + w);
    EXPECT_DOUBLE_EQ(p.currentY(), 500);
    p.print("!", true);
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 500 + p.textHeight());

    // Begin and the two texts: measuring with textWidth and textHeight opens no document and logs
    // nothing.
    ASSERT_EQ(p.ops.size(), 3u);
    EXPECT_EQ(p.ops[0].kind, PrintOp::Kind::Begin);
    // The second text has to start exactly where the first one's measured width ended.
    EXPECT_EQ(p.ops[2].x, 1000 + w);
    EXPECT_TRUE(p.ops[2].endsLine);
    EXPECT_EQ(p.ops[1].fontSize, 12);
}

TEST(RecordingPrinter, BoldAndSizeChangeTheWidth) {
    RecordingPrinter p;
    p.setFontSize(10);
    const double plain = p.textWidth("Cheque");
    p.setFontBold(true);
    // The same word is measured under changing fonts on purpose: a width left in the cache from
    // the font before would make this fail.
    EXPECT_GT(p.textWidth("Cheque"), plain);
    const double bold10 = p.textWidth("Cheque");
    p.setFontSize(20); // widths scale with the size: no device hinting
    // The leeway is 2% of the 10 point width: if that were 700 twips, the 20 point width would
    // have to lie within 14 of 1400.
    EXPECT_NEAR(p.textWidth("Cheque"), 2 * bold10, 0.02 * bold10);
}

TEST(RecordingPrinter, DocumentsOpenOnTheFirstDrawingAndTakeTheOrientationThen) {
    RecordingPrinter p;
    p.endDoc(); // idle: nothing
    EXPECT_TRUE(p.ops.empty());
    p.setOrientation(Orientation::Landscape);
    p.setDrawWidth(10);
    p.line(10, 20, 30, 40);
    p.setOrientation(Orientation::Portrait); // only for the next document
    p.paintPicture(QImage(4, 2, QImage::Format_RGB32), 1, 2, 300, 400);
    p.endDoc();
    p.rectangle(5, 6, 7, 8);
    p.endDoc();

    // Begin, Line, Picture, EndDoc, then Begin, Rectangle, EndDoc: the rectangle opens the second
    // document by itself.
    ASSERT_EQ(p.ops.size(), 7u);
    EXPECT_EQ(p.ops[0].orientation, Orientation::Landscape);
    EXPECT_EQ(p.ops[1].kind, PrintOp::Kind::Line);
    EXPECT_EQ(p.ops[1].drawWidth, 10);
    EXPECT_EQ(p.ops[1].x2, 30);
    EXPECT_EQ(p.ops[2].pictureSize, QSize(4, 2));
    EXPECT_EQ(p.ops[2].y2, 400);
    EXPECT_EQ(p.ops[3].kind, PrintOp::Kind::EndDoc);
    // The change to portrait made while the first document was open logged nothing and shows only
    // here.
    EXPECT_EQ(p.ops[4].orientation, Orientation::Portrait);
    EXPECT_EQ(p.documents(), 2);
}

TEST(RecordingPrinter, ANewPageStaysInTheDocumentAndStartsAtTheTopLeft) {
    RecordingPrinter p;
    p.newPage(); // idle: nothing
    EXPECT_TRUE(p.ops.empty());
    // Starts low on the page, so the zero checked after newPage can only come from its reset.
    p.setCurrentY(14000);
    p.print("Primeira", true);
    p.newPage();
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 0);
    EXPECT_TRUE(p.documentOpen());
    p.print("Segunda", true);
    p.newPage();
    p.print("Terceira", true);
    p.endDoc();
    p.print("Outro documento", true);
    p.endDoc();
    EXPECT_EQ(p.documents(), 2);
    // Two page changes make three pages, and the count starts again at one for the second
    // document.
    EXPECT_EQ(p.pagesPerDocument(), (std::vector<int>{3, 1}));
    // Index 1 is "Segunda", the first text after a page change.
    EXPECT_EQ(p.texts()[1].y, 0);
}

QString pdfText(const QString& file) {
    QProcess pdf;
    // The "-" sends the text to standard output, and -layout keeps pieces of one printed line
    // together.
    pdf.start("pdftotext", {"-layout", file, "-"});
    // A tool that is missing or hangs gives an empty text, so the caller's check fails and the
    // test run does not stall.
    if (!pdf.waitForFinished(30000)) return {};
    return QString::fromUtf8(pdf.readAllStandardOutput());
}

TEST(PainterPrinter, PdfHoldsTheTextAndLaterDocumentsGoToNumberedFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("cheque.pdf");
    {
        // p lives in an inner block so that its destructor has ended the second document before
        // the files are read below.
        auto p = PainterPrinter::forPdf(file);
        p->setFontName("Arial");
        p->setFontSize(11);
        p->setCurrentX(1440);
        p->setCurrentY(1440);
        p->print("Mil euros", false);
        // Printed apart but on one line: the PDF must read "Mil euros #", which also shows that
        // the first text's width was right.
        p->print(" #", true);
        p->line(0, 0, 2000, 2000);
        p->endDoc();
        // endDoc put the position back to the top left, so X is already 0 here.
        p->setCurrentY(720);
        p->print("Segunda folha", true);
        // the destructor ends the second document
    }
    EXPECT_TRUE(pdfText(file).contains("Mil euros #"));
    // The second document takes the number 2; the first keeps the plain name.
    EXPECT_TRUE(pdfText(dir.filePath("cheque-2.pdf")).contains("Segunda folha"));
}

int pdfPages(const QString& file) {
    QProcess info;
    info.start("pdfinfo", {file});
    if (!info.waitForFinished(30000)) return -1;
    // Looks for a line such as "Pages: 3" and reads the number after its six-character label.
    // Without one the answer is -1, which matches no real page count.
    for (const QString& l : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
    return -1;
}

TEST(PainterPrinter, NewPagesMakeOnePdfOfManyPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("listagem.pdf");
    {
        auto p = PainterPrinter::forPdf(file);
        p->print("Página 1", true);
        p->newPage();
        p->print("Página 2", true);
        p->newPage();
        p->print("Página 3", true);
        p->endDoc();
        // newPage never asks for another file name, so three pages still list a single file.
        EXPECT_EQ(p->pdfFiles(), QStringList{file});
    }
    EXPECT_EQ(pdfPages(file), 3);
    EXPECT_TRUE(pdfText(file).contains("Página 3"));
}

// A printout whose pages each end their document is one PDF, named after
// the printout, its pages in order; the next printout is a file of its own.
TEST(PainterPrinter, APrintoutIsOneFileWhateverItsDocumentsAndAnAbortedOneLeavesNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The callback holds this list and dir by reference; both are declared before p and so outlive
    // it.
    QStringList titulos;
    auto p = PainterPrinter::forPdfFiles([&](const QString& titulo) {
        titulos << titulo;
        // The number is how often a name was asked for, so it also tells how many documents were
        // begun: the first one becomes "Listagem1.pdf".
        return dir.filePath(titulo + QString::number(titulos.size()) + ".pdf");
    });
    p->beginPrintout("Listagem");
    for (int i = 1; i <= 3; ++i) {
        p->setCurrentY(720);
        p->print(QStringLiteral("Folha %1").arg(i), true);
        // Within the printout this only marks the page ended; the next print starts the new page
        // in the same file.
        p->endDoc();
    }
    p->endPrintout();
    const QString feito = dir.filePath("Listagem1.pdf");
    EXPECT_EQ(p->printoutFile(), feito);
    // A single title in the list proves that the three endDoc calls began no further document.
    EXPECT_EQ(titulos, QStringList{"Listagem"});
    EXPECT_EQ(pdfPages(feito), 3);
    const QString texto = pdfText(feito);
    EXPECT_LT(texto.indexOf("Folha 1"), texto.indexOf("Folha 2"));
    EXPECT_LT(texto.indexOf("Folha 2"), texto.indexOf("Folha 3"));

    // Its file would be "Balancete2.pdf". abortPrintout deletes it although one of its pages had
    // already ended, so only the first printout's file is left in the folder.
    p->beginPrintout("Balancete");
    p->print("Meia folha", true);
    p->endDoc();
    p->print("Outra", true);
    p->abortPrintout();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Listagem1.pdf"});
    EXPECT_EQ(p->printoutFile(), feito); // the last printout that was made
}

TEST(RecordingPrinter, APrintoutKeptTogetherTurnsEachEndedDocumentIntoAPage) {
    for (const bool junta : {false, true}) {
        RecordingPrinter p;
        p.joins = junta;
        p.beginPrintout("Listagem");
        p.print("a", true);
        p.endDoc();
        // Ignored for a different reason in each round: kept apart, no document is open; joined, a
        // page change is already waiting.
        p.newPage(); // nothing between a page ended and its next text
        p.print("b", true);
        p.endPrintout();
        EXPECT_EQ(p.documents(), junta ? 1 : 2);
        // Joined, the log is Begin, a, NewPage, b, EndDoc, one document of two pages; apart, each
        // text has its own Begin and EndDoc.
        const std::vector<int> paginas = junta ? std::vector<int>{2} : std::vector<int>{1, 1};
        EXPECT_EQ(p.pagesPerDocument(), paginas);
    }
}

TEST(PainterPrinter, PdfPageWidthIsThePrintableWidthOfItsPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing is drawn, so no document begins and no file is written; the width comes from the
    // page layout alone.
    auto p = PainterPrinter::forPdf(dir.filePath("largura.pdf"));
    // An A4 page is 11906 twips wide; the printable area is narrower but
    // still most of it.
    EXPECT_LE(p->pageWidth(), 11906.0 + 1);
    EXPECT_GT(p->pageWidth(), 9000.0);
}

TEST(RecordingPrinter, LinesAndOutlinesCarryTheDrawColourTextsDoNot) {
    RecordingPrinter p;
    p.setDrawColor(QColor(4, 0, 0));
    p.rectangle(0, 400, 11000, 300);
    p.print("Texto", true);
    // Changed after the rectangle to show that an op keeps the colour in force when it was made.
    p.setDrawColor(Qt::black);
    p.line(0, 1000, 2000, 1000);
    ASSERT_EQ(p.ops.size(), 4u); // Begin, Rectangle, Text, Line
    EXPECT_EQ(p.ops[1].drawColor, QColor(4, 0, 0));
    EXPECT_EQ(p.ops[3].drawColor, QColor(Qt::black));
}

TEST(PainterPrinter, AnUnknownPrinterIsRefused) {
    // The name is not blank, so there is no falling back to the default printer, and the throw
    // comes before a QPrinter is built.
    EXPECT_THROW(PainterPrinter::forPrinter("no such printer here 42"), PrintError);
}

} // namespace

namespace {

// One QApplication for the binary, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // Must be set before the QApplication is built, which picks its platform then; offscreen
        // needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "platform_print_test";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    // Destroyed here, while the program is still running normally, and not among the static
    // objects at exit.
    void TearDown() override { app.reset(); }

  private:
    std::unique_ptr<QApplication> app;
};

// The variable exists only so that its initialiser runs before main. googletest takes ownership of
// the environment and deletes it.
const auto* registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
