// The queries behind the two search windows: accounts of `clientes` by a
// part of their code, name or account number (ProcCliente), and payees of
// `moradas` by a part of their name (ProcClienteTmp). No window here: the
// forms show what these return.
//
// Search texts arrive already cleaned by LimpaTextoProcura and reach the
// database only as bound LIKE patterns; the column searched comes from a
// fixed table, never from the user. A pick leaves RsClientes standing on the
// account and EncontrouRegisto at 1; nothing else sets the flag to 1.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace talvex::accounts {

// What the account search matches the text against (the option buttons).
enum class CampoProcura { Sigla = 1, Designacao = 2, Conta = 3 };

// The LIKE pattern of a search text: the code takes its first 13
// characters, the account number its first 15, the name all of it; a
// pattern that neither begins nor ends with "*" is wrapped in "*".
QString PadraoProcura(const QString& texto, CampoProcura campo);
// The same wrapping without a cut (the payee search).
QString PadraoProcura(const QString& texto);

// One result row of the account search, as the grid's three columns show it.
struct LinhaProcura {
    QString coluna0, coluna1, coluna2;
};

// Accounts whose field matches, ordered by that field, in a snapshot of the
// search's own (the shared recordsets are not touched). Throws db::DbError.
std::vector<LinhaProcura> ProcuraContas(const QString& texto, CampoProcura campo);

enum class Escolha { Encontrada, Invalida, NaoEncontrada };
// The pick of a grid row by its first cell: a blank text is Invalida; else
// the first row of RsClientes with that code (account number for Conta) is
// sought as a value, and when found RsClientes stands on it and
// EncontrouRegisto becomes 1. Throws db::DbError.
Escolha EscolheConta(const QString& texto, CampoProcura campo);

// Payees: RsMoradas becomes "Select* from moradas" and the names that are
// not blank are returned in table order (the load of the payee search).
QStringList CarregaBeneficiarios();

struct ResultadoBeneficiarios {
    int linhas = 0;    // rows the query returned, blank names included
    QStringList nomes; // the names that are not blank, ordered by name
};
// The payee search: RsMoradas becomes the result, is read, then closed.
ResultadoBeneficiarios ProcuraBeneficiarios(const QString& texto);

} // namespace talvex::accounts
