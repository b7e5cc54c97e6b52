// Document lines of the payment notice: insert, change, delete and the
// running balance. See LinhasDocumento.h.
#include "LinhasDocumento.h"

#include "talvex/runtime/Quantia.h"

#include <QRegularExpression>

namespace talvex::correspondence {

Moeda ValorMostrado(const QString& texto) {
    return LeMoedaRegional(texto).value_or(0);
}

QString FormataValorCaixa(const QString& texto) {
    return FormataMoeda(ValorMostrado(texto), QString::fromLatin1(kFormatoTotal));
}

LinhasDocumento::LinhasDocumento() {
    linhas_.resize(kLinhasIniciais);
}

bool LinhasDocumento::temLinha(int linha) const {
    // The range is tested first, so any index may be passed, negative ones included.
    return linha >= 0 && linha < static_cast<int>(linhas_.size()) &&
           !linhas_[static_cast<std::size_t>(linha)][ColDescricao].trimmed().isEmpty();
}

bool LinhasDocumento::insereLinhaCheque(const QString& ncheque, const QString& banco,
                                        const QString& quantia) {
    // Read as the cheque form's amount box reads it.
    const std::optional<Moeda> valor = LeQuantia(quantia);
    // Unlike ValorMostrado, an unreadable amount is refused here and not taken as zero.
    if (!valor) return false;
    LinhaGrelha l;
    l[ColDescricao] =
        QStringLiteral("N/ Cheque Nº") + ncheque + QStringLiteral(" sobre o Banco ") + banco;
    l[ColCredito] = FormataMoeda(*valor, QString::fromLatin1(kFormatoTotal));
    // Neither proxima_ nor the totals change here; calculaExtracto has to run before they take in
    // the new row.
    linhas_.insert(linhas_.begin(), l);
    return true;
}

bool LinhasDocumento::gravaLinha(const QString& descricao, const QString& debito,
                                 const QString& credito, std::optional<int> linhaAlterada) {
    if (descricao.isEmpty()) return false;
    LinhaGrelha l;
    l[ColDescricao] = descricao;
    l[ColDebito] = FormataValorCaixa(debito);
    l[ColCredito] = FormataValorCaixa(credito);
    l[ColSaldo] = QStringLiteral("0");
    int destino;
    // An index outside the rows is treated as an insertion.
    if (linhaAlterada && *linhaAlterada >= 0 && *linhaAlterada < static_cast<int>(linhas_.size())) {
        destino = *linhaAlterada;
        // Read before the erase, which destroys the old row.
        l[ColMarca] = linhas_[static_cast<std::size_t>(destino)][ColMarca];
        linhas_.erase(linhas_.begin() + destino);
    } else {
        // defineProximaLinha accepts any number, so the target is limited to the rows: 12 in a
        // grid of 7 becomes 7 and the line is appended.
        destino = std::clamp(proxima_, 0, static_cast<int>(linhas_.size()));
        ++proxima_;
    }
    linhas_.insert(linhas_.begin() + destino, l);
    calculaExtracto();
    return true;
}

bool LinhasDocumento::eliminaLinha(int linha) {
    if (!temLinha(linha)) return false;
    linhas_.erase(linhas_.begin() + linha);
    --proxima_;
    // the grid never shrinks below its first rows
    while (static_cast<int>(linhas_.size()) < kLinhasIniciais)
        linhas_.emplace_back();
    calculaExtracto();
    return true;
}

void LinhasDocumento::calculaExtracto() {
    const QString fLinha = QString::fromLatin1(kFormatoLinha);
    const QString fTotal = QString::fromLatin1(kFormatoTotal);
    Moeda totalD = 0, totalC = 0, saldo = 0;
    int r = 0;
    for (; r < static_cast<int>(linhas_.size()); ++r) {
        LinhaGrelha& l = linhas_[static_cast<std::size_t>(r)];
        // Rows below the first blank description are neither counted nor rewritten.
        if (l[ColDescricao].trimmed().isEmpty()) break;
        Moeda d = ValorMostrado(l[ColDebito]);
        Moeda c = ValorMostrado(l[ColCredito]);
        if (d < 0) d = 0;
        if (c < 0) c = 0;
        if (d != 0 || c != 0) {
            totalD += d;
            totalC += c;
            // Debits raise the balance and credits lower it: a debit of 100 and a credit of 30
            // give 70, and a further credit of 80 gives -10. Negative amounts were already turned
            // into zero above.
            saldo += d - c;
        }
        // The texts are rewritten in place and read again by the next call, so this format must
        // stay readable to ValorMostrado.
        l[ColDebito] = FormataMoeda(d, fLinha);
        l[ColCredito] = FormataMoeda(c, fLinha);
        l[ColSaldo] = FormataMoeda(saldo, fLinha);
    }
    // With no blank row left this is the row count, and the next insertion appends.
    proxima_ = r;
    tDebito_ = FormataMoeda(totalD, fTotal);
    tCredito_ = FormataMoeda(totalC, fTotal);
    tSaldo_ = FormataMoeda(saldo, fTotal);
}

void LinhasDocumento::limpa() {
    // Which rows go does not matter, since those that stay are blanked next.
    while (static_cast<int>(linhas_.size()) > kLinhasIniciais)
        linhas_.erase(linhas_.begin() + 1);
    for (LinhaGrelha& l : linhas_)
        l.fill(QStringLiteral(" "));
    while (static_cast<int>(linhas_.size()) < kLinhasIniciais) {
        linhas_.emplace_back();
        linhas_.back().fill(QStringLiteral(" "));
    }
    tDebito_ = tCredito_ = tSaldo_ = QStringLiteral("0");
}

} // namespace talvex::correspondence
