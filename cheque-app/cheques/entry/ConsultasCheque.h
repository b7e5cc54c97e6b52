// The database work of the cheque form Talvex64, kept out of the form: the
// payee and account lists of its load, the account lookup that proposes the
// next number, the account's last number, the posted-cheque check and the
// browsing selections. Each says which shared recordset it leaves where
// (the other windows find them there); every user value is bound. All
// throw db::DbError; the form decides which numbers it passes over.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace talvex::entry {

// Every non-blank Nome of moradas (a private view), as read.
QStringList NomesBeneficiarios();
// RsClientes becomes every account, read-only; their Sigla in its order.
QStringList AbreTodasContas();
// RsClientes becomes the account's row, read-only, on its last row (3021
// when there is none).
void AbreConta(const QString& sigla);
// The number proposed after a last number: its numeric value plus 1
// written with a sign blank (" 125"); 1 when the account has none.
QString NumeroProposto(const QString* ultimoch);
// The number proposed for the account's next cheque: one after the greater
// of its last number and the highest number among its stored cheques, so a
// cheque that exists is never proposed again; nullopt when it has neither.
std::optional<QString> NumeroSeguinte(const QString& sigla, const QString* ultimoch);
// The account's ultimoch becomes the text given, at once, when the number is
// above the one it holds (or it holds none): correcting an older cheque never
// moves the last number back. 3021 when the account has no row. RsClientes
// is left closed.
void GravaUltimoCheque(const QString& sigla, const QString& numero);
// RsContas becomes the movements whose teste is the key; true when there
// is one.
bool ChequeJaLancado(const QString& teste);
// RsContas becomes every movement, read-only.
void AbreTodosMovimentos();

// RsTabela1 becomes the cheques whose field (Ordem or Chave) matches the
// pattern (* any run, ? one character), read-only, on its first row.
enum class CampoSeleccao { Ordem, Chave };
void SeleccionaCheques(CampoSeleccao campo, const QString& padrao);

// A number written with a sign blank: " 12", "-4", " 12.5".
QString NumeroComSinal(double valor);

} // namespace talvex::entry
