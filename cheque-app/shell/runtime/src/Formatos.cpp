// Regional formats of the cheque program: number patterns, dates, the two
// readings of numbers from text and the sign blank.
//
// Every number goes through a decimal digit string (digits and the place of
// the point) so that rounding happens on decimal figures, never on binary
// fractions; doubles enter it through their 15 significant figures, the
// precision the patterns were always written with. No locale is consulted:
// std::to_chars/std::from_chars are locale-independent.
#include "talvex/runtime/Formatos.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace talvex {
namespace {

// |value| = 0.d1 d2 d3 ... * 10^ponto, i.e. the first `ponto` digits are
// the whole part (ponto may be <= 0 or beyond the digits).
struct Decimal {
    // Held apart from the figures, so a value rounded down to zero can still carry it;
    // aplicaPadrao therefore also checks that figures remain before writing a minus.
    bool negativo = false;
    std::string digitos; // no leading zeros; empty for zero
    // 12.5 is held as "125" with ponto 2, and 0.05 as "5" with ponto -1.
    int ponto = 0;
};

// Brings a value to its one canonical form, which lets the other helpers test for zero with
// digitos.empty(). Dropping a leading zero moves the point, dropping a trailing one does not:
// "00120" with ponto 3 becomes "12" with ponto 1, still 1.2.
void normaliza(Decimal& d) {
    std::size_t i = 0;
    while (i < d.digitos.size() && d.digitos[i] == '0')
        ++i;
    d.digitos.erase(0, i);
    d.ponto -= static_cast<int>(i);
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    if (d.digitos.empty()) d.ponto = 0;
}

// A Moeda counts ten-thousandths, so the point stands four figures from the right: 12345 gives
// ponto 1, that is 1.2345, and 5 gives ponto -3, that is 0.0005.
Decimal deMoeda(Moeda v) {
    Decimal d;
    d.negativo = v < 0;
    // Magnitude without overflow on the most negative value.
    const unsigned long long mag =
        v < 0 ? static_cast<unsigned long long>(-(v + 1)) + 1 : static_cast<unsigned long long>(v);
    d.digitos = std::to_string(mag);
    d.ponto = static_cast<int>(d.digitos.size()) - 4;
    normaliza(d);
    return d;
}

// The value must be finite, since the parsing below relies on an exponent being present; Formata
// and TextoNumero check this first. Precision 14 in scientific form means 15 significant figures,
// so 0.1 + 0.2 arrives as plain "3" with ponto 0.
Decimal deDouble(double v) {
    Decimal d;
    d.negativo = std::signbit(v);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string s(buf, r.ptr);
    const auto e = s.find('e');
    const int exp = std::stoi(s.substr(e + 1));
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digitos.push_back(s[i]);
    // Scientific form has one figure before the point, Decimal has none, hence the extra one:
    // 1234.5 is written 1.2345e+03 and gets ponto 4.
    d.ponto = exp + 1;
    normaliza(d);
    return d;
}

// Rounds to `casas` decimals: halves away from zero or to even.
void arredonda(Decimal& d, int casas, bool parAoMeio) {
    const int manter = d.ponto + casas; // digits kept
    // Nothing to cut off. This also guarantees that the figure at index manter exists for the code
    // below.
    if (static_cast<int>(d.digitos.size()) <= manter) return;
    // The first figure lies beyond the rounding place, so the value is under half a unit: 0.0004
    // at two decimals has ponto -3, manter -1, and becomes zero. With manter 0 the first figure
    // itself still decides, so 0.005 can become 0.01.
    if (manter < 0) {
        d.digitos.clear();
        d.ponto = 0;
        return;
    }
    const char seguinte = d.digitos[manter];
    bool resto = false;
    for (std::size_t i = manter + 1; i < d.digitos.size(); ++i)
        if (d.digitos[i] != '0') resto = true;
    std::string kept = d.digitos.substr(0, manter);
    bool sobe = seguinte > '5' || (seguinte == '5' && (resto || !parAoMeio));
    // An exact half goes up only when the last kept figure is odd. At four decimals 0.00015
    // becomes 0.0002, while 0.00005 keeps no figure, counts as even and becomes zero.
    if (seguinte == '5' && !resto && parAoMeio) {
        const int ultimo = kept.empty() ? 0 : kept.back() - '0';
        sobe = (ultimo % 2) == 1;
    }
    // Carries through trailing nines. 9.995 at two decimals keeps "999", which turns to "000"; a 1
    // is then put in front and the point moves one place, giving 10.
    if (sobe) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[i];
        } else {
            kept.insert(kept.begin(), '1');
            ++d.ponto;
        }
    }
    d.digitos = kept;
    normaliza(d);
}

// Whole part's figures ("" for 0) and `casas` decimal figures.
std::string parteInteira(const Decimal& d) {
    if (d.ponto <= 0) return {};
    std::string s = d.digitos.substr(0, std::min<std::size_t>(d.ponto, d.digitos.size()));
    // Puts back the zeros normaliza removed: 1200 is held as "12" with ponto 4, so two zeros are
    // appended.
    s.append(d.ponto - s.size(), '0');
    return s;
}

std::string parteDecimal(const Decimal& d, int casas) {
    std::string s;
    for (int i = 0; i < casas; ++i) {
        // A negative index stands for a zero between the point and the first figure, and one past
        // the end for a dropped trailing zero. For 0.05 at two decimals the indexes -1 and 0 give
        // "05".
        const int idx = d.ponto + i;
        s.push_back(idx >= 0 && idx < static_cast<int>(d.digitos.size()) ? d.digitos[idx] : '0');
    }
    return s;
}

bool eMarcador(QChar c) {
    return c == u'0' || c == u'#';
}

// Splits the pattern into leading text, placeholders and trailing text, then fills the
// placeholders from the rounded figures. With "#,##0.00" the value 1234.5678 gives the whole
// figures "1234", grouped after the 1, and the decimals "57". The Decimal is taken by value
// because it is changed on the way.
QString aplicaPadrao(Decimal d, QStringView padrao) {
    // Literal text before the first and after the last placeholder.
    qsizetype primeiro = -1, ultimo = -1;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao[i];
        if (eMarcador(c) || c == u'.' || c == u',') {
            if (primeiro < 0) primeiro = i;
            ultimo = i;
        }
    }
    // Without a placeholder the pattern is plain text and comes back as it is, with neither number
    // nor sign.
    if (primeiro < 0) return padrao.toString();
    const QStringView antes = padrao.left(primeiro);
    const QStringView depois = padrao.mid(ultimo + 1);
    const QStringView corpo = padrao.mid(primeiro, ultimo - primeiro + 1);
    // Shifting the point before arredonda makes the pattern's decimals count on the percentage:
    // 0.125 is rounded as 12.5.
    if (padrao.contains(u'%')) d.ponto += 2;

    const qsizetype pos = corpo.indexOf(u'.');
    const QStringView inteiro = pos < 0 ? corpo : corpo.left(pos);
    const QStringView decimal = pos < 0 ? QStringView() : corpo.mid(pos + 1);
    int zerosInteiro = 0;
    bool agrupa = false;
    bool marcadorVisto = false;
    for (QChar c : inteiro) {
        if (c == u'0') ++zerosInteiro;
        // A comma only switches grouping on, and only after a placeholder; its exact position has
        // no effect, as groups are always of three.
        if (c == u',' && marcadorVisto) agrupa = true;
        if (eMarcador(c)) marcadorVisto = true;
    }
    int casas = 0, casasObrigatorias = 0;
    for (QChar c : decimal) {
        if (eMarcador(c)) {
            ++casas;
            // The last 0 fixes how many decimals must stay: "0.0#" keeps at least one, "0.#0"
            // keeps both.
            if (c == u'0') casasObrigatorias = casas;
        }
    }

    // Display rounds halves away from zero, unlike paraMoeda, which rounds them to even. It must
    // come before the figures are taken, since a carry can lengthen the whole part.
    arredonda(d, casas, false);
    std::string inteiros = parteInteira(d);
    if (static_cast<int>(inteiros.size()) < zerosInteiro)
        inteiros.insert(0, zerosInteiro - inteiros.size(), '0');
    std::string decimais = parteDecimal(d, casas);
    while (static_cast<int>(decimais.size()) > casasObrigatorias && decimais.back() == '0')
        decimais.pop_back();

    QString out;
    out.reserve(padrao.size() + 8);
    // Tested after rounding, so -0.001 under "0.00" shows no minus. The sign goes before the
    // pattern's leading text.
    if (d.negativo && !d.digitos.empty()) out += u'-';
    out += antes;
    for (std::size_t i = 0; i < inteiros.size(); ++i) {
        // Counts the figures still to come: in "1234567" the separator falls before the 2 and
        // before the 5.
        if (agrupa && i > 0 && (inteiros.size() - i) % 3 == 0) out += kSeparadorMilhares;
        out += QChar(inteiros[i]);
    }
    // Follows the pattern, not the value: 5 under "0.##" keeps the separator although both
    // decimals were dropped.
    if (pos >= 0) out += kSeparadorDecimal;
    out += QString::fromLatin1(decimais.data(), static_cast<qsizetype>(decimais.size()));
    out += depois;
    return out;
}

bool eBranco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool eAlgarismo(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The number a text begins with, as sign, figures and decimal exponent.
struct Lido {
    bool negativo = false;
    // Kept as read, leading zeros included, because deLido takes the place of the point from the
    // length of inteiros.
    std::string inteiros, decimais;
    long expoente = 0;
};

// Reads as far as the text makes a number and ignores the rest, skipping blanks even between
// figures: "1 234.5abc" gives 1234.5. The decimal mark here is the point, not the regional
// separator that leRegional expects.
Lido leInicial(QStringView texto) {
    Lido l;
    qsizetype i = 0;
    auto salta = [&] {
        while (i < texto.size() && eBranco(texto[i]))
            ++i;
    };
    salta();
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) {
        l.negativo = texto[i] == u'-';
        ++i;
    }
    salta();
    while (i < texto.size() && eAlgarismo(texto[i])) {
        l.inteiros.push_back(static_cast<char>(texto[i].unicode()));
        ++i;
        salta();
    }
    if (i < texto.size() && texto[i] == u'.') {
        ++i;
        salta();
        while (i < texto.size() && eAlgarismo(texto[i])) {
            l.decimais.push_back(static_cast<char>(texto[i].unicode()));
            ++i;
            salta();
        }
    }
    // Without any figure the sign is dropped too, so "-" and "abc" both read as plain zero.
    if (l.inteiros.empty() && l.decimais.empty()) return Lido{};
    if (i < texto.size()) {
        const QChar e = texto[i].toUpper();
        if (e == u'E' || e == u'D') {
            // An exponent letter with no figures after it is ignored: "12e" is read as 12.
            qsizetype j = i + 1;
            while (j < texto.size() && eBranco(texto[j]))
                ++j;
            bool negExp = false;
            if (j < texto.size() && (texto[j] == u'-' || texto[j] == u'+')) {
                negExp = texto[j] == u'-';
                ++j;
            }
            long exp = 0;
            bool algum = false;
            while (j < texto.size() && (eAlgarismo(texto[j]) || eBranco(texto[j]))) {
                if (eAlgarismo(texto[j])) {
                    // The cap keeps a long run of exponent figures from overflowing, and lets
                    // deLido convert the result to int.
                    exp = std::min<long>(exp * 10 + (texto[j].unicode() - u'0'), 100000);
                    algum = true;
                }
                ++j;
            }
            if (algum) l.expoente = negExp ? -exp : exp;
        }
    }
    return l;
}

Decimal deLido(const Lido& l) {
    Decimal d;
    d.negativo = l.negativo;
    d.digitos = l.inteiros + l.decimais;
    // The exponent simply moves the point: "12.5e3" has the figures "125" and ponto 2 + 3 = 5,
    // which is 12500.
    d.ponto = static_cast<int>(l.inteiros.size()) + static_cast<int>(l.expoente);
    normaliza(d);
    return d;
}

double paraDouble(const Decimal& d) {
    if (d.digitos.empty()) return d.negativo ? -0.0 : 0.0;
    std::string s = "0." + d.digitos + "e" + std::to_string(d.ponto);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars leaves v unchanged when out of range, so the side of the point decides: too large
    // becomes infinity, too small becomes zero.
    if (r.ec == std::errc::result_out_of_range)
        v = d.ponto > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return d.negativo ? -v : v;
}

// Rounds to the four decimals a Moeda holds, halves to even, and gives nullopt when the count does
// not fit.
std::optional<Moeda> paraMoeda(Decimal d) {
    arredonda(d, 4, true);
    if (d.digitos.empty()) return Moeda{0};
    // 12.5 has ponto 2, so six figures are built: "125" and three filled zeros make 125000.
    const int figuras = d.ponto + 4; // figures of the count of ten-thousandths
    // Also bounds the loop, so a huge exponent is refused before any figure is worked through.
    if (figuras > 19) return std::nullopt;
    unsigned long long n = 0;
    for (int i = 0; i < figuras; ++i) {
        const int dig = i < static_cast<int>(d.digitos.size()) ? d.digitos[i] - '0' : 0;
        // Tested before multiplying, as unsigned arithmetic would wrap round silently.
        if (n > (std::numeric_limits<unsigned long long>::max() - dig) / 10) return std::nullopt;
        n = n * 10 + dig;
    }
    const unsigned long long limite =
        static_cast<unsigned long long>(std::numeric_limits<Moeda>::max()) + (d.negativo ? 1 : 0);
    if (n > limite) return std::nullopt;
    // The negative range reaches one further than the positive, and that magnitude cannot be held
    // as a positive Moeda, so the minimum is returned directly.
    if (d.negativo) return n == limite ? std::numeric_limits<Moeda>::min() : -static_cast<Moeda>(n);
    return static_cast<Moeda>(n);
}

// A whole text in the regional format, or nullopt.
std::optional<Decimal> leRegional(QStringView texto) {
    // The whole text must fit, unlike in leInicial. Thousands separators are skipped wherever they
    // follow a first figure; the size of the groups is not checked.
    texto = texto.trimmed();
    qsizetype i = 0;
    Decimal d;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) {
        d.negativo = texto[i] == u'-';
        ++i;
    }
    std::string inteiros, decimais;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (eAlgarismo(c))
            inteiros.push_back(static_cast<char>(c.unicode()));
        else if (c == kSeparadorMilhares && !inteiros.empty())
            continue;
        else
            break;
    }
    if (i < texto.size() && texto[i] == kSeparadorDecimal) {
        for (++i; i < texto.size() && eAlgarismo(texto[i]); ++i)
            decimais.push_back(static_cast<char>(texto[i].unicode()));
    }
    // Refuses leftover text and text without figures. One side of the decimal separator is enough,
    // so a missing whole part or missing decimals are accepted.
    if (i != texto.size() || (inteiros.empty() && decimais.empty())) return std::nullopt;
    d.digitos = inteiros + decimais;
    d.ponto = static_cast<int>(inteiros.size());
    normaliza(d);
    return d;
}

} // namespace

QString Formata(double valor, QStringView padrao) {
    if (!std::isfinite(valor)) return {};
    return aplicaPadrao(deDouble(valor), padrao);
}

QString FormataMoeda(Moeda valor, QStringView padrao) {
    return aplicaPadrao(deMoeda(valor), padrao);
}

QString TextoNumero(double valor) {
    if (!std::isfinite(valor)) return {};
    const Decimal d = deDouble(valor);
    if (d.digitos.empty()) return QStringLiteral("0");
    std::string inteiros = parteInteira(d);
    // Just enough decimals for every figure: 0.05 needs 1 - (-1) = 2, while 1200 gives 2 - 4 and
    // is held at none.
    const int casas = std::max(0, static_cast<int>(d.digitos.size()) - d.ponto);
    const std::string decimais = parteDecimal(d, casas);
    QString out;
    if (d.negativo) out += u'-';
    out += inteiros.empty() ? QStringLiteral("0") : QString::fromLatin1(inteiros.c_str());
    if (!decimais.empty()) {
        out += kSeparadorDecimal;
        out += QString::fromLatin1(decimais.c_str());
    }
    return out;
}

QString FormataData(const QDate& data) {
    if (!data.isValid()) return {};
    return QStringLiteral("%1-%2-%3")
        .arg(data.day(), 2, 10, QChar(u'0'))
        .arg(data.month(), 2, 10, QChar(u'0'))
        .arg(data.year(), 4, 10, QChar(u'0'));
}

// Reads day, month and year in that order, in one pass. Either mark may separate them, but each
// needs a figure before it.
std::optional<QDate> LeData(QStringView texto) {
    texto = texto.trimmed();
    int partes[3] = {0, 0, 0};
    int figuras[3] = {0, 0, 0};
    int parte = 0;
    for (QChar c : texto) {
        if (eAlgarismo(c)) {
            // Stopping at four figures also keeps the running value small.
            if (++figuras[parte] > 4) return std::nullopt;
            partes[parte] = partes[parte] * 10 + (c.unicode() - u'0');
        } else if ((c == u'-' || c == u'/') && parte < 2 && figuras[parte] > 0) {
            ++parte;
        } else {
            return std::nullopt;
        }
    }
    // Day and month may have one or two figures, the year must have four: "5/3/2024" is read,
    // "05-03-24" is refused.
    if (parte != 2 || figuras[0] > 2 || figuras[1] > 2 || figuras[2] != 4) return std::nullopt;
    const QDate d(partes[2], partes[1], partes[0]);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Has no failure result: text that does not begin with a number gives 0.
double ValorInicial(QStringView texto) {
    return paraDouble(deLido(leInicial(texto)));
}

// Text without a number gives zero; nullopt here means only that the amount is out of range.
std::optional<Moeda> MoedaInicial(QStringView texto) {
    return paraMoeda(deLido(leInicial(texto)));
}

std::optional<double> LeNumeroRegional(QStringView texto) {
    auto d = leRegional(texto);
    if (!d) return std::nullopt;
    return paraDouble(*d);
}

// nullopt covers both a text that does not fit the format and an amount out of range.
std::optional<Moeda> LeMoedaRegional(QStringView texto) {
    auto d = leRegional(texto);
    if (!d) return std::nullopt;
    return paraMoeda(*d);
}

// The blank stands where a minus would, so numbers of equal length line up whatever their sign.
QString TextoComSinal(std::int64_t n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

std::optional<std::int16_t> ArredondaInteiro16(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<std::int16_t>::min() ||
        r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> ArredondaInteiro32(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

} // namespace talvex
