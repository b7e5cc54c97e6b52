// The log-in state every window reads: who is logged in, the user's rights
// string and the working date. Written by the log-in form only, once per run,
// before the main window exists; read-only for everything else.
#pragma once

#include "Direitos.h"

#include <QDate>
#include <QString>

namespace talvex {

// "[Supervisor]", a user's name as listed, or "Geral".
extern QString NomeUtilizador;
// "0"/"1" characters, position by position as in Direitos.h.
extern QString PermissoesUtilizador;
// The working date chosen at log-in: "today" for the whole program.
extern QDate DataTrabalho;

} // namespace talvex

namespace talvex::shellui {

// verificaDireito for the logged-in user: on refusal shows the check's
// message and answers false.
inline bool verificaDireito(Verificacao v) {
    return verificaDireito(v, NomeUtilizador, PermissoesUtilizador);
}
inline bool temDireito(Verificacao v) { return temDireito(v, NomeUtilizador, PermissoesUtilizador); }

} // namespace talvex::shellui
