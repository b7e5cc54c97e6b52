// The account statements window Cli_ListExtratos ("Listagens de Extractos
// de Movimentos"): for a code range and a period, each account's previous
// balance and movements with a running balance in one grid, with counters
// and grand totals; the grid can be printed and copied to a spreadsheet.
// Opened by the listings menu; the main window stays disabled while it is
// open. It only reads the database.
#pragma once

#include "Extractos.h"
#include "GrelhaPorPedido.h"
#include "ui_CliListExtratos.h"

#include <QDialog>

namespace talvex::reports {

class CliListExtratos : public QDialog {
    Q_OBJECT
  public:
    explicit CliListExtratos(QWidget* parent = nullptr);

    const Extractos& extractos() const { return modelo; }
    Ui::CliListExtratos& controlos() { return ui; }

    void visualizar();
    void exporta();
    void imprimir();

    // Escape does not close the window: a hidden window would leave the
    // main window disabled. It closes through "&Sair" (or its close box).
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void mostraGrelha();
    void mostraProgresso(double valor);

    Ui::CliListExtratos ui;
    Extractos modelo;
    // The grid Listagem, owned by it: a month of every account is many rows.
    shellui::GrelhaPorPedido* grelha_ = nullptr;
};

} // namespace talvex::reports
