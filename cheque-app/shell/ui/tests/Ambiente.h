// Test fixture for the shell's forms: a fresh program folder holding an empty
// database with the given user rows, the installation settings with a known
// supervisor code, a scripted message service, a recording program starter
// and an ending that only records. The folder is the current folder while the
// fixture lives, as it is for the program.
#pragma once

#include "Instalacao.h"
#include "Mensagens.h"
#include "ProgramasExternos.h"
#include "talvex/testsupport/PastaPrograma.h"
#include "talvex/testsupport/Valores.h"

#include <QString>
#include <ostream>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

// Readable failures.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '"' << l.join(QStringLiteral("\", \"")).toStdString() << '"';
}
namespace talvex::shellui {
inline void PrintTo(const Mensagem& m, std::ostream* os) {
    *os << "{\"" << m.texto.toStdString() << "\", \"" << m.titulo.toStdString() << "\", icon "
        << static_cast<int>(m.icone) << ", buttons " << static_cast<int>(m.botoes) << "}";
}
} // namespace talvex::shellui

namespace teste {

struct Utilizador {
    QVariant nome;   // null: a row without a name
    QVariant codigo; // the code in the clear; it is stored hashed (null stays null)
    QVariant permissoes;
};

inline const QString CodigoSupervisor = QStringLiteral("246810");

// The hash of a code, made once per code for the whole binary.
QString hashDe(const QString& codigo);

class Ambiente {
public:
    explicit Ambiente(const std::vector<Utilizador>& utilizadores = {});
    ~Ambiente();
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    QString caminho(const QString& nome) const;
    // An executable script at nome in the folder; returns its path.
    QString criaPrograma(const QString& nome) const;

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;
    talvex::shellui::ArrancadorGravado arranques;
    std::vector<int> terminos;
};

// Runs accao on the first modal widget of type T that shows up (polled every
// 10 ms by a timer, up to limite_ms); call before the code that opens it.
void quandoModal(const char* classe, std::function<void(QWidget*)> accao, int limite_ms = 10000);

} // namespace teste
