// ManutencaoCheque: keeps table Tabela1 and the cheque form in step.
//   0 Novo     clears the form for a new cheque and proposes the account's
//              next number (caption "Gravar")
//   1 Gravar   stores the form's cheque (a cheque of the same account and
//              number is overwritten), the account's ultimoch, and tells
//              the balance when SaldoFinal is on (caption "Novo")
//   2 Eliminar deletes the form's cheque after a question
//   3 Mostra   fills the form from the cheque RsTabela1 stands on
// Every operation that reaches its end reopens the database (AbreBaseDados
// 0 then 2) and puts RsTabela1 on the form's cheque (by account and number
// without blanks). Early ends (Novo for an unknown account, a refused
// save, a cancelled delete) leave the database as it was. Every failure is
// shown and handled here; nothing reaches the caller. A save for an
// account missing from clientes is refused before anything is stored.
#pragma once

#include <cstdint>

namespace talvex::entry {

class Talvex64;

enum : std::uint8_t { OpNovo = 0, OpGravar = 1, OpEliminar = 2, OpMostra = 3 };

// On the form instance, opened first when it is not.
void ManutencaoCheque(std::uint8_t operacao);
void ManutencaoCheque(Talvex64& form, std::uint8_t operacao);

} // namespace talvex::entry
