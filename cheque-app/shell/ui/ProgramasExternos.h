// Starting the outside programs of the cheque program (backup and restore
// Tobrel, envelopes Muvela, video help ajuda, database repair reparar, the
// browser for the web pages): the path comes from the installation settings,
// the arguments go as a list (never through a shell), and the program is not
// waited for. A program that is not installed gets a clear message instead.
// Tests replace the starter to see what would have been started.
#pragma once

#include "Instalacao.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace talvex::shellui {

class Arrancador {
public:
    virtual ~Arrancador() = default;
    // Starts programa detached; false when it could not be started.
    virtual bool arranca(const QString& programa, const QStringList& argumentos) = 0;
};

// QProcess::startDetached.
class ArrancadorProcessos final : public Arrancador {
public:
    bool arranca(const QString& programa, const QStringList& argumentos) override;
};

// Records the starts and answers true; installs itself while alive.
class ArrancadorGravado final : public Arrancador {
public:
    struct Arranque {
        QString programa;
        QStringList argumentos;
    };
    ArrancadorGravado();
    ~ArrancadorGravado() override;
    ArrancadorGravado(const ArrancadorGravado&) = delete;
    ArrancadorGravado& operator=(const ArrancadorGravado&) = delete;
    bool arranca(const QString& programa, const QStringList& argumentos) override;
    std::vector<Arranque> arranques;

private:
    Arrancador* anterior;
};

void defineArrancador(Arrancador* a);
// The starter in use.
Arrancador& arrancador();

// The full path of an outside program: an absolute setting as it stands, a
// relative one inside the program's own folder.
QString caminhoPrograma(ProgramaExterno p);

// The program's name as the user knows it ("Tobrel", "Muvela"...).
QString nomePrograma(ProgramaExterno p);

// Starts p with the arguments. When the program is not installed or will not
// start, shows which and where it was looked for, and answers false.
bool iniciaPrograma(ProgramaExterno p, const QStringList& argumentos = {});

// Starts the program at caminho (known to the user as nome) with the same
// checks and messages as iniciaPrograma; the database layer starts the repair
// program through it.
bool iniciaCaminho(const QString& nome, const QString& caminho, const QStringList& argumentos);

// Opens a web address in the configured browser.
bool abrePaginaWeb(const QString& endereco);

} // namespace talvex::shellui
