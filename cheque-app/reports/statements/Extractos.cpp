// The account statements model; see Extractos.h.
#include "Extractos.h"

#include "Balancete.h"
#include "Mensagens.h"
#include "Saldos.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"

#include <cstdlib>
#include <limits>

namespace talvex::reports {

using shellui::msgBox;
using shellui::numeroErro;

namespace {

// The insertion row is a 16-bit counter: past it the view stops.
constexpr int kLimiteLinhas = std::numeric_limits<std::int16_t>::max();
// The number constroi shows when insere refuses a row at the limit.
constexpr int kErroExcesso = 6;

QString repete(QChar c, int n) {
    return QString(n, c);
}

// Fills the cells from the left and leaves the rest empty, so callers give only the leading
// columns, and no more texts than a row has cells.
LinhaExtractos linhaDe(LinhaExtractos::Tipo t, std::initializer_list<QString> celulas) {
    LinhaExtractos l;
    l.tipo = t;
    std::size_t i = 0;
    for (const QString& c : celulas)
        l.celulas[i++] = c;
    return l;
}

// A Null amount counts as zero in the sums; whether the cell is shown empty is decided separately
// in constroi.
Currency montante(const db::Recordset& rs, const QString& campo) {
    return rs.isNull(campo) ? Currency{} : rs.currency(campo);
}

// Thrown by insere and caught in constroi, so that a full grid ends the build from any depth,
// saldoAnterior included.
struct Excesso {};

} // namespace

const QStringList& CabecalhosExtractos() {
    static const QStringList h = {QStringLiteral("Código / Data"),
                                  QStringLiteral("Nome / Descrição"),
                                  QStringLiteral("Número"),
                                  QStringLiteral("Débito"),
                                  QStringLiteral("Crédito"),
                                  QStringLiteral("Saldo"),
                                  QStringLiteral("Pic")};
    return h;
}

const QString& MarcaSeparador() {
    static const QString m = repete(QChar(0x00AB), 12);
    return m;
}

Extractos::Extractos() {
    limpa();
}

// insercao_ is the grid row where the next insertion goes, counted from 1; back at 1, new rows
// enter above the blank ones.
void Extractos::limpa() {
    linhas_.assign(kLinhasVaziasExtractos, LinhaExtractos{});
    insercao_ = 1;
}

// Does not advance insercao_: the caller steps it after each row, otherwise the next row would
// land above this one. With insercao_ at 3 the row enters at element 2. The last row accepted is
// 32766.
void Extractos::insere(LinhaExtractos l) {
    if (insercao_ >= kLimiteLinhas) throw Excesso{};
    linhas_.insert(linhas_.begin() + (insercao_ - 1), std::move(l));
}

// Sums credit minus debit of the movements before inicio, inserts the row that shows the result
// and returns it as the start of the running balance. It replaces RsContas, so the caller must
// load the period's movements afterwards.
Currency Extractos::saldoAnterior(const QString& sigla, const QDate& inicio) {
    Currency saldo;
    try {
        RsContas.close();
        RsContas = BaseDados.snapshot(
            QStringLiteral("Select * from contas where Banco = ? and Date < ?"), {sigla, inicio});
        for (; !RsContas.eof(); RsContas.moveNext())
            saldo += montante(RsContas, QStringLiteral("Crédito")) -
                     montante(RsContas, QStringLiteral("débito"));
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro Saldo Anterior nº ") + numeroErro(e.number()), Botoes::Ok,
               Icone::Nenhum);
        return saldo;
    }
    const QString zero = FormataMontante(Currency{});
    // The sign picks the wording and the column, and the amount is shown without a sign: a sum of
    // -30 is a debtor balance with 30 under debit and zero under credit.
    if (saldo == Currency{})
        insere(linhaDe(LinhaExtractos::Tipo::SaldoAnterior,
                       {QString(), QStringLiteral("Saldo Anterior Liquidado"), QStringLiteral(" "),
                        zero, zero}));
    else if (saldo > Currency{})
        insere(linhaDe(LinhaExtractos::Tipo::SaldoAnterior,
                       {QString(), QStringLiteral("Saldo Anterior Credor"), QStringLiteral(" "),
                        zero, FormataMontante(saldo)}));
    else
        insere(linhaDe(LinhaExtractos::Tipo::SaldoAnterior,
                       {QString(), QStringLiteral("Saldo Anterior Devedor"), QStringLiteral(" "),
                        FormataMontante(-saldo), zero}));
    return saldo;
}

// Builds the statements in one pass over the accounts of the code range. Each listed account gets
// a separator, a name row, a rule, its previous balance and then one row per movement, all placed
// at insercao_, which moves down one row at a time. Returns true only when every account was read
// and the totals were added. On a database error or a full grid it shows a message and returns
// false; the rows built so far stay, while the totals remain at zero because somaTotais was not
// reached.
bool Extractos::constroi(const QString& contaX, const QString& contaY, const QDate& inicio,
                         const QDate& fim, bool soComSaldo,
                         const std::function<void(double)>& progresso) {
    limpa();
    contas = movimentos = 0;
    totalDebito = totalCredito = Currency{};
    try {
        RsClientes.close();
        RsClientes = BaseDados.snapshot(
            QStringLiteral("Select * from clientes where Sigla >= ? and Sigla <= ? order by Sigla"),
            {contaX, contaY});
        const int n = RsClientes.recordCount();
        // Each account moves the bar by an equal share, 25 for 4 accounts; the test avoids
        // dividing by zero when the range is empty.
        const float passo = n > 0 ? 100.0f / static_cast<float>(n) : 0.0f;
        float valor = 0;
        if (progresso) progresso(0);
        for (; !RsClientes.eof(); RsClientes.moveNext()) {
            const QString sigla = RsClientes.text(QStringLiteral("Sigla"));
            bool listar = true;
            // The balance is asked for by account code alone, so the period does not enter into
            // this choice. A total of 0.0050 is held as 50 and listed; 0.0049 is held as 49 and
            // skipped.
            if (soComSaldo) {
                Currency total;
                balances::TotalCCorrentes(sigla, total);
                // Compared as shown at two decimals: below half a cent is zero.
                listar = std::llabs(total.ten_thousandths) >= 50;
            }
            if (listar) {
                insere(linhaDe(LinhaExtractos::Tipo::Separador,
                               {MarcaSeparador(), repete(QChar(0x00AB), 25),
                                repete(QChar(0x00AB), 12), repete(QChar(0x00AB), 15),
                                repete(QChar(0x00AB), 15), repete(QChar(0x00AB), 17)}));
                ++insercao_;
                insere(linhaDe(LinhaExtractos::Tipo::Conta,
                               {sigla, RsClientes.textOr(QStringLiteral("Nome"))}));
                ++insercao_;
                insere(linhaDe(LinhaExtractos::Tipo::Regua, {repete(u'-', 26), repete(u'-', 52)}));
                ++insercao_;
                // The running balance starts from the previous one. Must come before the query
                // below, since both use RsContas.
                Currency corrente = saldoAnterior(sigla, inicio);
                ++insercao_;
                RsContas.close();
                // Starts at inicio itself, while saldoAnterior stops just before it, so a movement
                // on the first day is listed and not also counted in the previous balance.
                RsContas = BaseDados.snapshot(
                    QStringLiteral(
                        "Select * from contas where Banco = ? and Date >= ? and Date <= ? "
                        "order by Date, Banco"),
                    {sigla, inicio, fim});
                for (; !RsContas.eof(); RsContas.moveNext()) {
                    // Kept apart from the amounts because a Null leaves its cell empty, while a
                    // stored zero is shown as a formatted zero.
                    const bool semDebito = RsContas.isNull(QStringLiteral("débito"));
                    const bool semCredito = RsContas.isNull(QStringLiteral("Crédito"));
                    const Currency debito = montante(RsContas, QStringLiteral("débito"));
                    const Currency credito = montante(RsContas, QStringLiteral("Crédito"));
                    // Credit raises the balance and debit lowers it: from 100, a debit of 30
                    // leaves 70. It must be updated before the row is built, which shows the
                    // balance after the movement.
                    corrente += credito - debito;
                    const QString id = RsContas.textOr(QStringLiteral("ID"));
                    LinhaExtractos l;
                    l.tipo = LinhaExtractos::Tipo::Movimento;
                    // The identifier goes in twice, under "Número" and in the last cell. The cell
                    // under "Pic" has no text, since the window draws a picture there from visto.
                    l.celulas = {RsContas.isNull(QStringLiteral("Date"))
                                     ? QString()
                                     : FormataData(RsContas.date(QStringLiteral("Date"))),
                                 RsContas.textOr(QStringLiteral("descrição")),
                                 id,
                                 semDebito ? QString() : FormataMontante(debito),
                                 semCredito ? QString() : FormataMontante(credito),
                                 FormataMontante(corrente),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString(),
                                 id};
                    // A Null leaves the row without tick or cross, which differs from a stored
                    // "no".
                    if (!RsContas.isNull(QStringLiteral("pica")))
                        l.visto = RsContas.yesNo(QStringLiteral("pica"))
                                      ? LinhaExtractos::Visto::Certo
                                      : LinhaExtractos::Visto::Cruz;
                    insere(std::move(l));
                    ++insercao_;
                    ++movimentos;
                }
                ++contas;
            }
            // Skipped accounts advance the bar too, because the share was worked out from all the
            // accounts in the range.
            valor += passo;
            if (progresso) progresso(valor);
        }
        somaTotais();
        // Sets the end value exactly, as the added float shares may miss 100 by a little.
        if (progresso) progresso(100);
        return true;
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro Contas nº ") + numeroErro(e.number()), Botoes::Ok,
               Icone::Nenhum);
    } catch (const Excesso&) {
        msgBox(QStringLiteral("Erro Contas nº ") + numeroErro(kErroExcesso), Botoes::Ok,
               Icone::Nenhum);
    }
    return false;
}

// Adds up the amounts as formatted in the cells, not the stored values, over the rows above
// insercao_. Previous balance rows count as well: an account with a previous credit of 100 and one
// debit of 30 adds 100 to the credit total and 30 to the debit total. The running balance column
// is left out, since it already accumulates those amounts.
void Extractos::somaTotais() {
    for (int r = 1; r < insercao_; ++r) {
        const LinhaExtractos& l = linha(r);
        // Cells that give no amount, or one not above zero, add nothing.
        if (const auto d = LeMontante(l.celulas[3]); d && *d > Currency{}) totalDebito += *d;
        if (const auto c = LeMontante(l.celulas[4]); c && *c > Currency{}) totalCredito += *c;
    }
}

} // namespace talvex::reports
