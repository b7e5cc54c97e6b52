// The payee search ProcClienteTmp ("Beneficiário: Procura no Ficheiro"): a
// modal dialog opened by the cheque form that lists the payees of moradas
// and finds them by a part of their name. It only lists names: it never
// reports a pick, so its caller finds EncontrouRegisto as it set it (0).
// Its load leaves RsMoradas on every payee; a search closes RsMoradas after
// filling the grid.
#pragma once

#include "ui_ProcClienteTmp.h"

#include <QDialog>

namespace talvex::accounts {

class ProcClienteTmp : public QDialog {
    Q_OBJECT
  public:
    explicit ProcClienteTmp(QWidget* parent = nullptr);

    QLineEdit* nome() const { return ui.Nome; }
    QTableWidget* listagem() const { return ui.Listagem; }
    QRadioButton* tipo(int i) const; // 1 Beneficiário, 2 Fornecedor

    void procura();
    void sair();

  private:
    void carrega();
    void mostra(const QStringList& nomes);

    Ui::ProcClienteTmp ui;
};

} // namespace talvex::accounts
