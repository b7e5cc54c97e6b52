// Settings of the installation that are not part of the settings record: the
// owner's name NomeEmpresa, the supervisor's access code (as a password hash
// only), the envelope program's access argument, the three web addresses of
// the Ajuda menu and where each outside program lives. Kept in the ini file
// "talvex64.ini" in the program's current folder, beside the database they
// belong to; the set-up tool writes it (PreparaInstalacao) and the program only
// reads it. A value that file lacks comes from the installation's defaults,
// "talvex64-instalacao.ini" beside the programs; none of these values is a
// constant of the program.
#pragma once

#include <QString>

#include "talvex/runtime/Instalacao.h"
#include <optional>

namespace talvex::shellui {

inline const QString FicheiroInstalacao = QStringLiteral("talvex64.ini");
inline const QString FicheiroPredefinicoes = QString::fromLatin1(talvex::kFicheiroInstalacao);

enum class ProgramaExterno { Tobrel, Muvela, Ajuda, Reparar, Navegador };

struct Instalacao {
    QString nomeEmpresa;          // the owner's name, 40 characters once read
    QString hashCodigoSupervisor; // crypto_pwhash_str of the supervisor's code
    QString argumentoEnvelopes;   // nine letters and numerals
    QString webVantor;
    QString webActualizacoes;
    QString webMirexa;
    // Relative paths are taken from the program's own folder.
    QString caminhoTobrel;
    QString caminhoMuvela;
    QString caminhoAjuda;
    QString caminhoReparar;
    QString caminhoNavegador;

    QString caminho(ProgramaExterno p) const;

    // Reads ficheiro; a key it lacks (or a missing file) is taken from the
    // defaults file predefinicoes (empty: the one beside the running
    // program), and is empty when that lacks it too. The supervisor's code
    // comes from ficheiro alone.
    static Instalacao le(const QString& ficheiro = FicheiroInstalacao,
                         const QString& predefinicoes = {});
    // Writes every value; false when the file cannot be written.
    bool grava(const QString& ficheiro = FicheiroInstalacao) const;
};

// The defaults file beside the running program.
QString caminhoPredefinicoes();

inline constexpr int LarguraNomeEmpresa = 40;

// Writes "talvex64.ini" into pasta when it does not exist yet (an existing
// file is never touched): the installation's defaults, the owner's name and,
// when one is given, the hash of a supervisor's code of its own. False with a
// message when the defaults are missing or the file cannot be written.
bool PreparaInstalacao(const QString& pasta, const QString& nomeEmpresa,
                       const std::optional<QString>& codigoSupervisor = std::nullopt,
                       QString* erro = nullptr, const QString& predefinicoes = {});

// Why the work folder's own file cannot serve (missing, unreadable, without
// a supervisor's code of its own), in a message that says how to make it
// again; nullopt when it is sound.
std::optional<QString> ProblemaInstalacao(const QString& ficheiro = FicheiroInstalacao);

// Replaces the supervisor's code in the file of pasta (the setup tool's
// option to change it). False with a message when it cannot be written.
bool MudaCodigoSupervisor(const QString& pasta, const QString& codigoNovo, QString* erro = nullptr);

// The installation settings read at start-up; tests may replace them.
Instalacao& instalacao();

} // namespace talvex::shellui

namespace talvex {
// The owner's name, 40 characters padded with blanks: set once at start-up
// from the installation settings, read by the main window's caption, the
// cheque form and the heads of printed lists.
extern QString NomeEmpresa;
// NomeEmpresa without its trailing blanks.
QString NomeEmpresaSemBrancos();
} // namespace talvex
