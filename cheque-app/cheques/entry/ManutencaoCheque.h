// ManutencaoCheque: keeps table Tabela1 and the cheque form in step.
//   0 Novo     clears the form for a new cheque and proposes the number
//              after the account's highest (caption "Gravar")
//   1 Gravar   stores the form's cheque and raises the account's ultimoch
//              to its number, and tells the balance when SaldoFinal is on
//              (caption "Novo"). The amount must be one the box reads; it
//              is stored as "1234.56". Another cheque of the same account
//              and number is replaced only after a question, and never
//              when it was printed or posted. The cheque the form shows is
//              saved only if no other program changed or deleted it since
//              it was read.
//   2 Eliminar deletes the form's cheque after a question
//   3 Mostra   fills the form from the cheque RsTabela1 stands on
// Every operation that reaches its end reopens the database (AbreBaseDados
// 0 then 2) and puts RsTabela1 on the form's cheque (by account and number
// without blanks). Early ends (Novo for an unknown account, a refused
// save, a cancelled delete) leave the database as it was. Every failure is
// shown and handled here; nothing reaches the caller. A save for an
// account missing from clientes is refused before anything is stored.
#pragma once

#include "Talvex64.h"

#include "db/Recordset.h"

#include <cstdint>

namespace talvex::entry {

class Talvex64;

enum : std::uint8_t { OpNovo = 0, OpGravar = 1, OpEliminar = 2, OpMostra = 3 };

// On the form instance, opened first when it is not.
void ManutencaoCheque(std::uint8_t operacao);
void ManutencaoCheque(Talvex64& form, std::uint8_t operacao);

// The form's cheque went out of the printer: ticks its box and marks its
// stored row (account and number) printed; a cheque not stored yet takes
// the mark when it is saved.
void MarcaChequeImpresso(Talvex64& form);

// The current row of a cheque recordset as the form keeps what it read.
Talvex64::ChequeLido LeChequeLido(const db::Recordset& rs);

} // namespace talvex::entry
