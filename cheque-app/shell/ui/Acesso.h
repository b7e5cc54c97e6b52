// The log-in form `Acesso`, shown modally by the start-up routine once the
// database is open. The user picks a working date, a user ("[Supervisor]"
// first, then the user rows of Tabelas in Item order, or "Geral" when there
// are none) and types the numeric access code; "&Continuar" checks the code
// against its stored hash, checks that the system's short date reads
// "dd-mm-yyyy", sets NomeUtilizador, PermissoesUtilizador and DataTrabalho
// and accepts. "&Sair" rejects, and the caller ends the program. A wrong code
// or a failed date check leaves the form open, as often as the user tries.
#pragma once

#include "ui_Acesso.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace talvex::shellui {

// How the system writes a short date; the log-in insists on "dd-mm-yyyy".
// The program's regional format unless a test replaces it.
std::function<QString(const QDate&)>& formatoDataSistema();

// Whether a date written as text has the form "dd-mm-yyyy" (digits only).
bool dataNaFormaCurta(const QString& texto);

// The eight-line message of a short date in another form.
QString textoErroData();

class Acesso : public QDialog {
    Q_OBJECT
public:
    explicit Acesso(QWidget* parent = nullptr);

    // "&Continuar" and "&Sair", as their clicks run them.
    void continuar();
    void sair();

    // Entries as listed and the stored code (hash) beside each; entry 0 is
    // the supervisor, whose code comes from the installation settings.
    QStringList utilizadores() const;

    Ui::Acesso ui;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // Escape does not leave the form

private:
    void carrega();

    QStringList codigos;
};

} // namespace talvex::shellui
