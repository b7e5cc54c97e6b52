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

namespace {
// Lines read together when one of them is first asked for: about two
// screens of the grid, so scrolling reads seldom.
constexpr int kLinhasPorLeitura = 200;
} // namespace

void Extracto::le(int r) const {
    LinhaExtracto& l = linhas_[static_cast<std::size_t>(r - 1)];
    if (!l.porLer) return;
    std::vector<LinhaExtracto*> pagina;
    // The page of lines around r, those not read yet.
    const int primeira = std::max(1, r - kLinhasPorLeitura / 2);
    const int ultima = std::min(linhasGrelha() - 1, primeira + kLinhasPorLeitura - 1);
    for (int i = primeira; i <= ultima; ++i) {
        LinhaExtracto& x = linhas_[static_cast<std::size_t>(i - 1)];
        if (x.porLer) pagina.push_back(&x);
    }
    if (!leitor_) return;
    try {
        leitor_(pagina);
    } catch (...) {
        return; // a database that cannot be read now: asked again next time
    }
    for (LinhaExtracto* x : pagina) {
        if (!x->porLer) continue;
        // Gone from the database since the view: its place and amounts stay,
        // so the statement and its balance go on past it.
        x->porLer = false;
        x->eliminado = true;
        x->celulas[1] = QStringLiteral("Movimento eliminado noutro programa");
        x->celulas[3] = FormataSaldo(x->debito);
        x->celulas[4] = FormataSaldo(x->credito);
    }
    for (int i = primeira; i <= ultima; ++i) {
        LinhaExtracto& x = linhas_[static_cast<std::size_t>(i - 1)];
        if (x.temValores && x.celulas[5].isEmpty() && !x.terminaExtracto())
            x.celulas[5] = FormataSaldo(x.saldo);
    }
}

LinhaExtracto& Extracto::linha(int r) {
    assert(r >= 1 && r < linhasGrelha());
    le(r);
    return linhas_[static_cast<std::size_t>(r - 1)];
}

const LinhaExtracto& Extracto::linha(int r) const {
    assert(r >= 1 && r < linhasGrelha());
    le(r);
    return linhas_[static_cast<std::size_t>(r - 1)];
}

const LinhaExtracto& Extracto::linhaSemLer(int r) const {
    assert(r >= 1 && r < linhasGrelha());
    return linhas_[static_cast<std::size_t>(r - 1)];
}

void Extracto::limpa() {
    linhas_.assign(kLinhasGrelhaExtracto - 1, LinhaExtracto::emBranco());
    leitor_ = {};
}

void Extracto::insere(int r, LinhaExtracto l) {
    assert(r >= 1 && r <= linhasGrelha());
    linhas_.insert(linhas_.begin() + (r - 1), std::move(l));
}

void Extracto::insereVarias(int r, std::size_t n,
                            const std::function<void(std::size_t, LinhaExtracto&)>& preenche) {
    assert(r >= 1 && r <= linhasGrelha());
    linhas_.insert(linhas_.begin() + (r - 1), n, LinhaExtracto{});
    for (std::size_t i = 0; i < n; ++i)
        preenche(i, linhas_[static_cast<std::size_t>(r - 1) + i]);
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
        LinhaExtracto& l = linhas_[static_cast<std::size_t>(r - 1)];
        if (l.terminaExtracto()) break;
        // Stored amounts are taken as read; a line typed in is read from its cells.
        const Currency d = l.temValores ? l.debito : LeValorCelula(l.celulas[3]);
        const Currency c = l.temValores ? l.credito : LeValorCelula(l.celulas[4]);
        if (d != Currency{} || c != Currency{}) {
            totalDebito += d;
            totalCredito += c;
            saldo += c - d;
        }
        l.saldo = saldo;
        // A line not read yet shows its balance when it is read.
        if (l.porLer)
            l.celulas[5].clear();
        else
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
