// The account search ProcCliente ("Contas: Procura no Ficheiro"): a modal
// dialog that lists the accounts whose code, name or account number
// matches a part the user types, and hands a picked account back by
// leaving RsClientes on it with EncontrouRegisto at 1.
//
//   EncontrouRegisto = 0;
//   ProcCliente(this).exec();
//   if (EncontrouRegisto == 1) ... read RsClientes ...
//
// The caller's RsClientes must hold the account picked; the search's own
// results live in a snapshot of the dialog, dropped once the grid is full.
#pragma once

#include "ProcuraContas.h"
#include "ui_ProcCliente.h"

#include <QDialog>

namespace talvex::accounts {

class ProcCliente : public QDialog {
    Q_OBJECT
  public:
    explicit ProcCliente(QWidget* parent = nullptr);

    QLineEdit* nome() const { return ui.Nome; }
    QTableWidget* listagem() const { return ui.Listagem; }
    QRadioButton* tipo(int i) const; // 1 Sigla, 2 Designação, 3 Conta
    CampoProcura campo() const;

    void procura();
    // Double click or space bar on the current row.
    void escolhe();
    void sair();

  private:
    void mudaOpcao();
    void saiNome();

    Ui::ProcCliente ui;
};

} // namespace talvex::accounts
