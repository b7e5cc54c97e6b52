// The default services of the correspondence windows. See
// ServicosCorrespondencia.h.
#include "ServicosCorrespondencia.h"

#include "ProTexto.h"

#include "Base.h"
#include "Impressoras.h"
#include "Talvex64.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>

namespace talvex::correspondence {

namespace {

// The program's printer, made on first use; freed before the application
// object goes, as a printer needs it.
std::unique_ptr<ImpressoraPagina> impressoraPrograma;
// The name impressoraPrograma was made for, compared on each request to notice a different choice
// of printer.
QString nomeImpressora;

ServicosCorrespondencia padrao() {
    ServicosCorrespondencia s;
    s.impressora = []() -> ImpressoraTexto& {
        const QString agora = shellui::impressoraPrograma();
        // Printing to a file: each job a new file in the documents folder.
        const bool pdf = agora == shellui::ImpressoraPdf;
        // A kept printer serves again while the name is unchanged. For PDF it must also have a
        // document open: calls in the middle of a job get the same printer, and the first call
        // after the job ends makes a new one with a new file.
        if (!impressoraPrograma || agora != nomeImpressora ||
            (pdf && !impressoraPrograma->documentOpen())) {
            if (!impressoraPrograma) qAddPostRoutine([] { impressoraPrograma.reset(); });
            // The old printer goes before the new one is made. If making it throws, the pointer
            // stays empty and the next call tries again, whatever nomeImpressora holds.
            impressoraPrograma.reset();
            impressoraPrograma = pdf ? ImpressoraPagina::paraPdf(shellui::ficheiroNosDocumentos(
                                           QStringLiteral("Impressão"), QStringLiteral("pdf")))
                                     : ImpressoraPagina::paraImpressora(agora);
            nomeImpressora = agora;
        }
        // The reference holds until a later call replaces the printer, so ask again for each job
        // instead of keeping it.
        return *impressoraPrograma;
    };
    s.formCheque = [] {
        ValoresFormCheque v;
        if (auto* f = entry::Talvex64::instancia(true)) {
            v.ordem = f->ordem()->currentText();
            v.ncheque = f->ncheque()->text();
            v.quantia = f->quantia()->text();
            v.banco = f->banco()->currentText();
        }
        return v;
    };
    s.processadorTextos = []() -> ProTexto* {
        if (auto* base = shellui::janelaPrincipal())
            if (auto* p = dynamic_cast<ProTexto*>(base->abreJanela(shellui::Janela::ProTexto)))
                return p;
        // Reached when there is no main window or it gave no ProTexto. WA_DeleteOnClose destroys
        // the window when it is closed, which empties the QPointer, so the next call makes a new
        // one.
        static QPointer<ProTexto> propria;
        if (!propria) {
            propria = new ProTexto();
            propria->setAttribute(Qt::WA_DeleteOnClose);
        }
        propria->show();
        return propria;
    };
    s.escolheFicheiro = [](QWidget* pai, bool gravar) {
        const QString inicio = ultimoFicheiroDialogo();
        const QString f = gravar ? QFileDialog::getSaveFileName(pai, {}, inicio, kFiltroRtf)
                                 : QFileDialog::getOpenFileName(pai, {}, inicio, kFiltroRtf);
        if (!f.isEmpty()) ultimoFicheiroDialogo() = f;
        return f;
    };
    s.escolheFonte = [](QWidget* pai, const QFont& inicial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, inicial, pai, QStringLiteral("Tipos de Letra"));
        if (!ok) return std::nullopt;
        return f;
    };
    s.escolheCor = [](QWidget* pai, const QColor& inicial) {
        return QColorDialog::getColor(inicial, pai, QStringLiteral("Cor das letras"));
    };
    // Taken when the defaults are built: a later change of the working directory does not move it.
    s.pastaPrograma = QDir::current();
    return s;
}

} // namespace

ServicosCorrespondencia& servicosCorrespondencia() {
    static ServicosCorrespondencia s = padrao();
    return s;
}

// Assigns into the same object, so references already handed out see the defaults again. The kept
// printer and the last dialog name are not reset.
void repoeServicosCorrespondencia() {
    servicosCorrespondencia() = padrao();
}

QString& ultimoFicheiroDialogo() {
    static QString nome;
    return nome;
}

std::optional<QString> CaminhoTexto(const QString& nome, const QStringList& aceites,
                                    QString* erro) {
    const QString n = nome.trimmed();
    const QDir& pasta = servicosCorrespondencia().pastaPrograma;
    if (n.isEmpty()) {
        if (erro) *erro = QStringLiteral("Não foi indicado o nome do texto.");
        return std::nullopt;
    }
    // Checked before the refusals below, so a stored or picked absolute name passes;
    // absoluteFilePath leaves it unchanged. Blank entries are skipped.
    for (const QString& a : aceites)
        if (!a.trimmed().isEmpty() && a.trimmed() == n) return pasta.absoluteFilePath(n);
    // Cleaned first so that inner steps are folded before the test: "a\..\..\b.rtf" becomes
    // "../b.rtf" and is refused, "a/../b.rtf" becomes "b.rtf" and is accepted.
    const QString limpo = QDir::cleanPath(QString(n).replace(u'\\', u'/'));
    if (QDir::isAbsolutePath(limpo) || limpo == QStringLiteral("..") ||
        limpo.startsWith(QStringLiteral("../")) || limpo.contains(QStringLiteral("/../"))) {
        if (erro)
            *erro = QStringLiteral("O nome \"%1\" não é um texto da pasta do programa; "
                                   "escolha o texto com o botão de procura.")
                        .arg(n);
        return std::nullopt;
    }
    return pasta.absoluteFilePath(limpo);
}

} // namespace talvex::correspondence
