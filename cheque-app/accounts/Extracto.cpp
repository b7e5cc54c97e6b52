// The statement model of ContasBancos; see Extracto.h.
#include "Extracto.h"

#include "talvex/runtime/Formatos.h"

#include <cassert>

namespace talvex::accounts {

LinhaExtracto LinhaExtracto::emBranco() {
    LinhaExtracto l;
    for (int c = 0; c <= 6; ++c)
        l.celulas[static_cast<std::size_t>(c)] = QStringLiteral(" ");
    return l;
}

Currency LeValorCelula(const QString& celula) {
    const QString t = celula.trimmed();
    if (t.isEmpty()) return {};
    const auto v = LeMoedaRegional(t);
    return v ? Currency::fromTenThousandths(*v) : Currency{};
}

QString FormataSaldo(Currency valor) {
    return FormataMoeda(valor.ten_thousandths, kFormatoSaldo);
}

Extracto::Extracto() {
    limpa();
}

LinhaExtracto& Extracto::linha(int r) {
    assert(r >= 1 && r < linhasGrelha());
    return linhas_[static_cast<std::size_t>(r - 1)];
}

const LinhaExtracto& Extracto::linha(int r) const {
    assert(r >= 1 && r < linhasGrelha());
    return linhas_[static_cast<std::size_t>(r - 1)];
}

void Extracto::limpa() {
    linhas_.assign(kLinhasGrelhaExtracto - 1, LinhaExtracto::emBranco());
}

void Extracto::insere(int r, LinhaExtracto l) {
    assert(r >= 1 && r <= linhasGrelha());
    linhas_.insert(linhas_.begin() + (r - 1), std::move(l));
}

void Extracto::remove(int r) {
    assert(r >= 1 && r < linhasGrelha());
    linhas_.erase(linhas_.begin() + (r - 1));
}

void Extracto::calculaTotais() {
    totalDebito = {};
    totalCredito = {};
    saldo = {};
    int r = 1;
    for (; r < linhasGrelha(); ++r) {
        LinhaExtracto& l = linha(r);
        if (l.terminaExtracto()) break;
        const Currency d = LeValorCelula(l.celulas[3]), c = LeValorCelula(l.celulas[4]);
        if (d != Currency{} || c != Currency{}) {
            totalDebito += d;
            totalCredito += c;
            saldo += c - d;
        }
        l.celulas[5] = FormataSaldo(saldo);
    }
    proximaLinha = r;
}

LinhaExtracto LinhaDaEntrada(const QDate& data, const QString& descricao, const QString& conta,
                             const QString& debito, const QString& credito, const QString& id) {
    LinhaExtracto l;
    l.celulas[0] = FormataData(data);
    l.celulas[1] = descricao;
    l.celulas[2] = conta;
    l.celulas[3] = FormataSaldo(LeValorCelula(debito));
    l.celulas[4] = FormataSaldo(LeValorCelula(credito));
    l.celulas[7] = id;
    return l;
}

} // namespace talvex::accounts
