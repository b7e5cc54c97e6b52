// The cheque program's database access: the open database, the five
// shared recordsets and the rest of the public state every window shares,
// the open/close procedure AbreBaseDados and the compaction.
//
//   AbreBaseDados(1);   // start-up: open talvex64.mdb and the five views
//   AbreBaseDados(0);   // close them (and every file the program holds)
//   AbreBaseDados(0); AbreBaseDados(2);   // refresh after writing
//   CompactaBaseDados();                  // menu Ficheiro, Compactar
//
// The five shared recordsets begin as read-only views (snapshots) over
// their statements, each on its first row:
//   RsTabelas  "Select * from Tabelas order by item"
//   RsClientes "Select * from Clientes"
//   RsMoradas  "Select * from moradas"
//   RsContas   "Select * from contas"
//   RsTabela1  "Select * from tabela1"
// Any window may put another view in their place
// (RsTabela1 = BaseDados.snapshot(...)); the next refresh restores them.
//
// AbreBaseDados never throws: it shows its own messages, and for a
// missing or damaged database it closes the program's files, (for a
// damaged one starts the repair program) and ends the program through
// Servicos().terminaPrograma. All outside effects go through Servicos(),
// which tests replace.
#pragma once

#include "database/Mensagens.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace talvex {

// ---- public state --------------------------------------------------------
extern db::Database BaseDados;
extern db::Recordset RsTabelas;
extern db::Recordset RsClientes;
extern db::Recordset RsMoradas;
extern db::Recordset RsContas;
extern db::Recordset RsTabela1;

// Amount format, set by Main: "##,###,###,##0.00".
extern QString FormatoValor;
// "um" for the cheque on screen, "selecção" for a selection run.
extern QString ModoImpressao;

// The cheque to be printed, copied from the cheque form.
struct DadosChequeImpressao {
    QString Quantia;   // the amount as typed
    QString Emissao;   // place of issue
    QString DataTexto; // "dd     mm    yyyy" (selection run: three blanks before the year)
    QString Extenso;   // amount in words
    QString Ordem;     // payee
};
extern DadosChequeImpressao ChequeImpressao;

// 0: a payment notice on its own; 1: a cheque letter.
extern std::uint8_t OrigemCheque;
// 0 set by a caller before a search form; 1 when the user picked a row.
extern std::uint8_t EncontrouRegisto;

// ---- the file names, relative to the program's folder --------------------
inline const QString NomeBaseDados = QStringLiteral("talvex64.mdb");
inline const QString NomeBaseDadosTmp = QStringLiteral("talvex64.TMP");

// ---- outside effects (replaceable by tests) -----------------------------
struct ServicosBaseDados {
    // Folder holding talvex64.mdb; empty = the current folder.
    QString pasta;
    db::OpenOptions opcoes;
    // Starts an outside program with an argument list, never through a
    // shell, without waiting; false when it could not be started.
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciaPrograma;
    // Path of the repair program: "reparar" beside the program.
    QString programaReparacao;
    // Closes every file the program holds open (settings, print layout).
    // The runtime installs it; empty = nothing to close.
    std::function<void()> fechaFicheiros;
    // Ends the program; does not return in the real program (tests throw).
    std::function<void(int codigo)> terminaPrograma;
    // Compacts `origem` into the new file `destino` (VACUUM INTO).
    std::function<void(const QString& origem, const QString& destino)> compacta;
};
// The installed services; defaults: QProcess::startDetached, std::exit,
// db::compactDatabase, the current folder.
ServicosBaseDados& Servicos();
// Puts the defaults back (tests call it between cases).
void repoeServicos();

// Path of talvex64.mdb in Servicos().pasta, whatever its letter case.
QString caminhoBaseDados();

// ---- procedures ---------------------------------------------------------
// 1 or 2: open the database and the five shared recordsets; any other
// value: close them, the database and every file the program holds.
void AbreBaseDados(std::uint8_t modo);

// Closes, compacts talvex64.mdb through talvex64.TMP, reopens, and shows
// "Compactação e organização dos ficheiros concluida." with the result
// line "Talvex64.mdb ...... OK" or "Talvex64.mdb .... ERRO".
void CompactaBaseDados();

} // namespace talvex
