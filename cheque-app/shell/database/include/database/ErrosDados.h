// What the user reads when the database or the disk fails: one Portuguese
// sentence of what happened, what was and was not saved and what to do, the
// error number in brackets after it. Every save of the program says its
// failures through MensagemErroDados instead of a bare number.
//
//   MsgBox(MensagemErroDados(e.number(), "Não foi possível gravar o cheque Nº 5",
//                            "O cheque não foi gravado."), ...);
#pragma once

#include <QString>

namespace talvex {

// The cause and the remedy of a database or disk error number ("o disco
// está cheio", "Liberte espaço no disco e tente de novo."), naming the work
// folder where the remedy needs it.
struct CausaErroDados {
    QString causa;
    QString remedio;
};
CausaErroDados CausaDoErro(int numero);

// A full, failing or read-only disk: the database file cannot take a write,
// and a closed database may not open again until it can.
bool ErroDeDisco(int numero);

// "<oQueFalhou>: <causa>.\n<oQueFicou>\n<remedio> (erro N)". oQueFicou says
// what was and was not saved.
QString MensagemErroDados(int numero, const QString& oQueFalhou, const QString& oQueFicou);

} // namespace talvex
