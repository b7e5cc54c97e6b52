// The trial balance model; see Balancete.h.
#include "Balancete.h"

#include "Mensagens.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"

namespace talvex::reports {

using shellui::msgBox;
using shellui::numeroErro;

namespace {

// The two amounts summed and the rows counted by the database over the
// view's rows (a busy month is many rows); RsContas is left after its last
// row, as a walk leaves it.
void somaLinhas(SomasConta& s, long* linhas, const QString& onde, const QVariantList& valores) {
    // `onde` and `valores` are the ones the caller opened RsContas with, so the sums cover the
    // same rows as that view. Over no rows sum() gives null, which toLongLong turns into 0, and
    // count(*) gives 0.
    db::Recordset somas = BaseDados.snapshot(
        QStringLiteral("Select sum(débito) as d, sum(Crédito) as c, count(*) as n from contas "
                       "where ") +
            onde,
        valores);
    s.debito += Currency::fromTenThousandths(somas.value(QStringLiteral("d")).toLongLong());
    s.credito += Currency::fromTenThousandths(somas.value(QStringLiteral("c")).toLongLong());
    if (linhas) *linhas += long(somas.value(QStringLiteral("n")).toLongLong());
    // An empty view is already at its end and has no last row to move to, so it is left alone.
    if (!RsContas.eof()) {
        RsContas.moveLast();
        RsContas.moveNext();
    }
}

void erro(const char* prefixo, int numero) {
    msgBox(QString::fromUtf8(prefixo) + numeroErro(numero), Botoes::Ok, Icone::Nenhum);
}

} // namespace

const QStringList& CabecalhosBalancete() {
    // Labels stand in the order in which constroi fills a LinhaBalancete: account, previous pair,
    // period pair, balance pair.
    static const QStringList h = {QStringLiteral("Cliente"), QStringLiteral("Débito"),
                                  QStringLiteral("Crédito"), QStringLiteral("Débito"),
                                  QStringLiteral("Crédito"), QStringLiteral("Devedor"),
                                  QStringLiteral("Credor")};
    return h;
}

QString FormataMontante(Currency valor) {
    return FormataMoeda(valor.ten_thousandths, kFormatoMontante);
}

std::optional<Currency> LeMontante(const QString& texto) {
    if (const auto m = LeMoedaRegional(texto)) return Currency::fromTenThousandths(*m);
    return Currency::parse(texto);
}

QString ReformataMontante(const QString& texto, const char16_t* padrao) {
    const auto v = LeMontante(texto);
    return v ? FormataMoeda(v->ten_thousandths, padrao) : texto;
}

SomasConta SaldoAnterior(const QString& conta, const QDate& inicio, long& movimentos) {
    SomasConta s;
    long linhas = 0;
    try {
        RsContas.close();
        // Strictly before `inicio`, while SaldoMensal starts at it: with a start of 1 March, 28
        // February counts here and 1 March there, so no movement is counted twice.
        const QString onde = QStringLiteral("Banco = ? and Date < ?");
        RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas where ") + onde,
                                      {conta, inicio});
        somaLinhas(s, &linhas, onde, {conta, inicio});
        // Reached only when somaLinhas did not throw, so a failed read adds nothing to the
        // caller's counter. The error ends here as a message, and constroi goes on with the sums
        // in `s`.
        movimentos += linhas;
    } catch (const db::DbError& e) {
        erro("Erro Saldo Anterior nº ", e.number());
    }
    return s;
}

SomasConta SaldoMensal(const QString& conta, const QDate& inicio, const QDate& fim,
                       long* movimentos) {
    SomasConta s;
    long linhas = 0;
    try {
        RsContas.close();
        const QString onde = QStringLiteral("Banco = ? and Date >= ? and Date <= ?");
        RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas where ") + onde,
                                      {conta, inicio, fim});
        somaLinhas(s, &linhas, onde, {conta, inicio, fim});
        if (movimentos) *movimentos += linhas;
    } catch (const db::DbError& e) {
        erro("Erro Saldo Mensal nº ", e.number());
    }
    return s;
}

// The grid as built holds ten blank rows; a build leaves eight.
Balancete::Balancete() {
    linhas_.assign(kLinhasVaziasBalancete + 2, LinhaBalancete{});
}

void Balancete::limpa() {
    linhas_.assign(kLinhasVaziasBalancete, LinhaBalancete{});
}

bool Balancete::constroi(const QString& codigoX, const QString& codigoY, const QDate& inicio,
                         const QDate& fim, bool soComSaldos,
                         const std::function<void(double)>& progresso) {
    // Done before the try, so even a build that fails at once shows no rows of the previous one.
    limpa();
    try {
        RsClientes.close();
        RsClientes = BaseDados.snapshot(
            QStringLiteral("Select * from clientes where Sigla >= ? and Sigla <= ? order by Sigla"),
            {codigoX, codigoY});
        const int n = RsClientes.recordCount();
        // Serves the progress steps alone: 4 accounts give 25 each. The test keeps an empty range
        // from dividing by zero; such a build reports 0 and then 100.
        const float passo = n > 0 ? 100.0f / static_cast<float>(n) : 0.0f;
        float valor = 0;
        if (progresso) progresso(0);
        contasProcessadas = 0;
        movimentosProcessados = 0;
        // The totals reach the labels only once every account is done.
        std::array<Currency, 6> somas{};
        int inseridas = 0;
        for (; !RsClientes.eof(); RsClientes.moveNext()) { // a new view stands on its first row
            const QString sigla = RsClientes.text(QStringLiteral("Sigla"));
            // Both calls add to movimentosProcessados, even for an account the balance filter then
            // leaves out.
            const SomasConta anterior = SaldoAnterior(sigla, inicio, movimentosProcessados);
            const SomasConta periodo = SaldoMensal(sigla, inicio, fim, &movimentosProcessados);
            // Debits of 100 and 20 against credits of 30 and 150 give 120 - 180 = -60, a creditor.
            const Currency saldo =
                (anterior.debito + periodo.debito) - (anterior.credito + periodo.credito);
            // With soComSaldos an account at exactly zero gets no row and enters no total.
            if (!(soComSaldos && saldo == Currency{})) {
                somas[0] += anterior.debito;
                somas[1] += anterior.credito;
                somas[2] += periodo.debito;
                somas[3] += periodo.credito;
                const bool devedor = saldo >= Currency{};
                // A creditor balance keeps its sign: the -60 above is added to somas[5] as -60 and
                // goes to the last column, with zero under debtor. A zero balance counts as
                // debtor.
                somas[devedor ? 4 : 5] += saldo;
                // Inserting at the count so far puts each account after the earlier ones and ahead
                // of the 8 blank rows, so 3 accounts make 11 rows.
                linhas_.insert(linhas_.begin() + inseridas,
                               LinhaBalancete{sigla, FormataMontante(anterior.debito),
                                              FormataMontante(anterior.credito),
                                              FormataMontante(periodo.debito),
                                              FormataMontante(periodo.credito),
                                              FormataMontante(devedor ? saldo : Currency{}),
                                              FormataMontante(devedor ? Currency{} : saldo)});
                ++inseridas;
            }
            valor += passo;
            if (progresso) progresso(valor);
        }
        // Float steps of 100/3 need not add up to exactly 100.
        if (progresso) progresso(100);
        contasProcessadas = inseridas;
        // Copied after the loop, so a DbError on the way leaves the previous build's totals in
        // place.
        totais = somas;
        return true;
    } catch (const db::DbError& e) {
        erro("Erro Balancete de Contas nº ", e.number());
        return false;
    }
}

void Balancete::clique(int r) const {
    // linha() throws outside the rows, so the range is checked first: with 8 rows, r may be 1 to
    // 8. Any other r is treated like a blank code.
    const QString codigo = (r >= 1 && r < linhasGrelha()) ? linha(r)[0] : QString();
    if (codigo.trimmed().isEmpty()) {
        shellui::bip();
        return;
    }
    // RsClientes is shared, not a member: the search needs the view constroi left open and moves
    // its current row, even from this const method.
    RsClientes.findFirst(QStringLiteral("Sigla = ?"), {codigo});
    if (RsClientes.noMatch()) {
        msgBox(QStringLiteral("Não encontrei a Conta"), Botoes::Ok, Icone::Nenhum,
               QStringLiteral("Problemas na procura"));
        return;
    }
    msgBox(QStringLiteral("Nome: ") + RsClientes.textOr(QStringLiteral("Nome")) +
               QStringLiteral("\r\nMorada: ") + RsClientes.textOr(QStringLiteral("morada")) +
               QStringLiteral("\r\nLocalidade: ") +
               RsClientes.textOr(QStringLiteral("localidade")) + QStringLiteral("\r\nTelefone: ") +
               RsClientes.textOr(QStringLiteral("Telefone")),
           Botoes::Ok, Icone::Nenhum, QStringLiteral("Informação do conta"));
}

} // namespace talvex::reports
