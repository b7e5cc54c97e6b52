// The balance panel SaldoUp ("Saldo C/C"): debit, credit, balance and
// number of movements of the holder chosen in Titular (an account code or
// "Todos"), and the printed cheques dated after the working date.
//
// One panel lives at a time, as an MDI child docked at the top right of the
// main window. ActualizaSaldos refreshes it (the cheque form on every
// activation, postings, the movements form, a choice in Titular) and opens
// it through the main window when it is closed. A user without the right
// to see balances gets the covering picture instead of the totals from the
// first activation on, for as long as the panel stays open.
#pragma once

#include "JanelasPrograma.h"
#include "ui_SaldoUp.h"

#include <QWidget>

namespace talvex::balances {

class SaldoUp : public QWidget, public shellui::PainelSaldos {
    Q_OBJECT
  public:
    explicit SaldoUp(QWidget* parent = nullptr);
    ~SaldoUp() override;

    // The open panel; with abre, opened through the main window when there
    // is none (null without a main window).
    static SaldoUp* instancia(bool abre = true);

    QComboBox* titular() const { return ui.Titular; }
    QLabel* caixaDebito() const { return ui.debito; }
    QLabel* caixaCredito() const { return ui.Credito; }
    QLabel* caixaSaldo() const { return ui.Saldo; }
    QLabel* caixaMovimentos() const { return ui.Movimentos; }
    QLabel* caixaNcheques() const { return ui.Ncheques; }
    QLabel* caixaPreSaldo() const { return ui.PreSaldo; }
    QLabel* caixaSaldoReal() const { return ui.SaldoReal; }
    bool totaisVisiveis() const { return !ui.SSPanel1->isHidden(); }
    bool preDatadosVisiveis() const { return !ui.SSPanel2->isHidden(); }

    // ActualizaSaldos for this panel.
    void actualizaSaldos();
    // Fills Ncheques, PreSaldo and SaldoReal for an account or "Todos".
    void somaPreDatados(const QString& conta);
    // The panel became the active window: the rights check.
    void activada();

    void escondeTotais() override;
    void mostraPreDatados() override;

  protected:
    bool event(QEvent* e) override;

  private:
    void entraNaJanela();

    Ui::SaldoUp ui;
    bool colocado = false;
};

// Refreshes the balance panel for the text of its Titular.
void ActualizaSaldos();

} // namespace talvex::balances
