// The printing dialog `impressão`: the choices of one print (model,
// crossing, signature key, slot on the sheet, duplicate, page break, spine,
// orientation, saving and posting, and for a run the issue date and first
// number). Its controls are copied into an OpcoesImpressao and the print
// button hands them to ImpressaoCheques, which does the work; the run's
// changes (slot, first number, duplicate tick) are shown as they happen.
//
// Life: AbreImpressao builds it and calls carrega(); it is application
// modal while shown and closes itself after printing or cancelling.
#pragma once

#include "talvex/printing/AbreImpressao.h"
#include "talvex/printing/OpcoesImpressao.h"

#include "ui_Impressao.h"

#include <QDialog>
#include <vector>

namespace talvex::printing {

class Impressao : public QDialog {
    Q_OBJECT
  public:
    explicit Impressao(FormularioCheque* form, QWidget* pai = nullptr);

    // The load: presets from the settings, the run's parameters enabled
    // for a run, today's date, the cheques of the form's selection. False
    // (after its message) when the load failed.
    bool carrega();

    OpcoesImpressao opcoes() const;
    void mostraOpcoes(const OpcoesImpressao& o);
    // The cheques a run would print, taken at the load.
    const std::vector<qint64>& seleccao() const { return seleccao_; }

    // Button `Imprimir` and button `cancelar`.
    void imprime();
    void cancela();

    Ui::Impressao ui;

  protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

  private:
    void verificaChave();

    FormularioCheque* form;
    std::vector<qint64> seleccao_;
};

} // namespace talvex::printing
