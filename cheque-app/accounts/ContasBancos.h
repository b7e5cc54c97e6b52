// The movements window ContasBancos ("Manutenção de Contas Correntes"): the
// statement of one account or of all accounts for a date range, whose lines
// the user adds, changes, ticks and deletes in the grid and writes back
// with "&Gravar"; it prints the statement and copies the grid to a
// spreadsheet.
//
// The grid draws an Extracto model (Extracto.h); the queries live in
// MovimentosConta.h. Line-entry mode: "&Inserir" puts the entry line at
// ProximaLinha; after a click that loads a line, "&Alterar" puts it in
// place of that line. Only a deletion writes at once; everything else waits
// for "&Gravar". One window lives at a time (instancia()).
#pragma once

#include "Extracto.h"
#include "GrelhaPorPedido.h"
#include "MovimentosConta.h"
#include "ui_ContasBancos.h"

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

namespace talvex::accounts {

class ContasBancos : public QWidget {
    Q_OBJECT
  public:
    explicit ContasBancos(QWidget* parent = nullptr);
    ~ContasBancos() override;

    // The open window; with abre, opened through the main window when there
    // is none (null without a main window).
    static ContasBancos* instancia(bool abre = true);
    // Copies the grid into a spreadsheet, its rows read from the statement
    // as they are written, over this window; replaceable by tests.
    using ExportaGrelha = std::function<void(const shellui::ConteudoGrelha&, QWidget* janela)>;
    static ExportaGrelha& exportaGrelha();
    // The grid as the export reads it: headings and the cell texts of each row.
    shellui::ConteudoGrelha conteudoGrelha() const;

    QComboBox* banco() const { return ui.Banco; }
    Ui::ContasBancos& controlos() { return ui; }
    const Extracto& extracto() const { return extracto_; }
    bool alterado() const { return alterado_; }
    bool saldoNegativo() const { return saldoNegativo_; }
    FiltroMovimentos filtro() const;

    void visualizar();
    void saiBanco();
    void clicaLinha(); // Bot_Linha
    // Grid row r (1 = the opening line) and column c.
    void clicaGrelha(int r, int c);
    void duploCliqueGrelha(int r);
    void clicaCabecalho();
    void clicaOpcao();
    void gravar();
    void imprimir();
    void excel();
    void sair();
    // The window became the active window: the rights check.
    void activada();

  protected:
    bool event(QEvent* e) override;

  private:
    void carrega();
    void mostraExtracto();
    void mostraTotais();
    void saiValor(QLineEdit* campo);
    QPixmap visto() const;
    void fecha();

    Ui::ContasBancos ui;
    shellui::GrelhaPorPedido* grelha_ = nullptr; // the grid Listagem, owned by it
    Extracto extracto_;
    // The first letter's word is offered, its rest selected, until a key takes
    // or refuses it.
    bool completando_ = false;
    bool alterado_ = false;
    bool saldoNegativo_ = false;
    bool colocado_ = false;
    int linhaAlterada_ = -1;                      // grid row the "&Alterar" line replaces
    std::optional<FiltroMovimentos> filtroVisto_; // of the statement shown
};

} // namespace talvex::accounts
