// The cheque letter's fields and its print. See CartaCheque.h.
#include "CartaCheque.h"

#include "talvex/runtime/Quantia.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace talvex::correspondence {

namespace {

// Prints a letter that carries its own cheque: the merged text goes to the printer first, then the
// cheque's fields are added to the same print job, which is ended only when both have worked. An
// amount or date that cannot be used raises an error before any field is drawn. The fields are
// placed from the origins given by the printer driver, and the printer's font is shared state, so
// the drawing steps depend on their order.
constexpr Moeda kLimiteValor = Moeda{10'000'000} * kMoedaUnidade;

void escreve(print::Printer& p, double x, double y, const QString& texto) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(texto, false);
}

} // namespace

CamposCarta PreparaCamposCarta(const DadosChequeImpressao& cheque) {
    CamposCarta c;
    // A blank amount counts as zero; one that cannot be read gives nullopt and is refused below.
    const std::optional<Moeda> quantia =
        cheque.Quantia.trimmed().isEmpty() ? Moeda{0} : LeQuantia(cheque.Quantia);
    if (!quantia || *quantia >= kLimiteValor || *quantia < 0)
        throw ErroCorrespondencia(kErroOverflow, QStringLiteral("o valor não cabe no cheque"));
    c.quantia = *quantia;
    // With ten thousand units to the euro, 1234.5650 is 12345650, which becomes 123457 cents and
    // the text 0001234.57.
    const Moeda centimos = (c.quantia + 50) / 100; // halves away from zero
    c.valor10 = QStringLiteral("%1.%2")
                    .arg(centimos / 100, 7, 10, QChar(u'0'))
                    .arg(centimos % 100, 2, 10, QChar(u'0'));

    c.local = cheque.Emissao.trimmed();

    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList partes = cheque.DataTexto.trimmed().split(brancos, Qt::SkipEmptyParts);
    QDate data;
    // The parts are day, month and year: "5 3 2024" becomes 20240305. A part that is not a number
    // converts to 0, which makes the date invalid.
    if (partes.size() == 3) data = QDate(partes[2].toInt(), partes[1].toInt(), partes[0].toInt());
    if (!data.isValid())
        throw ErroCorrespondencia(kErroTipo, QStringLiteral("a data do cheque não é válida"));
    c.data8 = data.toString(QStringLiteral("yyyyMMdd"));

    c.ordem = cheque.Ordem;
    c.extenso = cheque.Extenso;
    if (!c.extenso.isEmpty()) c.extenso[0] = c.extenso[0].toUpper();
    return c;
}

void DesenhaCamposCarta(print::Printer& p, const DriverImpressora& d, const CamposCarta& c) {
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(12);
    p.setFontBold(true);

    // amount: box 1 always "0", then the seven integer figures and the two
    // decimals; the separator (character 8) is not drawn
    const double xValor = d.CinicioH(1), yValor = d.CinicioV(1);
    escreve(p, xValor + kCaixasValor_twips[0], yValor, QStringLiteral("0"));
    // For 0001234.57 these seven boxes get 0001234, and the last two get 5 and 7.
    for (int i = 0; i < 7; ++i)
        escreve(p, xValor + kCaixasValor_twips[static_cast<std::size_t>(i + 1)], yValor,
                c.valor10.mid(i, 1));
    escreve(p, xValor + kCaixasValor_twips[8], yValor, c.valor10.mid(8, 1));
    escreve(p, xValor + kCaixasValor_twips[9], yValor, c.valor10.mid(9, 1));

    // Subtracting half the width centres the place on its origin; the width depends on the font
    // set above.
    escreve(p, d.CinicioH(2) - p.textWidth(c.local) / 2, d.CinicioV(2), c.local);

    for (int i = 0; i < 8; ++i)
        escreve(p, d.CinicioH(3) + kCaixasData_twips[static_cast<std::size_t>(i)], d.CinicioV(3),
                c.data8.mid(i, 1));

    p.setFontSize(11);
    escreve(p, d.CinicioH(4), d.CinicioV(4), c.ordem);

    double desvio = 0;
    const Moeda um = kMoedaUnidade;
    // Larger amounts take smaller type and a vertical offset: 250 euros print at 12 bold, 2500 at
    // 11 plain with 20, and 250000 at 9 plain with 40. Below one euro the payee's font stays in
    // use.
    if (c.quantia >= um && c.quantia < 1000 * um) {
        p.setFontSize(12);
        p.setFontBold(true);
    } else if (c.quantia >= 1000 * um && c.quantia < 100000 * um) {
        p.setFontSize(11);
        p.setFontBold(false);
        desvio = 20;
    } else if (c.quantia >= 100000 * um) {
        p.setFontSize(9);
        p.setFontBold(false);
        desvio = 40;
    }
    escreve(p, d.CinicioH(5), d.CinicioV(5) + desvio, c.extenso);
}

void ImprimeCartaCheque(const QTextDocument& documentoFundido, ImpressoraTexto& impressora,
                        const DriverImpressora& d, const DadosChequeImpressao& cheque) {
    try {
        impressora.setOrientation(print::Orientation::Portrait);
        ImprimeRTF(documentoFundido, impressora, kMargemImpressao_twips, kMargemImpressao_twips,
                   kMargemImpressao_twips, kMargemImpressao_twips);
        const CamposCarta campos = PreparaCamposCarta(cheque);
        DesenhaCamposCarta(impressora, d, campos);
        impressora.endDoc();
    } catch (...) {
        // a letter without its cheque is never sent to the printer
        try {
            // An error while aborting is swallowed so that the throw below passes on the original
            // one.
            impressora.abortaDocumento();
        } catch (...) {
        }
        throw;
    }
}

} // namespace talvex::correspondence
