// The balance routines the program shares: the totals of the balance panel
// (SomaMovimentos, SomaChequesPreDatados), the balance of one account after
// a save and in the journal (SaldoDeConta), and the net total the
// statements test (TotalCCorrentes), with the panel's number formats and
// colours.
//
// Each routine reads through a shared recordset and leaves it on its own
// selection: SomaMovimentos, SaldoDeConta and TotalCCorrentes leave
// RsContas there, SomaChequesPreDatados leaves RsTabela1 on the pre-dated
// cheques (the panel then reopens it on the whole table). Accounts and
// dates reach the database as bound values. The routines report their own
// errors with the message the program shows for each; amounts are exact
// ten-thousandths, never doubles.
#pragma once

#include "db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace talvex::balances {

using db::Currency;

// The holder that stands for every account.
inline const QString kTodos = QStringLiteral("Todos");

// Formats of the panel, written with the program's separators.
inline constexpr const char16_t* kFormatoQuantia = u"###,###,###,##0.00";
inline constexpr const char16_t* kFormatoContagem = u"###,###";

// Colours of the balance box (&H00BBGGRR): below 1.00 and from 1.00 up.
inline constexpr std::uint32_t kCorSaldoBaixo = 0x8080FF;
inline constexpr std::uint32_t kCorSaldoPositivo = 0x00FF00;
std::uint32_t CorSaldo(Currency saldo);

// Debit and credit totals and the number of movements of an account, or of
// every account with a code for "Todos" or an empty text. Adds to the
// totals the caller passes (zero); the count is set. An empty selection
// ends silently; another error shows "Erro - Main:(contas Correntes) Nº "
// and leaves what was added so far.
void SomaMovimentos(const QString& conta, Currency& debito, Currency& credito, long& movimentos);

// Balance (credit less debit) of an account; with modo 2 only movements
// dated after `data` count. An error shows "Erro SaldoDeConta(main): " and
// leaves what was added so far.
void SaldoDeConta(const QString& conta, std::uint8_t modo, Currency& saldo, const QDate& data);

// Debit less credit over all movements of an account (the sign the
// statements use). An error other than no current row shows "Erro
// TotalCCorrentes (Modulo) nº " and leaves the total 0.
void TotalCCorrentes(const QString& conta, Currency& total);

// Printed cheques dated after `dataTrabalho`, of one account, or of every
// account for exactly "Todos" (an empty text selects nothing).
// A cheque whose stored amount is no amount is counted but not summed; it
// is named in `ilegiveis` ("BCP Nº 12"), so no total passes it off as 0.
struct PreDatados {
    long cheques = 0;
    Currency total;
    QStringList ilegiveis;
};
// The sentence that follows a total with unreadable amounts; empty when
// every amount was read.
QString AvisoQuantiasIlegiveis(const PreDatados& p);
// Throws db::DbError; a Null read (94) is passed over.
PreDatados SomaChequesPreDatados(const QString& conta, const QDate& dataTrabalho);

// RsTabela1 becomes every cheque, read-only, in the table's own order.
void ReabreTodosCheques();

// The amount text of a cheque read as a decimal: blanks dropped, its first
// point or its comma before the cents ("21.5", "21,5", "1.234" -> 1.234);
// nullopt for a text that is no amount ("abc", "1.234.56").
std::optional<Currency> ValorQuantiaCheque(const QString& quantia);

// The balance as plain text: no thousands separators, "," before the
// decimals, only the decimals it needs ("-50,5", "120").
QString TextoSaldoSimples(Currency saldo);

} // namespace talvex::balances
