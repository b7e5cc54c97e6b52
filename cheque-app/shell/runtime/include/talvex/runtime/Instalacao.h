// Settings of a new installation: the record as the settings form writes it
// with its initial values, the generic print layout, and the installation's
// own settings file that holds the default signature password.
//
// The set-up tool prepares a program folder with PreparaPastaPrograma; the
// password is never a constant of the program: it comes from the
// installation file "talvex64-instalacao.ini" (key
// Assinatura/PasswordPadrao), shipped beside the programs.
#pragma once

#include <cstdint>
#include <optional>

#include <QDir>
#include <QString>

#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"

namespace talvex {

inline constexpr const char* kFicheiroInstalacao = "talvex64-instalacao.ini";
inline constexpr const char* kLayoutPadrao = "Generica";

struct Instalacao {
    std::int32_t PasswordAssinaPadrao = 0; // whole number of four figures
};

// Reads the installation file; `ficheiro` empty means the file beside the
// running program. nullopt with a message when it is missing or its
// password is not a whole number of one to nine figures.
std::optional<Instalacao> LeInstalacao(const QString& ficheiro = {}, QString* erro = nullptr);

// The record the settings form writes when saved with its initial values:
// layout "Generica", Arial 10, fills "0" and "#", "Cheque Normal",
// post-dating 0/15/30/45/60 days with none chosen, "Lisboa", portrait,
// default printer, no link (its folder "C:\NORVIK\"), cascade, warning 5
// days before collection; the password given.
Configuracao ConfiguracaoPadrao(std::int32_t passwordAssinaPadrao);

// The generic layout: a standard Portuguese cheque (175 x 80 mm) with its
// top left corner at the printable area's, 4800 twips between cheques; the
// cheque letter's positions 0. Offices calibrate it on the settings form.
DriverImpressora DriverImpressoraPadrao();

// Writes "Talvex64.sys" and "Generica.DRV" into `pasta` where they are
// missing or empty (a read creates them empty); a file with content is
// never touched. The start-up can call it when LeConfiguracao finds the
// record Vazia, then read again. False with a message when a file cannot
// be written.
bool PreparaPastaPrograma(const QDir& pasta, const Instalacao& instalacao, QString* erro = nullptr);

} // namespace talvex
