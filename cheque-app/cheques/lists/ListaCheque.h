// The form ListaCheque ("Listagens de Cheques"), an MDI child opened from
// the main window's Listagens menu: the criteria on four tabs, the grid of
// listed cheques with the count and totals panels, "&Imprimir" for the
// printed list and "&Sair". The listing itself is ListaCheques; the form
// only moves values between its controls and it. The criteria are not
// remembered for the next opening.
#pragma once

#include "GrelhaPorPedido.h"
#include "ImpressaoListaCheques.h"
#include "ListagemCheques.h"
#include "ui_ListaCheque.h"

#include <QWidget>

namespace talvex::lists {

// The thirteen lines of the help on patterns, each of the first twelve
// followed by a tab and a carriage return.
QString TextoAjudaFiltro();

class ListaCheque : public QWidget {
    Q_OBJECT
  public:
    explicit ListaCheque(QWidget* pai = nullptr);

    // The click handlers.
    void visualiza();
    void imprime();
    void mudaPreDatados();
    void ajudaFiltro();
    void sair();

    CriteriosListagem criterios() const;
    // The grid and both panels, as the printout reads them.
    ConteudoLista conteudo() const;

    Ui::ListaCheque ui;

  protected:
    bool event(QEvent* e) override;

  private:
    void carrega();
    void limpaGrelha();
    void escreveLinha(int linha, const LinhaGrelha& celulas);

    bool colocado_ = false;
    LinhasListagem linhas_;                      // the last view's lines
    shellui::GrelhaPorPedido* grelha_ = nullptr; // the grid listagem, owned by it
};

} // namespace talvex::lists
