// The cheque list of an office printed from the form to the PDF printer:
// one file named after the printout, every row in page order, the message
// that says where it went; a printout cancelled from its progress window
// leaves no file.
#include "Fixture.h"
#include "ListaCheque.h"

#include "EstadoAcesso.h"
#include "Instalacao.h"
#include "PastaDocumentos.h"
#include "Progresso.h"
#include "database/BaseDados.h"
#include "print/PainterPrinter.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace talvex::lists;

namespace {

// Prints the list from the form into real PDF files in a temporary folder. SetUp points the form's
// printer services at a PainterPrinter that writes there; a test then stores cheques, lists them,
// prints, and looks at the files and messages left behind. The full test reads the text back with
// pdftotext and follows page and cheque numbers from start to end.
const QDate kDia(2026, 3, 14);

class ListaPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        talvex::DataTrabalho = kDia;
        talvex::NomeEmpresa = QStringLiteral("Oficina Exemplo").leftJustified(40);
        const QString pasta = pdfs.path();
        // The printer asks this function for a file name by printout title. It holds its own copy
        // of the folder path.
        impressora = print::PainterPrinter::forPdfFiles([pasta](const QString& titulo) {
            return talvex::shellui::ficheiroNovoEm(pasta, titulo, QStringLiteral("pdf"));
        });
        // The services are shared by the whole process and these functions refer to the fixture,
        // so TearDown must put the usual ones back before the fixture is gone.
        servicosLista().impressora = [this]() -> print::Printer& { return *impressora; };
        servicosLista().larguraPagina_twips = [this] { return impressora->pageWidth(); };
    }
    void TearDown() override {
        repoeServicosLista();
        // The cancelling test sets this delay to 0; it is shared too, so it goes back to 1000 ms
        // after every test.
        talvex::shellui::Progresso::atrasoMostrar_ms() = 1000;
    }

    // Cheques numbered 000001 .. n of one account, listed in number order.
    void cheques(int n) {
        base.conta("BANCO1");
        // One transaction holds all the inserts, which spares a commit for each of the hundred
        // thousand rows.
        talvex::BaseDados.execute(QStringLiteral("BEGIN"));
        // Numbers are padded to six digits because the listing sorts them as text: unpadded, "10"
        // would come before "2". Amounts run from 1 to 900 and start again: i = 899 gives 900, i =
        // 900 gives 1, never 0.
        for (int i = 1; i <= n; ++i)
            base.cheque({"BANCO1", QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), "K", kDia,
                         QString::number(i % 900 + 1), QStringLiteral("Ordem %1").arg(i), true});
        talvex::BaseDados.execute(QStringLiteral("COMMIT"));
    }

    void lista(ListaCheque& f) {
        // ordena_2 selects the order by number, which the gap check relies on.
        f.ui.ordena_2->setChecked(true);
        f.visualiza();
    }

    QStringList ficheiros() const { return QDir(pdfs.path()).entryList(QDir::Files); }

    teste::BaseTeste base;
    QTemporaryDir pdfs;
    // Created in SetUp, once the folder in `pdfs` exists.
    std::unique_ptr<print::PainterPrinter> impressora;
};

} // namespace

TEST_F(ListaPdf, AnOfficeListIsOneFileWithEveryRowInPageOrder) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils is needed";
    constexpr int kCheques = 100002;
    cheques(kCheques);
    ListaCheque f;
    lista(f);
    ASSERT_EQ(f.ui.SSPanel3->text(), QStringLiteral("Número de Cheques: 100002"));
    f.imprime();

    const QStringList feitos = ficheiros();
    ASSERT_EQ(feitos.size(), 1) << feitos.join(u',').toStdString();
    EXPECT_TRUE(feitos[0].startsWith(QStringLiteral("Listagem de Cheques ")))
        << feitos[0].toStdString();
    const QString pdf = QDir(pdfs.path()).filePath(feitos[0]);
    ASSERT_EQ(base.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(base.mensagens.mostradas[0].texto, talvex::shellui::TextoImpressaoGravada(pdf));

    QProcess texto;
    // The "-" sends the text to standard output; the wait below allows five minutes.
    texto.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(300000));
    ASSERT_EQ(texto.exitCode(), 0);
    const QString todo = QString::fromUtf8(texto.readAllStandardOutput());
    // Pages follow one another (pdftotext parts them with a form feed), each
    // under its heading, and the numbers run 1 .. n without a gap.
    const QStringList paginas = todo.split(u'\f', Qt::SkipEmptyParts);
    // Both counters run across the pages: `esperado` is the next cheque number due, `pagina` the
    // page number the heading must show.
    int esperado = 1, pagina = 0;
    // Takes six digits at the start of a line, which is where a row's number stands; the \b turns
    // down longer runs of digits.
    static const QRegularExpression numero(QStringLiteral("^(\\d{6})\\b"),
                                           QRegularExpression::MultilineOption);
    for (const QString& p : paginas) {
        if (p.trimmed().isEmpty()) continue;
        ++pagina;
        // The white space asked for after the number keeps page 1 from being satisfied by a
        // heading that says 10.
        ASSERT_TRUE(
            p.contains(QRegularExpression(QStringLiteral("Página Nº\\s+%1\\s").arg(pagina))))
            << "page " << pagina << ":\n"
            << p.left(400).toStdString();
        for (auto m = numero.globalMatch(p); m.hasNext();) {
            const int n = m.next().captured(1).toInt();
            ASSERT_EQ(n, esperado) << "page " << pagina;
            ++esperado;
        }
    }
    // The counter ends one past the last number, so rows missing at the end fail here even though
    // no gap was met.
    EXPECT_EQ(esperado, kCheques + 1);
    EXPECT_GT(pagina, 1000);
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Número de Cheques: 100002")))
        << paginas.last().toStdString();
}

TEST_F(ListaPdf, CancelledFromItsProgressWindowLeavesNoFile) {
    cheques(3000);
    ListaCheque f;
    lista(f);
    // With no delay the progress window shows at once, so there is something to cancel.
    talvex::shellui::Progresso::atrasoMostrar_ms() = 0;
    bool visto = false;
    QTimer cancela;
    QObject::connect(&cancela, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                visto = true;
                d->cancel();
            }
    });
    // A timer of 0 ms fires each time the print run lets events through, until it finds the
    // visible progress dialog.
    cancela.start(0);
    f.imprime();
    // Proves that the window did appear and was cancelled; without this the empty folder could
    // have another cause.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(ficheiros().isEmpty()) << ficheiros().join(u',').toStdString();
    EXPECT_TRUE(base.mensagens.mostradas.empty());
}
