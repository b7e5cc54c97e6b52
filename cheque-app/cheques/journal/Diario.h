// The form Diario ("Agenda financeira"), the financial journal: an MDI
// child with a rich-text box that receives one day's report when the form
// opens and again each time the user changes the date below it. The
// report itself is EscritorDiario; the form holds no state of its own.
// The "&Imprimir" button has no action.
#pragma once

#include "EscritorDiario.h"
#include "ui_Diario.h"

#include <QWidget>

namespace talvex::journal {

class Diario : public QWidget {
    Q_OBJECT
  public:
    explicit Diario(QWidget* pai = nullptr, ServicosDiario servicos = ServicosDiarioPrograma());

    // Writes the journal of the date in DataX at the box's insertion point.
    void IniciaDiario();

    Ui::Diario ui;

  protected:
    bool event(QEvent* e) override;

  private:
    ServicosDiario servicos_;
    bool colocado_ = false;
};

} // namespace talvex::journal
