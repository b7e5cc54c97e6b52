// The trial balance window Balanco_CL ("Balancete de Movimentos"): for a
// code range and a period, each account's previous and period debits and
// credits and its current balance, with six totals and two counters; the
// grid can be copied to a spreadsheet and printed, and a click on a row
// shows the account. Opened by the listings menu; the main window stays
// disabled while it is open. It only reads the database.
#pragma once

#include "Balancete.h"
#include "ui_BalancoCL.h"

#include <QDialog>

namespace talvex::reports {

class BalancoCL : public QDialog {
    Q_OBJECT
  public:
    explicit BalancoCL(QWidget* parent = nullptr);

    const Balancete& balancete() const { return modelo; }
    Ui::BalancoCL& controlos() { return ui; }

    void visualizar();
    void exporta();
    void imprimir();
    void cliqueGrelha(int linhaTabela);

    // Escape does not close the window: a hidden window would leave the
    // main window disabled. It closes through "&Sair" (or its close box).
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void mostraGrelha();
    void mostraProgresso(double valor);

    Ui::BalancoCL ui;
    Balancete modelo;
};

} // namespace talvex::reports
