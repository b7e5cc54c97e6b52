// The settings record `Configuracao` and its file "Talvex64.sys".
//
// The program keeps one copy of the record for its whole run
// (ConfiguracaoPrograma()); the start-up, the main window and the settings
// form refresh it from the file with LeConfiguracao, the settings form and
// the payment-notice form write it back with GravaConfiguracao.
// Invariants: the file is one 534-byte record, little-endian, fields back
// to back at fixed offsets, texts in Windows-1252 padded with spaces; it is
// read and written field by field, never as a raw struct; the five reserved
// bytes go back to the file exactly as they were read.
// Field names are those of the record; accents are dropped from identifiers
// (SaltoPagina for the field shown as "SaltoPágina" and so on).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <QDir>
#include <QString>

namespace talvex {

inline constexpr std::size_t kTamanhoConfiguracao = 534;
inline constexpr const char* kFicheiroConfiguracao = "Talvex64.sys";

// Texts hold exactly their field's width once read (fill spaces included);
// a text set by code may be shorter or longer: writing pads or cuts it.
// Flags hold 0 or 1 (readers test for non-zero); choices hold the 1-based
// option number, 0 for none.
struct Configuracao {
    QString impressora;             // 0, 20: print layout in use (file name + ".DRV")
    QString TipoLetra;              // 20, 20: font of cheque texts
    std::int16_t TamanhoLetra = 0;  // 40: font size, whole points
    std::uint8_t AjusteAuto = 0;    // 42
    std::uint8_t AjusteWordrap = 0; // 43
    QString SimbValor;              // 44, 1: fill before the figures
    QString SimbExtenso;            // 45, 1: fill after the words
    std::uint8_t Modelo = 0;        // 46: 1 cheque, 2 cheque letter
    std::uint8_t ComAVPaga = 0;     // 47
    std::uint8_t CruzarCheque = 0;  // 48
    std::uint8_t SaltoPagina = 0;   // 49
    std::uint8_t Imp_Duplicado = 0; // 50
    std::uint8_t Imp_Lomba = 0;     // 51
    std::int16_t Tamanho_Lomba = 0; // 52: spine width, twips
    std::uint8_t Datado = 0;        // 54: post-dating option 1..5, 0 none
    // 55..63: days of post-dating options 1..5; DatadoTX[0] is option 1.
    std::array<std::int16_t, 5> DatadoTX{};
    std::uint8_t ImprimirAssina = 0;         // 65
    std::uint8_t PedirPassAssina = 0;        // 66
    std::int32_t PasswordAssina = 0;         // 67: signature password as a number
    std::uint8_t ImprimirCarimbo = 0;        // 71
    std::uint8_t ImprimirCarimboAV = 0;      // 72
    std::uint8_t DefImpressora = 0;          // 73: 1 default printer, 2 DeviceName
    QString DeviceName;                      // 74, 60
    std::uint8_t Liga = 0;                   // 134: 1 none, 2 linked
    std::uint8_t LancaAP = 0;                // 135
    std::uint8_t LancaCH = 0;                // 136
    std::uint8_t LiquiDoc = 0;               // 137
    QString CaminhoNorvik64;                 // 138, 30
    QString LocalEmissao;                    // 168, 20: place of issue
    QString NomeCartaCheque;                 // 188, 150: cheque-letter text path
    QString NomeAvisoPaga;                   // 338, 150: payment-notice text path
    std::uint8_t Sintetizador = 0;           // 488
    std::uint8_t Diario = 0;                 // 489
    std::uint8_t BoasVindas = 0;             // 490
    std::uint8_t ContasNegativas = 0;        // 491
    std::uint8_t SaldoContasTipo = 0;        // 492
    QString TipoConta;                       // 493, 20
    std::uint8_t DescreveCheque = 0;         // 513
    std::uint8_t SaldoFinal = 0;             // 514
    std::uint8_t AvPreDatados = 0;           // 515
    std::uint8_t VencimentoCheques = 0;      // 516
    std::int16_t DiasVencimento = 0;         // 517
    std::uint8_t Carr_Cheques = 0;           // 519
    std::uint8_t Carr_Movimentos = 0;        // 520
    std::uint8_t Carr_Contas = 0;            // 521
    std::uint8_t Carr_saldos = 0;            // 522
    std::uint8_t PreDatados = 0;             // 523
    std::uint8_t Carr_Diario = 0;            // 524
    std::uint8_t Disposicao = 0;             // 525: 1 cascade .. 4 minimised
    std::array<std::uint8_t, 5> reservado{}; // 526..530: kept as read
    std::uint8_t GravarCheque = 0;           // 531
    std::uint8_t GravarCC = 0;               // 532
    std::uint8_t Orientacao = 0;             // 533: 1 portrait, 2 landscape

    friend bool operator==(const Configuracao&, const Configuracao&) = default;
};

// Record <-> bytes, field by field. Decoding accepts exactly 534 bytes.
std::array<std::uint8_t, kTamanhoConfiguracao> CodificaConfiguracao(const Configuracao& cfg);
Configuracao DescodificaConfiguracao(std::span<const std::uint8_t, kTamanhoConfiguracao> bytes);

// What LeConfiguracao found.
enum class LeituraConfiguracao {
    Lida,       // a whole record was read
    Vazia,      // no file, or an empty one: the record is all zero
    Incompleta, // a file shorter than one record: what it holds, the rest zero
    Erro,       // the file could not be opened or read; the record is unchanged
};

// Reads record 1 of "Talvex64.sys" in `pasta` (the current folder by
// default) into `cfg`, replacing the whole record. A missing file is
// created empty, as the program always did. `erro` gets a Portuguese
// message on Erro and Incompleta.
LeituraConfiguracao LeConfiguracao(Configuracao& cfg, const QDir& pasta = QDir(),
                                   QString* erro = nullptr);

// Writes `cfg` as record 1 of "Talvex64.sys" in `pasta`. Bytes of the file
// past the record are kept. Returns false with a message when the file
// cannot be written; the file is then left as it was.
bool GravaConfiguracao(const Configuracao& cfg, const QDir& pasta = QDir(),
                       QString* erro = nullptr);

// The program's one in-memory copy, all zero at start (UI thread only).
Configuracao& ConfiguracaoPrograma();

// Shorthands on the program's copy and the current folder.
LeituraConfiguracao LeConfiguracao(QString* erro = nullptr);
bool GravaConfiguracao(QString* erro = nullptr);

// Text field helper: the stored text without the fill spaces at both ends
// (what readers marked "trimmed" use); zero bytes, which an all-zero or
// short file leaves in a text, count as fill too.
QString Aparado(const QString& campo);

} // namespace talvex
