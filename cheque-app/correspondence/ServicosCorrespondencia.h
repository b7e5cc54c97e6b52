// What the correspondence windows reach outside themselves, replaceable by
// tests: the program's printer, the cheque form's four boxes, the text
// processor window, the shared file dialog and the program's folder.
//
// Defaults: the printer named by the main window (the system's default when
// none is named), made once and kept; the open cheque form (opened through
// the main window when it is closed); the text processor opened through the
// main window, or a window of its own when there is no main window; a
// QFileDialog that starts on the last file name used in these windows.
//
// Text names typed by the user (not picked in a dialog) are resolved inside
// the program's folder only: CaminhoTexto refuses absolute names and ".."
// unless the name is one the program itself stored or the user picked.
#pragma once

#include "ImpressaoTexto.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace talvex::correspondence {

class ProTexto;

// The cheque form's boxes the notice reads.
struct ValoresFormCheque {
    QString ordem;   // Ordem
    QString ncheque; // ncheque
    QString quantia; // quantia
    QString banco;   // Banco
};

struct ServicosCorrespondencia {
    // May throw print::PrintError.
    std::function<ImpressoraTexto&()> impressora;
    std::function<ValoresFormCheque()> formCheque;
    // The text processor, opened (and shown) when it is closed.
    std::function<ProTexto*()> processadorTextos;
    // Open (gravar false) or save dialog; the chosen path, empty when the
    // user cancelled.
    std::function<QString(QWidget* pai, bool gravar)> escolheFicheiro;
    // The font dialog ("Tipos de Letra") and the colour dialog ("Cor das
    // letras"), started on the given values; nullopt / invalid when cancelled.
    std::function<std::optional<QFont>(QWidget* pai, const QFont& inicial)> escolheFonte;
    std::function<QColor(QWidget* pai, const QColor& inicial)> escolheCor;
    // The program's folder (typed text names are looked for there).
    QDir pastaPrograma;
};

ServicosCorrespondencia& servicosCorrespondencia();
void repoeServicosCorrespondencia();

// The last file name used in the file dialogs (shared by the windows).
QString& ultimoFicheiroDialogo();
// The filter of the open and save dialogs.
inline const QString kFiltroRtf = QStringLiteral("Formato Rich Text ficheiros (*.rtf)");

// The file a text name stands for: a name in `aceites` (stored in the
// settings or picked in a dialog) as it stands, relative ones in the
// program's folder; any other name only as a file of the program's folder
// (no folder part, no ".."). nullopt with a Portuguese message otherwise.
std::optional<QString> CaminhoTexto(const QString& nome, const QStringList& aceites,
                                    QString* erro = nullptr);

} // namespace talvex::correspondence
