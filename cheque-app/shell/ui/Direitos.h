// The rights string of the logged-in user and every check the program makes
// on it. Each check is one row of a constant table: the position consulted,
// whether a "0" or anything but "1" refuses, whether "[Supervisor]" passes by
// name, and the message a refusal shows. Forms call verificaDireito at the
// point where the operation would run; a false answer means "do nothing".
#pragma once

#include "Mensagens.h"

#include <QString>

namespace talvex::shellui {

inline const QString NomeSupervisor = QStringLiteral("[Supervisor]");
inline const QString NomeGeral = QStringLiteral("Geral");
// Rights of a log-in without a user row (the supervisor, "Geral").
inline const QString DireitosPredefinidos = QStringLiteral("11110001");

enum class Verificacao {
    MenuTabelas,          // any item of the main window's Tabelas menu
    MenuListagens,        // any item of the Listagens menu
    ContasBancosActiva,   // the current-account form becoming the active window
    ContasBancosLinha,    // its "&Inserir" / "&Alterar" line button
    SaldoUpTotais,        // the balance panel showing its totals (no message)
    EliminarCheque,       // the cheque form's delete command
    GrelhaMovimentos,     // a click on the movement grid (choose or tick a line)
    EliminarMovimento,    // a double click on a movement line (delete it)
    SoSupervisor,         // the users form: the supervisor by name alone
};

struct RegraDireito {
    Verificacao verificacao;
    int posicao;          // 1-based position in the rights string; 0: by name only
    bool recusaSeNaoUm;   // true: anything but "1" refuses (a short string too)
    bool supervisorPassa; // "[Supervisor]" is let through by name
    const char* mensagem; // UTF-8; "%1" stands for the user's name; null: no message
    const char* titulo;
    Icone icone;
};

const RegraDireito& regraDireito(Verificacao v);

// Whether the user holds the right; no message.
bool temDireito(Verificacao v, const QString& nomeUtilizador, const QString& permissoes);

// The refusal text for the user (empty for a check without a message).
QString textoRecusa(Verificacao v, const QString& nomeUtilizador);

// temDireito for the given user; on refusal shows the check's message, if it
// has one, and answers false.
bool verificaDireito(Verificacao v, const QString& nomeUtilizador, const QString& permissoes);

} // namespace talvex::shellui
