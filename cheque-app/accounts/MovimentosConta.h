// The database side of the movements window ContasBancos: the view (the
// statement of one account or of all accounts for a date range, with its
// opening-balance line), the notice of post-dated cheques, the save of the
// grid's lines and the deletion of one movement. No window here.
//
// Every value of a filter reaches the database bound. What each step leaves
// in the shared recordsets: the view leaves RsContas on its movements and
// RsTabela1 on "Select* from Tabela1"; a deletion leaves RsContas on
// "Select * from contas"; a save leaves RsContas on the updatable view of
// the last movement it wrote (the window then reopens everything through
// AbreBaseDados).
#pragma once

#include "Extracto.h"
#include "db/DbError.h"

#include <QDate>
#include <QString>
#include <optional>

namespace talvex::accounts {

// The all-accounts entry of the filter list.
inline const QString kTodasContas = QStringLiteral("Todas");

struct FiltroMovimentos {
    QString banco;              // an account code, "Todas" or empty: every account
    std::optional<QDate> desde; // DataX
    std::optional<QDate> ate;   // DataY
    bool debitos = true;
    bool creditos = true;
    bool picados = false;
    bool operator==(const FiltroMovimentos&) const = default;
};

// The WHERE clause (without "where") and its values; `abertura` selects the
// opening balance's date condition (before desde) instead of the range.
QString CondicaoMovimentos(const FiltroMovimentos& f, bool abertura, QVariantList& valores);

// SaldoAnterior: the opening line from the movements before desde, summed
// by the database (RsContas is left as it was: the view's next step
// replaces it). Throws db::DbError.
LinhaExtracto SaldoAnterior(const FiltroMovimentos& f);

// Step 3 and 4 of the view: RsContas becomes the movements in date and ID
// order; their lines are inserted from row 2 with their IDs and amounts
// only (porLer, read by LeLinhasExtracto as they are looked at) and
// ProximaLinha follows.
// Throws db::DbError.
void InsereMovimentos(Extracto& e, const FiltroMovimentos& f);

// Reads the cells of lines the view left porLer (Extracto::LeLinhas).
// Throws db::DbError.
void LeLinhasExtracto(const std::vector<LinhaExtracto*>& linhas);

// ExisteChequesPréDatados: printed cheques dated after the working date (of
// one account unless "Todas") and their total, as the notice text.
// Throws db::DbError.
QString ExisteChequesPreDatados(const QString& conta, const QDate& dataTrabalho);

// The message for an amount that no currency value can hold.
QString TextoMontanteInvalido(const QString& texto);

// The lock conflicts a save or a deletion reports with the lock message.
bool ErroBloqueio(int numero);
// "Outro utilizador está a utilizar os mesmo registos." ...
QString TextoBloqueio();
// The messages of a save that found a line's movement changed (3197) or
// deleted (3167) by another program since it was read.
QString TextoMovimentoAlterado(const LinhaExtracto& l);
QString TextoMovimentoEliminado(const LinhaExtracto& l);
// Whether a save's error is such a conflict (its text is the message).
bool ConflitoMovimento(const db::DbError& e);
inline const QString kTituloBloqueio = QStringLiteral("Mensagem do control de utilizadores");

// Writes every movement line from row 2 up to the first without a
// description: a line without ID becomes a new row, a changed stored line
// is edited in place, an unchanged one (a line whose cells were never read
// is one) is left as its row stands, so a one-line change writes one row,
// all in one transaction. Before
// anything is written, a stored line whose movement another program
// deleted (3167) or changed since it was read while this grid changed it
// too (3197) stops the save with ConflitoMovimento's message: nothing is
// added back or overwritten. Otherwise stops at the first failure
// (db::DbError; 13 for an amount cell that is no amount), the lines before
// it written.
void GravaMovimentos(const Extracto& e, const QString& banco);

// Deletes the movement of that ID (none: nothing); RsContas is then
// "Select * from contas". Throws db::DbError.
void EliminaMovimento(const QString& id);

} // namespace talvex::accounts

namespace talvex::accounts {

// What the view leaves for the window's labels.
struct ResultadoVista {
    bool concluida = false; // false: an error ended it (its message shown)
    int linhasExtracto = 0; // Total_mov: ProximaLinha - 1 after the movements
    QString mensagem;       // the post-dated cheques notice (empty on failure)
};

// Visualizar: LimpaGrelha, the opening line, the movements, the totals and
// the notice, with the view's own error messages.
ResultadoVista Visualizar(Extracto& e, const FiltroMovimentos& f, const QDate& dataTrabalho);

} // namespace talvex::accounts
