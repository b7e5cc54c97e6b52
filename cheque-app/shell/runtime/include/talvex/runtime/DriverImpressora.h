// The cheque print layout `DriverImpressora` and its ".DRV" files.
//
// 25 signed 16-bit positions in twips (1440 to the inch, 567 to the cm):
// the cheque's origin and five items, the distance between cheques on a
// sheet, the cheque letter's origin and five items. The main window reads
// the layout named in the settings at its load, the settings form reads,
// edits and writes layouts, the cheque printing places items by it.
// Invariants: a layout file is the 25 values back to back, little-endian,
// 50 bytes; a layout name typed by a user only ever names a file directly
// in the program's folder (separators and ".." are refused).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QDir>
#include <QString>
#include <QStringView>

namespace talvex {

inline constexpr std::size_t kTamanhoDriver = 50;
inline constexpr std::size_t kPosicoesDriver = 25;

struct DriverImpressora {
    // Index order of the file: 0..11 InicioH(0),InicioV(0) .. InicioH(5),InicioV(5);
    // 12 SaltoCheque; 13..24 CinicioH(0),CinicioV(0) .. CinicioH(5),CinicioV(5).
    std::array<std::int16_t, kPosicoesDriver> posicao_twips{};

    // Item i: 0 origin ("Inicio"), 1 amount ("Valor"), 2 place ("Emissão"),
    // 3 date ("Data"), 4 payee ("Ordem"), 5 amount in words ("Extenso").
    std::int16_t& InicioH(int i) { return posicao_twips.at(2 * i); }
    std::int16_t& InicioV(int i) { return posicao_twips.at(2 * i + 1); }
    std::int16_t& SaltoCheque() { return posicao_twips[12]; }
    std::int16_t& CinicioH(int i) { return posicao_twips.at(13 + 2 * i); }
    std::int16_t& CinicioV(int i) { return posicao_twips.at(14 + 2 * i); }
    std::int16_t InicioH(int i) const { return posicao_twips.at(2 * i); }
    std::int16_t InicioV(int i) const { return posicao_twips.at(2 * i + 1); }
    std::int16_t SaltoCheque() const { return posicao_twips[12]; }
    std::int16_t CinicioH(int i) const { return posicao_twips.at(13 + 2 * i); }
    std::int16_t CinicioV(int i) const { return posicao_twips.at(14 + 2 * i); }

    friend bool operator==(const DriverImpressora&, const DriverImpressora&) = default;
};

std::array<std::uint8_t, kTamanhoDriver> CodificaDriver(const DriverImpressora& d);
DriverImpressora DescodificaDriver(std::span<const std::uint8_t, kTamanhoDriver> bytes);

// The file name of a layout: the name, trimmed, followed by ".DRV" (an
// empty name gives ".DRV"). Refuses names holding "/", "\\", control
// characters, or that are "." or ".." once trimmed: returns nullopt and a
// Portuguese message in `erro`.
std::optional<QString> NomeFicheiroDriver(QStringView nomeLayout, QString* erro = nullptr);

// Checks a file name given directly (a file picked in the settings form's
// list): a plain name in the folder, same refusals as above.
bool NomeFicheiroSeguro(QStringView nomeFicheiro, QString* erro = nullptr);

enum class LeituraDriver {
    Lido,       // 50 bytes read
    Vazio,      // no file (now created empty) or an empty one: all zero
    Incompleto, // shorter than 50 bytes: what it holds, the rest zero
    Erro,       // refused name or unreadable file; `d` unchanged
};

// Reads record 1 of `nomeFicheiro` (found in `pasta` regardless of letter
// case) into `d`. A missing file is created empty.
LeituraDriver LeDriverImpressora(DriverImpressora& d, QStringView nomeFicheiro,
                                 const QDir& pasta = QDir(), QString* erro = nullptr);

// Writes `d` as record 1 of `nomeFicheiro` in `pasta` (an existing file of
// that name in another letter case is the one written). Bytes past the
// record are kept.
bool GravaDriverImpressora(const DriverImpressora& d, QStringView nomeFicheiro,
                           const QDir& pasta = QDir(), QString* erro = nullptr);

// The program's one in-memory layout, all zero until the main window reads it.
DriverImpressora& DriverImpressoraPrograma();

// Settings-form boxes show and take positions in units of 15 twips.
// Shown: value / 15 as a decimal number with ',' ("10", "10,5", "-3,2");
// a stored SaltoCheque of 0 is shown as "320" (use TextoSaltoCheque).
QString TextoPosicao(std::int16_t twips);
QString TextoSaltoCheque(std::int16_t twips);
// Taken: the text read in the regional number format, times 15, to the
// nearest whole number (halves to even); nullopt when it is not a number
// or does not fit 16 bits.
std::optional<std::int16_t> PosicaoDoTexto(QStringView texto);

} // namespace talvex
