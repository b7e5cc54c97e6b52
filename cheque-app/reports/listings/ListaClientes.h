// The account listings window Lista_Clientes ("Listagens de Contas"): lists
// accounts by a range of code, name or account type in one of six orders,
// marks rows, adds single accounts through the account search, shows an
// account's address, copies the grid to a spreadsheet and prints the marked
// rows as a listing or as address labels. Opened by the listings menu; the
// main window stays disabled while it is open. It never writes the database.
//
// The grid model (ListagemContas) holds the rows; the window draws it into
// its QTableWidget after every action (table row i is grid row i + 1).
#pragma once

#include "ListagemContas.h"
#include "ui_ListaClientes.h"

#include <QDialog>

namespace talvex::reports {

class ListaClientes : public QDialog {
    Q_OBJECT
  public:
    explicit ListaClientes(QWidget* parent = nullptr);
    ~ListaClientes() override;

    const ListagemContas& listagem() const { return modelo; }
    Ui::ListaClientes& controlos() { return ui; }

    void visualizar();
    void exporta();
    void limpa();      // "&Limpa"
    void selecciona(); // "&Selecciona"
    void cliqueGrelha(int linhaTabela, int coluna);
    void inserir();
    void ajuda();
    void imprimir();

    OrdemListagem ordem() const;
    IntervalosListagem intervalos() const;

    // Escape does not close the window: a hidden window would leave the
    // main window disabled. It closes through "&Sair" (or its close box).
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void mostraGrelha();
    void erro(int numero);

    Ui::ListaClientes ui;
    ListagemContas modelo;
};

// The thirteen lines of the help box on search patterns.
QString TextoAjudaFiltro();

} // namespace talvex::reports
