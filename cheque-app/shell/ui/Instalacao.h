// Settings of the installation that are not part of the settings record: the
// owner's name NomeEmpresa, the supervisor's access code (as a password hash
// only), the envelope program's access argument, the three web addresses of
// the Ajuda menu and where each outside program lives. Kept in the ini file
// "talvex64.ini" in the program's current folder, beside the database they
// belong to; the setup tool writes it (PreparaInstalacao) and the program only
// reads it. A missing key reads as its default, except the supervisor's code,
// which has none in the program: without it the supervisor cannot log in.
#pragma once

#include <QString>

namespace talvex::shellui {

inline const QString FicheiroInstalacao = QStringLiteral("talvex64.ini");

enum class ProgramaExterno { Tobrel, Muvela, Ajuda, Reparar, Navegador };

struct Instalacao {
    QString nomeEmpresa;          // the owner's name, 40 characters once read
    QString hashCodigoSupervisor; // crypto_pwhash_str of the supervisor's code
    QString argumentoEnvelopes = QStringLiteral("7k42r9315");
    QString webVantor = QStringLiteral("https://www.mirexa.pt/vantor64");
    QString webActualizacoes = QStringLiteral("https://www.mirexa.pt/actualizacoes");
    QString webMirexa = QStringLiteral("https://www.mirexa.pt");
    // Relative paths are taken from the program's own folder.
    QString caminhoTobrel = QStringLiteral("Tobrel");
    QString caminhoMuvela = QStringLiteral("Muvela");
    QString caminhoAjuda = QStringLiteral("ajuda");
    QString caminhoReparar = QStringLiteral("reparar");
    QString caminhoNavegador = QStringLiteral("/usr/bin/xdg-open");

    QString caminho(ProgramaExterno p) const;

    // Reads the file (defaults for what it lacks); a missing file gives the defaults.
    static Instalacao le(const QString& ficheiro = FicheiroInstalacao);
    // Writes every value; false when the file cannot be written.
    bool grava(const QString& ficheiro = FicheiroInstalacao) const;
};

inline constexpr int LarguraNomeEmpresa = 40;

// The supervisor's access code of a new installation, written hashed by
// PreparaInstalacao; the owner changes it with the setup tool.
inline const QString CodigoSupervisorInicial = QStringLiteral("123456");

// Writes "talvex64.ini" into pasta when it does not exist yet (an existing
// file is never touched): the defaults above, the owner's name, and the
// supervisor's code as a hash. False with a message when it cannot be written.
bool PreparaInstalacao(const QString& pasta, const QString& nomeEmpresa,
                       const QString& codigoSupervisor = CodigoSupervisorInicial,
                       QString* erro = nullptr);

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
