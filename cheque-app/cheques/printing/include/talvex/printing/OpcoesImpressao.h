// The choices of the printing dialog for one print, as plain values: the
// dialog copies its controls into an OpcoesImpressao before printing and
// back afterwards, so the printing and the posting run without a window.
// The run changes three of them as it goes (the slot, the first number and
// the duplicate tick), exactly as it changes the dialog's controls.
#pragma once

#include "talvex/runtime/Configuracao.h"

#include <QDate>
#include <QString>

namespace talvex::printing {

struct OpcoesImpressao {
    bool cruzar = false;        // "Cruzar o Cheque"
    int modelo = 1;             // 1 "Cheque Normal", 2 "Carta Cheque"
    bool duplicado = false;     // "Imprimir duplicado"
    bool numero = false;        // "Nº do Cheque " (account line on a single duplicate)
    bool saltoPagina = true;    // "Salto Página"
    bool margem = false;        // "Com margem (lomba)": origin as stored
    int orientacao = 1;         // 1 "Retrato", 2 "Paisagem"
    int slot = 0;               // 0..2: "Cheque 1" .. "Cheque 3" on a sheet of three
    bool assinarCheque = false; // shown only; nothing reads it back
    QString chave;              // the key typed to release the signature
    QDate dataInicial;          // "Data emissão" of a run
    QString chequeInicial;      // "Número do 1º Cheque" of a run
    bool gravarCheque = false;  // "Gravar o cheque"
    bool gravarCC = false;      // "Gravar o movimento em Conta Corrente"
};

// The error number of a settings record whose Modelo or Orientação names
// no option (a record never saved): a missing control-array element.
inline constexpr int kErroOpcaoInexistente = 340;

// The dialog's presets from the settings and today's date. Throws
// ErroImpressao(340) when Modelo or Orientacao is not 1 or 2.
OpcoesImpressao PresetsImpressao(const Configuracao& cfg, const QDate& hoje);

// True when the key releases the signature: it equals the decimal text of
// the record's password exactly.
bool ChaveValida(const QString& chave, const Configuracao& cfg);

} // namespace talvex::printing
