// The amount in words: one group of three figures at a time, then the
// groups of millions, thousands and units joined with their words, the
// euros and the cents.
//
// The joiners keep their blanks exactly (" milhão e ", " mil e ", " um
// euro"); the blanks left at either end are trimmed at the very end, which
// is how the leading "um" of mil and of one euro disappears.
#include "talvex/words/Extenso.h"

#include "talvex/runtime/Quantia.h"

#include <array>

namespace talvex {
namespace {

constexpr std::array<const char16_t*, 10> kCentenas = {
    u"",           u"cento",      u"duzentos",   u"trezentos",  u"quatrocentos",
    u"quinhentos", u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};
constexpr std::array<const char16_t*, 10> kDezenas = {
    u"",          u"",         u"vinte",   u"trinta",  u"quarenta",
    u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa"};
constexpr std::array<const char16_t*, 10> kUnidades = {
    u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove"};
constexpr std::array<const char16_t*, 10> kDez = {
    u"dez",    u"onze",      u"doze",      u"treze",   u"catorze",
    u"quinze", u"dezasseis", u"dezassete", u"dezoito", u"dezanove"};

QString junta(const QString& a, const QString& b) {
    if (!a.isEmpty() && !b.isEmpty()) return a + QStringLiteral(" e ") + b;
    return a + b;
}

} // namespace

QString CentenaPorExtenso(int grupo) {
    if (grupo < 0 || grupo > 999) return {};
    if (grupo == 100) return QStringLiteral("cem");
    const int h = grupo / 100, t = (grupo / 10) % 10, u = grupo % 10;
    const QString dezenas =
        junta(QString::fromUtf16(kCentenas[h]), QString::fromUtf16(kDezenas[t]));
    return junta(dezenas, QString::fromUtf16(t == 1 ? kDez[u] : kUnidades[u]));
}

QString ExtensoDeQuantia(Moeda quantia) {
    // Magnitude in ten-thousandths without overflow, then whole cents with
    // halves away from zero.
    const bool negativo = quantia < 0;
    const unsigned long long mag = negativo ? static_cast<unsigned long long>(-(quantia + 1)) + 1
                                            : static_cast<unsigned long long>(quantia);
    const unsigned long long centimos = (mag + 50) / 100;
    if (centimos > static_cast<unsigned long long>(kMaiorQuantia / 100)) return {};
    if (centimos == 0) return QStringLiteral("zero");

    const unsigned long long euros = centimos / 100;
    const int cent = static_cast<int>(centimos % 100);
    const QString um = QStringLiteral("um");

    QString w;
    const QString m = CentenaPorExtenso(static_cast<int>(euros / 1000000));
    if (!m.isEmpty())
        w = m + (m == um ? QStringLiteral(" milhão e ") : QStringLiteral(" milhões e "));
    QString k = CentenaPorExtenso(static_cast<int>((euros / 1000) % 1000));
    if (!k.isEmpty()) {
        if (k == um && w.isEmpty()) k.clear();
        w += k + QStringLiteral(" mil e ");
    }
    QString n = CentenaPorExtenso(static_cast<int>(euros % 1000));
    if (!n.isEmpty()) {
        if (n == um && w.isEmpty()) n.clear();
        w += n;
    }
    if (w.endsWith(QStringLiteral(" e "))) w.chop(3);
    if (w.endsWith(QStringLiteral("milhão")) || w.endsWith(QStringLiteral("milhões")))
        w += QStringLiteral(" de");
    if (euros != 0) {
        w += QStringLiteral(" euros");
        if (w == QStringLiteral(" euros")) w = QStringLiteral(" um euro");
    }
    const QString c = CentenaPorExtenso(cent);
    if (!c.isEmpty()) {
        if (!w.isEmpty()) w += QStringLiteral(" e ");
        w += c + QStringLiteral(" centimo");
        if (cent != 1) w += u's';
    }
    w = w.trimmed();
    return negativo ? QStringLiteral("menos ") + w : w;
}

QString QuantiaPorExtenso(QStringView textoQuantia) {
    if (textoQuantia.trimmed().isEmpty()) return ExtensoDeQuantia(0);
    // The amount as the box and every list read it; words of a text that is
    // no amount would be words of some other amount.
    const std::optional<Moeda> quantia = LeQuantia(textoQuantia);
    if (!quantia) return {};
    return ExtensoDeQuantia(*quantia);
}

QString Capitaliza(const QString& extenso) {
    if (extenso.isEmpty()) return extenso;
    return extenso.left(1).toUpper() + extenso.mid(1);
}

} // namespace talvex
