// The phrases the cheque program puts on the clipboard for the clipboard
// reader (FraseSintetizador): one line of plain Portuguese text, placed in
// two steps (the clipboard is emptied, then the text is set), replacing
// whatever it held. Nothing is awaited or read back.
//
// Callers: the cheque form when a described field is left (only with both
// Sintetizador and DescreveCheque on), the cheque maintenance with the
// balance after a save (Sintetizador with SaldoFinal). The settings are
// read at each moment from the program's one copy.
#pragma once

#include "db/Currency.h"

#include <QString>

namespace talvex {
struct Configuracao;
}

namespace talvex::entry {

// Both bytes set (their bitwise and, as the program tests them).
bool DescricaoLigada(const Configuracao& cfg);
bool SaldoFalado(const Configuracao& cfg);

QString FraseConta(const QString& banco);
QString FraseEmissao(const QString& emissao);
QString FraseOrdem(const QString& ordem);
// The days as the option's caption shows them.
QString FrasePreDatado(const QString& dias);
// "O saldo da conta <conta> é de <saldo>", the balance in plain form.
QString FraseSaldo(const QString& conta, db::Currency saldo);

// Empties the clipboard and puts the phrase on it.
void PoeFrase(const QString& frase);
// PoeFrase when the cheque form's description is on.
void DescreveCampo(const QString& frase);

} // namespace talvex::entry
