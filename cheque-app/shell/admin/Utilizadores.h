// The users form Utilizadores ("Gestão de Utilizadores"), the supervisor's
// alone: the list of users, the name, the access code typed twice and the
// six rights. "&Gravar" stores one user, a double click on the list
// deletes one after a question, "&Novo" empties the fields. While the form
// is open the main window takes no input (the form is application-modal).
//
// A chosen user's code is never shown: it is stored only as a hash, so the
// code boxes receive a stand-in, and saving with the stand-in untouched
// keeps the stored hash (GestaoUtilizadores.h).
#pragma once

#include "GestaoUtilizadores.h"
#include "ui_Utilizadores.h"

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;

namespace talvex::admin {

class Utilizadores : public QDialog {
    Q_OBJECT
  public:
    explicit Utilizadores(QWidget* pai = nullptr);

    void CarregaUtilizadores();
    // The click handlers.
    void escolhe(int linha);
    void elimina(int linha);
    void novo();
    void grava();

    Ui::Utilizadores ui;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::array<QCheckBox*, kDireitos> caixasDireitos() const;
    QString celula(int linha, int coluna) const;

    std::optional<QString> codigoGuardado_;
};

} // namespace talvex::admin
