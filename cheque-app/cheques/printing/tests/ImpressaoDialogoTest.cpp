// The printing dialog on the offscreen platform: its presets and the run's
// parameters at load, a failed load, the key check on leaving the key box
// (the key hidden as typed), the duplicate tick, and its two buttons; then
// a cheque printed through the dialog into a PDF whose text holds the words.
#include "Ambiente.h"

#include "Impressao.h"
#include "Relogio.h"
#include "talvex/printing/ServicosImpressao.h"

#include "print/PainterPrinter.h"

#include <QDir>
#include <QFocusEvent>
#include <QPointer>
#include <QProcess>

using namespace talvex;
using namespace talvex::printing;
using namespace talvex::printing::teste;

namespace {

// The fixed clock makes "today" 16 December 2026 for each test, and the form is a fixture member
// so that it outlives the dialog that points to it.
class DialogoTest : public AmbienteImpressao {
  protected:
    Impressao* abre() { return AbreImpressao(&formulario, nullptr); }
    // Sends the focus event straight to the box, so no real window focus is needed offscreen.
    // sendEvent is synchronous: any message box is already recorded on return.
    static void sai(QWidget* campo) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &e);
    }
    FormularioFalso formulario;
    shellui::RelogioFixo relogio{QDate(2026, 12, 16)};
};

// Settings are changed before abre because the dialog reads them as it loads.
TEST_F(DialogoTest, ASingleChequeShowsThePresetsAndTheRunsParametersDisabled) {
    ConfiguracaoPrograma().CruzarCheque = 1;
    ConfiguracaoPrograma().SaltoPagina = 0;
    ConfiguracaoPrograma().Orientacao = 2;
    ConfiguracaoPrograma().GravarCC = 1;
    QPointer<Impressao> d = abre();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Impressão");
    EXPECT_TRUE(d->isModal());
    EXPECT_TRUE(d->ui.Cruzar->isChecked());
    EXPECT_FALSE(d->ui.SaltoP->isChecked());
    EXPECT_TRUE(d->ui.Orientacao2->isChecked());
    EXPECT_TRUE(d->ui.GravarCC->isChecked());
    EXPECT_TRUE(d->ui.Modelo1->isChecked());
    EXPECT_TRUE(d->ui.ncheque0->isChecked());
    EXPECT_FALSE(d->ui.Numero->isEnabled());
    EXPECT_FALSE(d->ui.Parametros->isEnabled());
    EXPECT_EQ(d->ui.Chave->echoMode(), QLineEdit::Password);
    d->cancela();
    // The dialog is deleted through a deferred delete, which no event loop is running to carry out
    // here. Flushing it by hand lets the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
    EXPECT_TRUE(impressora.ops.empty());
    // GravarCC was ticked, so an empty list shows that cancelling records no movement.
    EXPECT_TRUE(movimentos().empty());
}

// RsTabela1 and ModoImpressao are globals that must be set before the dialog opens. Two cheques
// exist but the snapshot holds one, so a selection of just that ID can't have come from the whole
// table.
TEST_F(DialogoTest, ARunShowsTodayAndAnEmptyFirstNumberAndTakesTheFormsSelection) {
    const qint64 a = novoCheque("BCP", "1", "10");
    novoCheque("BCP", "2", "20");
    RsTabela1 = BaseDados.snapshot("Select * from Tabela1 where ID = ?", {a});
    ModoImpressao = "selecção";
    Impressao* d = abre();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->ui.Parametros->isEnabled());
    EXPECT_EQ(d->ui.Datainicial->date(), QDate(2026, 12, 16));
    EXPECT_TRUE(d->ui.chequeinicial->text().isEmpty());
    EXPECT_EQ(d->seleccao(), std::vector<qint64>{a});
    d->close();
}

// Zero in both Modelo and Orientacao makes the load fail: the caller gets a null pointer and the
// user one message, so callers must test the result.
TEST_F(DialogoTest, ASettingsRecordNeverSavedEndsTheRequest) {
    ConfiguracaoPrograma().Modelo = 0;
    ConfiguracaoPrograma().Orientacao = 0;
    EXPECT_EQ(abre(), nullptr);
    EXPECT_EQ(textos(), std::vector<QString>{"Erro de iniciação da impressão nº  340"});
}

// Three leavings give two boxes: the wrong key and the empty one each warn, while "4321" passes
// silently.
TEST_F(DialogoTest, LeavingTheKeyBoxChecksTheKeyEveryTime) {
    Impressao* d = abre();
    ASSERT_TRUE(d);
    d->ui.Chave->setText("1234");
    sai(d->ui.Chave);
    d->ui.Chave->clear();
    sai(d->ui.Chave);
    d->ui.Chave->setText("4321");
    sai(d->ui.Chave);
    ASSERT_EQ(mensagens.caixas.size(), 2u);
    EXPECT_EQ(mensagens.caixas[0].texto, "Palavra chave inválida.");
    EXPECT_EQ(mensagens.caixas[0].titulo, "Certificação da Chave");
    EXPECT_EQ(mensagens.caixas[0].icone, Icone::Critico);
    // Another window taking the focus is no leaving.
    QFocusEvent janela(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // "1" is a wrong key, so a check here would add a third box; the count staying at two shows
    // the focus reason is respected.
    d->ui.Chave->setText("1");
    QCoreApplication::sendEvent(d->ui.Chave, &janela);
    EXPECT_EQ(mensagens.caixas.size(), 2u);
    d->close();
}

// Unticking the duplicate only disables Numero and keeps its tick, so the choice is back if the
// duplicate is ticked again.
TEST_F(DialogoTest, TheDuplicateTickEnablesTheNumberTick) {
    Impressao* d = abre();
    ASSERT_TRUE(d);
    d->ui.Numero->setChecked(true);
    d->ui.duplicado->setChecked(true);
    EXPECT_TRUE(d->ui.Numero->isEnabled());
    d->ui.duplicado->setChecked(false);
    EXPECT_FALSE(d->ui.Numero->isEnabled());
    EXPECT_TRUE(d->ui.Numero->isChecked());
    d->close();
}

TEST_F(DialogoTest, PrintingUnticksTheDuplicateAndClosesTheDialog) {
    QPointer<Impressao> d = abre();
    ASSERT_TRUE(d);
    d->ui.duplicado->setChecked(true);
    bool desmarcado = false;
    // Connected after the tick above, so the only change it can see is the one made by printing.
    QObject::connect(d->ui.duplicado, &QCheckBox::toggled, [&](bool on) { desmarcado = !on; });
    d->ui.Imprimir->click();
    EXPECT_TRUE(desmarcado);
    // Two copies of 21 texts; Numero isn't ticked, so the duplicate has no account line.
    EXPECT_EQ(impressora.texts().size(), 42u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
}

// Returns the PDF's text, or an empty string if pdftotext doesn't start or finish within 30
// seconds. simplified() turns line breaks into single spaces, so words printed over two lines
// still match as one phrase.
QString TextoPdf(const QString& ficheiro) {
    QProcess p;
    p.start("pdftotext", {ficheiro, "-"});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(DialogoTest, APrintedChequeInAPdfHoldsItsWords) {
    auto pdf = print::PainterPrinter::forPdf(pasta.filePath("cheque.pdf"));
    // Swaps the recorder for a PDF printer before the dialog opens. The lambda refers to the local
    // pdf, which has to stay alive while printing.
    servicosImpressao().impressora = [&pdf]() -> print::Printer& { return *pdf; };
    Impressao* d = abre();
    ASSERT_TRUE(d);
    d->ui.Imprimir->click();
    // Must be fatal, as front() on an empty list is undefined.
    ASSERT_EQ(pdf->pdfFiles().size(), 1);
    const QString texto = TextoPdf(pdf->pdfFiles().front());
    EXPECT_TRUE(
        texto.contains("Quatro mil quinhentos e sessenta e sete euros e cinquenta cêntimos #"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("Ana Matos"));
    EXPECT_TRUE(texto.contains("Lisboa"));
    // the user is told where the file went
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto,
              "O cheque foi impresso para o ficheiro\n" +
                  QDir::toNativeSeparators(pdf->pdfFiles().front()));
    EXPECT_EQ(mensagens.caixas[0].titulo, "Impressão para ficheiro");
}

} // namespace
