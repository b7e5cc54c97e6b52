// Account and payee searches; see ProcuraContas.h.
#include "ProcuraContas.h"

#include "database/BaseDados.h"

namespace talvex::accounts {

namespace {

// Turns search texts into LIKE patterns and runs the account and payee queries for the two
// dialogs. ProcuraContas reads a recordset of its own, while the payee functions close and replace
// the shared RsMoradas. EscolheConta completes an account search: it takes the text of a result's
// first column and moves the shared RsClientes to that account.
const QString kAsterisco = QStringLiteral("*");

// The column of each option, spelled as the table spells it.
QString colunaDe(CampoProcura campo) {
    switch (campo) {
    case CampoProcura::Sigla:
        return QStringLiteral("sigla");
    case CampoProcura::Designacao:
        return QStringLiteral("Nome");
    case CampoProcura::Conta:
        return QStringLiteral("conta");
    }
    // Reached only by a value outside the three enumerators; the search then goes by name.
    return QStringLiteral("Nome");
}

} // namespace

// An asterisk at either end keeps the text as typed: "silva" becomes "*silva*", "sil*" stays
// "sil*", and an empty text becomes "**".
QString PadraoProcura(const QString& texto) {
    if (texto.startsWith(kAsterisco) || texto.endsWith(kAsterisco)) return texto;
    return kAsterisco + texto + kAsterisco;
}

// The cut comes before the wrapping, so the added asterisks do not count towards the limit: a 20
// character code gives 13 characters plus two asterisks. A final "*" beyond the cut is lost, and
// the shortened text is then wrapped.
QString PadraoProcura(const QString& texto, CampoProcura campo) {
    switch (campo) {
    case CampoProcura::Sigla:
        return PadraoProcura(texto.left(13));
    case CampoProcura::Conta:
        return PadraoProcura(texto.left(15));
    case CampoProcura::Designacao:
        break;
    }
    return PadraoProcura(texto);
}

std::vector<LinhaProcura> ProcuraContas(const QString& texto, CampoProcura campo) {
    const QString coluna = colunaDe(campo);
    // Both %1 receive the same column name, so the rows come ordered by the field searched.
    db::Recordset rs = BaseDados.snapshot(
        QStringLiteral("Select * from clientes where %1 like ? order by %1").arg(coluna),
        {PadraoProcura(texto, campo)});
    std::vector<LinhaProcura> r;
    const QString sigla = QStringLiteral("Sigla"), nome = QStringLiteral("Nome"),
                  conta = QStringLiteral("Conta");
    while (!rs.eof()) {
        if (campo == CampoProcura::Conta)
            r.push_back({rs.textOr(conta), rs.textOr(nome), rs.textOr(sigla)});
        else
            r.push_back({rs.textOr(sigla), rs.textOr(nome), rs.textOr(conta)});
        rs.moveNext();
    }
    rs.close();
    return r;
}

Escolha EscolheConta(const QString& texto, CampoProcura campo) {
    // Trimming serves this test only; the search below uses the text exactly as given.
    if (texto.trimmed().isEmpty()) return Escolha::Invalida;
    const QString criterio =
        campo == CampoProcura::Conta ? QStringLiteral("Conta = ?") : QStringLiteral("Sigla = ?");
    RsClientes.findFirst(criterio, {texto});
    if (RsClientes.noMatch()) return Escolha::NaoEncontrada;
    EncontrouRegisto = 1;
    return Escolha::Encontrada;
}

QStringList CarregaBeneficiarios() {
    RsMoradas.close();
    RsMoradas = BaseDados.snapshot(QStringLiteral("Select* from moradas"));
    QStringList nomes;
    const QString nome = QStringLiteral("Nome");
    while (!RsMoradas.eof()) {
        const QString n = RsMoradas.textOr(nome);
        // Blank names are skipped, yet the loop still runs to the end, leaving RsMoradas open past
        // its last row.
        if (!n.trimmed().isEmpty()) nomes.push_back(n);
        RsMoradas.moveNext();
    }
    return nomes;
}

ResultadoBeneficiarios ProcuraBeneficiarios(const QString& texto) {
    RsMoradas.close();
    RsMoradas =
        BaseDados.snapshot(QStringLiteral("Select * from moradas where Nome like ? order by Nome"),
                           {PadraoProcura(texto)});
    ResultadoBeneficiarios r;
    const QString nome = QStringLiteral("Nome");
    while (!RsMoradas.eof()) {
        // Counted before the blank test, so the caller can tell no match from matches without a
        // name.
        ++r.linhas;
        const QString n = RsMoradas.textOr(nome);
        if (!n.trimmed().isEmpty()) r.nomes.push_back(n);
        RsMoradas.moveNext();
    }
    RsMoradas.close();
    return r;
}

} // namespace talvex::accounts
