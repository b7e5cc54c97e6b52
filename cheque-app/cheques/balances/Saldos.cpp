// Balance routines over contas and Tabela1; see Saldos.h. Each keeps the
// error behaviour its callers rely on: the panel's totals stop quietly on
// an empty selection, the others report the error number.
#include "Saldos.h"

#include "Mensagens.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/Quantia.h"

namespace talvex::balances {

namespace {

// Null counts as zero, so a row that carries only a debit or only a credit goes through the same
// sum as a full one. Only the row walks need this; SomaMovimentos leaves its sums to the database,
// which skips Null by itself.
Currency valorOuZero(const db::Recordset& rs, const QString& campo) {
    return rs.isNull(campo) ? Currency{} : rs.currency(campo);
}

const QString kDebito = QStringLiteral("débito");
const QString kCredito = QStringLiteral("Crédito");

} // namespace

// The bound is one whole unit, not zero: 0.9999 still gets the low colour and 1.0000 the positive
// one, so zero and every negative balance are low.
std::uint32_t CorSaldo(Currency saldo) {
    return saldo < Currency::fromUnits(1) ? kCorSaldoBaixo : kCorSaldoPositivo;
}

void SomaMovimentos(const QString& conta, Currency& debito, Currency& credito, long& movimentos) {
    try {
        // Fourteen blanks: every row that has an account code.
        const bool todas = conta == kTodos || conta.isEmpty();
        // Both forms must start with " from contas ", blanks included, because the replacement
        // further down looks for exactly that text.
        const QString onde = todas ? QStringLiteral(" from contas where Banco > ?")
                                   : QStringLiteral(" from contas where Banco = ?");
        const QVariantList valor{todas ? QVariant(QString(14, u' ')) : QVariant(conta)};
        RsContas.close();
        RsContas = BaseDados.snapshot(QStringLiteral("Select *") + onde, valor);
        // On an empty selection this raises NoCurrentRecord, which ends the routine before the
        // sums are asked for and leaves the caller's three values as they were.
        RsContas.moveFirst();
        // The sums by the database, in one statement over the same rows
        // (the panel is refreshed after every save); the view is left past
        // its last row, as a walk leaves it.
        // Over every account the table is read straight through: the
        // account index would cost a lookup of the row for each movement.
        QString ondeSomas = onde;
        // A single account keeps the plain text, so its index remains available to the database.
        if (todas)
            ondeSomas.replace(QStringLiteral(" from contas "),
                              QStringLiteral(" from contas not indexed "));
        db::Recordset somas =
            BaseDados.snapshot(QStringLiteral("Select sum(\"débito\") as d, sum(\"Crédito\") as c, "
                                              "count(*) as n") +
                                   ondeSomas,
                               valor);
        // The columns hold whole ten-thousandths, so 80.50 comes back as 805000. A sum over
        // nothing but Null amounts is itself Null and reads as 0.
        debito += Currency::fromTenThousandths(somas.value(QStringLiteral("d")).toLongLong());
        credito += Currency::fromTenThousandths(somas.value(QStringLiteral("c")).toLongLong());
        // Assigned, not added, unlike the two totals above.
        movimentos = long(somas.value(QStringLiteral("n")).toLongLong());
        RsContas.moveLast();
        RsContas.moveNext();
    } catch (const db::DbError& e) {
        if (e.number() == db::erro::NoCurrentRecord) return;
        // numeroErro begins with a blank of its own, so two blanks stand before the number on
        // screen; the tests look for both.
        shellui::msgBox(QStringLiteral("Erro - Main:(contas Correntes) Nº ") +
                        shellui::numeroErro(e.number()));
    }
}

// Only modo 2 uses data, and strictly: a movement on that very day is left out. Any other modo
// reads all rows of the account.
void SaldoDeConta(const QString& conta, std::uint8_t modo, Currency& saldo, const QDate& data) {
    try {
        RsContas.close();
        if (modo == 2)
            RsContas = BaseDados.snapshot(
                QStringLiteral("Select * from contas where Banco = ? and Date > ?"), {conta, data});
        else
            RsContas =
                BaseDados.snapshot(QStringLiteral("Select * from contas where Banco = ?"), {conta});
        // Reset only after the snapshot has opened, so a failure to open leaves the caller's value
        // in place.
        saldo = Currency{};
        while (!RsContas.eof()) {
            saldo += valorOuZero(RsContas, kCredito) - valorOuZero(RsContas, kDebito);
            RsContas.moveNext();
        }
    } catch (const db::DbError& e) {
        shellui::msgBox(QStringLiteral("Erro SaldoDeConta(main): ") +
                        shellui::numeroErro(e.number()));
    }
}

// The sums are kept in locals and total is written only at the start and the end, so an error
// halfway cannot leave a partial figure in it.
void TotalCCorrentes(const QString& conta, Currency& total) {
    Currency somaDebito, somaCredito;
    total = Currency{};
    try {
        RsContas.close();
        RsContas =
            BaseDados.snapshot(QStringLiteral("Select * from contas where Banco = ?"), {conta});
        while (!RsContas.eof()) {
            somaCredito += valorOuZero(RsContas, kCredito);
            somaDebito += valorOuZero(RsContas, kDebito);
            RsContas.moveNext();
        }
    } catch (const db::DbError& e) {
        if (e.number() != db::erro::NoCurrentRecord) {
            shellui::msgBox(QStringLiteral("Erro TotalCCorrentes (Modulo) nº ") +
                            shellui::numeroErro(e.number()));
            return;
        }
    }
    // The sign is the reverse of SaldoDeConta: debit 100 and credit 300 give -200 here and 200
    // there.
    total = somaDebito - somaCredito;
}

// Errors in opening or walking the selection go to the caller; the panel catches them and keeps
// its old texts.
PreDatados SomaChequesPreDatados(const QString& conta, const QDate& dataTrabalho) {
    RsTabela1.close();
    if (conta == kTodos)
        RsTabela1 = BaseDados.snapshot(
            QStringLiteral("Select * from Tabela1 where Date > ? and impresso <> 0"),
            {dataTrabalho});
    else
        RsTabela1 = BaseDados.snapshot(
            QStringLiteral("Select * from Tabela1 where Date > ? and impresso <> 0 and Banco = ?"),
            {dataTrabalho, conta});
    PreDatados r;
    while (!RsTabela1.eof()) {
        // The try covers one row's reads only, so a Null costs that row its amount and nothing
        // more.
        try {
            const QString quantia = RsTabela1.textOr(QStringLiteral("quantia"));
            // A blank amount is neither summed nor listed as unreadable, though its cheque is
            // counted.
            if (!quantia.trimmed().isEmpty()) {
                if (const auto v = ValorQuantiaCheque(quantia))
                    r.total += *v;
                else
                    r.ilegiveis << RsTabela1.textOr(QStringLiteral("Banco")) +
                                       QStringLiteral(" Nº ") +
                                       RsTabela1.textOr(QStringLiteral("ncheque"));
            }
        } catch (const db::DbError& e) {
            if (e.number() != db::erro::InvalidUseOfNull) throw;
        }
        // Both steps stay outside the try: a row with a Null still has to be left behind and
        // counted, or the loop would never end.
        RsTabela1.moveNext();
        ++r.cheques;
    }
    return r;
}

void ReabreTodosCheques() {
    RsTabela1.close();
    RsTabela1 = BaseDados.snapshot(QStringLiteral("Select* from Tabela1"));
}

// The empty result has to stay apart from zero, since SomaChequesPreDatados names the cheque on
// the one and adds the other. "21.5" gives 215000 ten-thousandths.
std::optional<Currency> ValorQuantiaCheque(const QString& quantia) {
    // Read as the lists read a stored amount.
    const auto v = LeQuantiaGuardada(quantia);
    if (!v) return std::nullopt;
    return Currency::fromTenThousandths(*v);
}

// The panel also uses the empty text as its sign to drop the red colour from the total.
QString AvisoQuantiasIlegiveis(const PreDatados& p) {
    if (p.ilegiveis.isEmpty()) return {};
    return (p.ilegiveis.size() == 1
                ? QStringLiteral("O cheque ") + p.ilegiveis.front() +
                      QStringLiteral(" tem uma quantia que não se lê e não está somado.")
                : QStringLiteral("Os cheques ") + p.ilegiveis.join(QStringLiteral(", ")) +
                      QStringLiteral(" têm uma quantia que não se lê e não estão somados.")) +
           QStringLiteral(" Corrija a quantia no formulário dos cheques.");
}

QString TextoSaldoSimples(Currency saldo) {
    QString t = saldo.toString();
    t.replace(u'.', kSeparadorDecimal);
    return t;
}

} // namespace talvex::balances
