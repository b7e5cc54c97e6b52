// Progress of a long printout or export, and the printout's frame.
//
// Progresso: once the work has run for a second, a window with a bar and
// "Cancelar" over the window that asked; events are handled as the work goes
// on, so the program's windows keep painting and answering. The work asks
// avanca() every row and stops when it answers false.
//
// Impressao: one print command on a printer, as one printout (one file on the
// PDF printer, named after the title). conclui() ends it and, when it went to
// a file, says where; left without conclui() (cancelled, failed) the printout
// is dropped, so no half file stays.
//
//   Impressao imp(printer, QStringLiteral("Listagem de Cheques"), linhas, this);
//   for (...) { ...; if (!imp.avanca(r)) return; }
//   imp.conclui();
#pragma once

#include "print/Printer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace talvex::shellui {

class Progresso {
  public:
    Progresso(const QString& texto, int total, QWidget* janela = nullptr);
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    // `feitos` of the total are done; false once the user cancelled.
    bool avanca(int feitos);
    bool cancelado() const { return cancelado_; }

    // How long work runs before the window shows (a second; tests make it 0).
    static int& atrasoMostrar_ms();

  private:
    void mostra();

    QString texto_;
    int total_;
    QPointer<QWidget> janela_;
    QElapsedTimer relogio_;
    qint64 ultimoEventos_ms_ = 0;
    std::unique_ptr<QProgressDialog> dialogo_;
    bool cancelado_ = false;
};

class Impressao {
  public:
    Impressao(print::Printer& p, const QString& titulo, int linhas, QWidget* janela = nullptr);
    ~Impressao(); // not concluded: the printout is dropped
    Impressao(const Impressao&) = delete;
    Impressao& operator=(const Impressao&) = delete;

    bool avanca(int feitos) { return progresso_.avanca(feitos); }
    // Ends the printout; a PDF file's place is shown to the user.
    void conclui();

  private:
    print::Printer& p_;
    Progresso progresso_;
    bool concluida_ = false;
};

// "A impressão foi gravada em" and the file's place.
QString TextoImpressaoGravada(const QString& ficheiro);

} // namespace talvex::shellui
