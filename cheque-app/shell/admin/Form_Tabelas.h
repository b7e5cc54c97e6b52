// The lookup tables form Form_Tabelas, a modal dialog for one list of
// Tabelas (15 postal codes, 30 account types, 31 deposit types): the list
// in letter order, the text box where an entry is typed, and the buttons
// "&Sair", "&Adicionar", "A&lterar", "&Eliminar" and "&Gravar Tabela".
// Changes live in ListaTabela until "&Gravar Tabela"; closing with unsaved
// changes asks whether to save them. "&Adicionar" and "A&lterar" act on a
// text just typed (they are enabled while the text box has the focus),
// "&Eliminar" on an entry just chosen (enabled while the list has it).
#pragma once

#include "ListaTabela.h"
#include "ui_Form_Tabelas.h"

#include <QDialog>

namespace talvex::admin {

class Form_Tabelas : public QDialog {
    Q_OBJECT
  public:
    Form_Tabelas(int tipo, QWidget* pai = nullptr);

    // Reads the list; runs once, when the form is first shown.
    void activa();
    // The buttons.
    void adiciona();
    void altera();
    void elimina();
    void gravaTabela();
    // The question on closing with unsaved changes; Yes saves.
    void PerguntaGravarTabela();

    const ListaTabela& lista() const { return lista_; }

    Ui::Form_Tabelas ui;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void focaTexto();
    void mostra(std::optional<int> seleccionada);
    void selecciona(int linha);
    bool textoVazio();
    void falha(int numero);

    ListaTabela lista_;
    bool activado_ = false;
};

} // namespace talvex::admin
