// Queries of the cheque form; see ConsultasCheque.h.
#include "ConsultasCheque.h"

#include "database/BaseDados.h"
#include "talvex/runtime/Formatos.h"

#include <algorithm>
#include <cmath>

namespace talvex::entry {

// Runs the queries behind the cheque form against BaseDados, with the caller's values bound as
// parameters. NomesBeneficiarios and NumeroSeguinte read through local recordsets; the other
// queries close and replace RsClientes, RsContas or RsTabela1, so a caller cannot count on the row
// it stood on before. Last numbers are compared by numeric value, and proposed ones are written by
// NumeroComSinal. Database errors pass through to the caller.
QStringList NomesBeneficiarios() {
    db::Recordset moradas = BaseDados.snapshot(QStringLiteral("Select * from moradas"));
    QStringList nomes;
    for (; !moradas.eof(); moradas.moveNext()) {
        const QString nome = moradas.textOr(QStringLiteral("Nome"));
        if (!nome.trimmed().isEmpty()) nomes << nome;
    }
    return nomes;
}

QStringList AbreTodasContas() {
    RsClientes.close();
    RsClientes = BaseDados.snapshot(QStringLiteral("Select * from clientes"));
    QStringList siglas;
    for (; !RsClientes.eof(); RsClientes.moveNext())
        siglas << RsClientes.textOr(QStringLiteral("Sigla"));
    // The walk ends past the last row, so the recordset is put back on its first account for its
    // next reader.
    if (RsClientes.recordCount() > 0) RsClientes.moveFirst();
    return siglas;
}

void AbreConta(const QString& sigla) {
    RsClientes.close();
    RsClientes =
        BaseDados.snapshot(QStringLiteral("Select * from clientes where Sigla = ?"), {sigla});
    // Doubles as the existence check: an unknown account has no row to move to, and mudouConta
    // passes over that error.
    RsClientes.moveLast();
}

QString NumeroProposto(const QString* ultimoch) {
    return NumeroComSinal(ultimoch ? ValorInicial(*ultimoch) + 1 : 1);
}

// With ultimoch "120" and stored cheques 118 and 125 the result is " 126". A caller that passes a
// last number gets a result back and may dereference it.
std::optional<QString> NumeroSeguinte(const QString& sigla, const QString* ultimoch) {
    db::Recordset numeros =
        BaseDados.snapshot(QStringLiteral("Select ncheque from Tabela1 where Banco = ?"), {sigla});
    bool algum = ultimoch != nullptr;
    double maior = ultimoch ? ValorInicial(*ultimoch) : 0;
    for (; !numeros.eof(); numeros.moveNext()) {
        if (numeros.isNull(QStringLiteral("ncheque"))) continue;
        maior = std::max(maior, ValorInicial(numeros.text(QStringLiteral("ncheque"))));
        algum = true;
    }
    if (!algum) return std::nullopt;
    return NumeroComSinal(maior + 1);
}

void GravaUltimoCheque(const QString& sigla, const QString& numero) {
    RsClientes.close();
    RsClientes =
        BaseDados.dynaset(QStringLiteral("Select * from clientes where Sigla = ?"), {sigla});
    RsClientes.moveFirst();
    if (!RsClientes.isNull(QStringLiteral("ultimoch")) &&
        ValorInicial(RsClientes.text(QStringLiteral("ultimoch"))) >= ValorInicial(numero)) {
        RsClientes.close();
        return;
    }
    RsClientes.edit();
    RsClientes.setValue(QStringLiteral("ultimoch"), numero);
    RsClientes.update();
    RsClientes.close();
}

bool ChequeJaLancado(const QString& teste) {
    RsContas.close();
    RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas where teste = ?"), {teste});
    return !RsContas.eof();
}

void AbreTodosMovimentos() {
    RsContas.close();
    RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas"));
}

void SeleccionaCheques(CampoSeleccao campo, const QString& padrao) {
    RsTabela1.close();
    RsTabela1 = BaseDados.snapshot(campo == CampoSeleccao::Ordem
                                       ? QStringLiteral("Select * from Tabela1 where Ordem like ?")
                                       : QStringLiteral("Select * from Tabela1 where Chave like ?"),
                                   {padrao});
}

QString NumeroComSinal(double valor) {
    // Below 1e15 a whole value fits the 64-bit integer; 12.5 takes the other branch and becomes "
    // 12.5".
    if (std::floor(valor) == valor && std::fabs(valor) < 1e15)
        return TextoComSinal(static_cast<std::int64_t>(valor));
    const QString t = QString::number(valor, 'g', 15);
    return valor < 0 ? t : QStringLiteral(" ") + t;
}

} // namespace talvex::entry
