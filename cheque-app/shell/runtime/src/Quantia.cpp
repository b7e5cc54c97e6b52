// Reading and writing cheque amounts; see Quantia.h. The text is split into
// its whole figures and decimals before any number is made, so nothing is
// ever rounded and a text that fits no form is refused whole.
#include "talvex/runtime/Quantia.h"

#include "db/Currency.h"

#include <limits>

namespace talvex {

namespace {

bool eBranco(QChar c) {
    // The blanks a pasted amount carries between its thousands.
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool soAlgarismos(QStringView t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The whole part: plain figures, or groups of three after a first group
// of one to three, all separated by the same mark (a point or a blank).
bool leInteiros(QStringView t, QString& figuras) {
    figuras.clear();
    if (soAlgarismos(t)) {
        figuras = t.toString();
        return true;
    }
    QChar marca;
    qsizetype inicioGrupo = 0;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        const bool fim = i == t.size();
        if (!fim && t[i] >= u'0' && t[i] <= u'9') continue;
        if (!fim) {
            const QChar m = eBranco(t[i]) ? QChar(u' ') : t[i];
            if (m != u'.' && m != u' ') return false;
            if (marca.isNull()) marca = m;
            if (m != marca) return false;
        }
        const qsizetype tamanho = i - inicioGrupo;
        if (inicioGrupo == 0 ? (tamanho < 1 || tamanho > 3) : tamanho != 3) return false;
        figuras += t.mid(inicioGrupo, tamanho);
        inicioGrupo = i + 1;
    }
    return true;
}

} // namespace

LeituraQuantia LeQuantiaTexto(QStringView texto) {
    qsizetype a = 0, b = texto.size();
    while (a < b && (eBranco(texto[a]) || texto[a] == u'\t')) ++a;
    while (b > a && (eBranco(texto[b - 1]) || texto[b - 1] == u'\t')) --b;
    const QStringView t = texto.mid(a, b - a);
    if (t.isEmpty()) return {std::nullopt, ErroQuantia::Vazia};

    QStringView inteiros = t, decimais;
    const qsizetype virgula = t.indexOf(u',');
    if (virgula >= 0) {
        inteiros = t.left(virgula);
        decimais = t.mid(virgula + 1);
        if (!soAlgarismos(decimais)) return {std::nullopt, ErroQuantia::Ilegivel};
    } else {
        const qsizetype ponto = t.lastIndexOf(u'.');
        // One point with one or two figures after it is the decimal point.
        if (ponto >= 0 && t.indexOf(u'.') == ponto) {
            const QStringView depois = t.mid(ponto + 1);
            if (soAlgarismos(depois) && depois.size() <= 2) {
                inteiros = t.left(ponto);
                decimais = depois;
            } else if (soAlgarismos(depois) && soAlgarismos(t.left(ponto))) {
                // "1.234" is a thousand and more; "0.075" or "1234.567" can
                // only be decimals, too many of them.
                const QStringView antes = t.left(ponto);
                if (depois.size() > 3 || antes.size() > 3 || antes.front() == u'0')
                    return {std::nullopt, ErroQuantia::DecimaisAMais};
            }
        }
    }
    QString figuras;
    if (!leInteiros(inteiros, figuras)) return {std::nullopt, ErroQuantia::Ilegivel};
    // Grouped thousands never begin with a zero ("0.500.000").
    if (figuras.size() != inteiros.size() && figuras.front() == u'0')
        return {std::nullopt, ErroQuantia::Ilegivel};
    if (decimais.size() > 2) return {std::nullopt, ErroQuantia::DecimaisAMais};
    if (virgula >= 0 && decimais.isEmpty()) return {std::nullopt, ErroQuantia::Ilegivel};
    // Beyond 999.999.999.999 no cheque goes; stopping there keeps the sum
    // in range.
    while (figuras.size() > 1 && figuras.front() == u'0') figuras.remove(0, 1);
    if (figuras.size() > 12) return {std::nullopt, ErroQuantia::Ilegivel};
    Moeda v = figuras.toLongLong() * kMoedaUnidade;
    Moeda centimos = decimais.isEmpty() ? 0 : decimais.toString().toLongLong();
    if (decimais.size() == 1) centimos *= 10;
    v += centimos * 100;
    return {v, ErroQuantia::Nenhum};
}

std::optional<Moeda> LeQuantia(QStringView texto) {
    return LeQuantiaTexto(texto).valor;
}

std::optional<Moeda> LeQuantiaGuardada(QStringView texto) {
    const QStringView t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const qsizetype virgula = t.indexOf(u',');
    if (virgula >= 0) {
        if (t.size() - virgula - 1 <= 4)
            if (const auto v = LeMoedaRegional(t)) return v;
    } else if (t.count(u'.') <= 1) {
        if (const auto v = db::Currency::parse(t.toString())) return v->ten_thousandths;
    }
    return LeQuantia(t);
}

QString TextoQuantia(Moeda valor) {
    return FormataMoeda(valor, QString::fromLatin1(kPadraoValor));
}

QString QuantiaGuardada(Moeda valor) {
    return FormataMoeda(valor, u"0.00").replace(kSeparadorDecimal, u'.');
}

QString MostraQuantia(const QString& texto) {
    const std::optional<Moeda> v = LeQuantiaGuardada(texto);
    if (!v) return texto;
    return *v % 100 == 0 ? TextoQuantia(*v) : FormataMoeda(*v, u"##,###,###,##0.00##");
}

QString MensagemQuantia(ErroQuantia erro, const QString& texto) {
    const QString aspas = QStringLiteral("\"") + texto.trimmed() + QStringLiteral("\"");
    switch (erro) {
    case ErroQuantia::Nenhum:
        return {};
    case ErroQuantia::Vazia:
        return QStringLiteral("Falta a quantia do cheque.");
    case ErroQuantia::DecimaisAMais:
        return QStringLiteral("A quantia ") + aspas +
               QStringLiteral(" tem mais de duas casas decimais.\nEscreva os cêntimos com duas "
                              "casas, por exemplo 0,07.");
    case ErroQuantia::Ilegivel:
        break;
    }
    return QStringLiteral("A quantia ") + aspas +
           QStringLiteral(" não é um valor em euros que o programa saiba ler.\nEscreva-a, por "
                          "exemplo, como 1.234,56, 1234,56 ou 1 234,56.");
}

} // namespace talvex
