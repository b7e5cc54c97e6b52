// Posting a printed cheque as a debit movement of its account (table
// contas), one movement per cheque, found again by its posting key `teste`:
// the account code immediately followed by the cheque number.
//
//   RegistaChequeFormulario(form);                      // the cheque on screen
//   RegistaChequeSeleccao(id, dataEmissao, numero);     // a run's cheque
//
// A cheque posted again rewrites its movement ("O Cheque já foi registado
// em conta corrente") instead of adding one. A run's cheque renumbered to
// the run's number keeps its one movement: the movement is looked up by the
// old and the new number and carries the new one from then on. An empty
// run number renumbers nothing. Each posting ends by refreshing the
// balance panel and reopening the database (AbreBaseDados 0, then 2).
#pragma once

#include "talvex/printing/FormularioCheque.h"

#include <QDate>
#include <QString>

namespace talvex::printing {

enum class ResultadoRegisto {
    Novo,      // a movement was added
    Reescrito, // the cheque's movement was rewritten
    Falhou,    // an error was shown; nothing more was done
};

// The single cheque shown on the cheque form.
ResultadoRegisto RegistaChequeFormulario(FormularioCheque& form);

// The cheque `id` of Tabela1 in a run: dated `dataEmissao`, numbered
// `numero` (its stored number when `numero` is blank) and marked printed.
ResultadoRegisto RegistaChequeSeleccao(qint64 id, const QDate& dataEmissao, const QString& numero);

} // namespace talvex::printing
