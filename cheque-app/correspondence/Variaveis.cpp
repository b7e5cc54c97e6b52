// The placeholder merge over a QTextDocument. See Variaveis.h.
//
// Each placeholder is searched forward from the start of the document; after
// a replacement the search goes on behind the value written, so every
// occurrence is met once, those before an earlier replacement included, and
// the value itself is never searched for the same placeholder.
#include "Variaveis.h"

#include <QTextCursor>
#include <QTextDocument>

namespace talvex::correspondence {

namespace {

const char* const kMeses[] = {"janeiro",  "fevereiro", "março",    "abril",
                              "maio",     "junho",     "julho",    "agosto",
                              "setembro", "outubro",   "novembro", "dezembro"};

const QString kEuro = QStringLiteral("€");

// Writes the lines block in place of the selected placeholder; the caret
// ends behind what was written.
void escreveLinhas(QTextCursor& c, const std::vector<LinhaGrelha>& linhas) {
    QTextCharFormat negrito;
    negrito.setFontFamilies(QStringList{QStringLiteral("Arial")});
    negrito.setFontPointSize(10);
    negrito.setFontWeight(QFont::Bold);
    c.mergeCharFormat(negrito);
    QTextCharFormat f = c.charFormat();
    f.merge(negrito);

    bool primeira = true;
    for (std::size_t r = 1; r < linhas.size(); ++r) {
        const LinhaGrelha& l = linhas[r];
        if (l[ColDescricao].trimmed().isEmpty()) break;
        QString texto = QString(12, u' ') + l[ColDescricao] + QStringLiteral(" com o valor ");
        // the first write replaces the placeholder, the others follow at the caret
        c.insertText(texto, f);
        primeira = false;
        if (ValorMostrado(l[ColDebito]) > 0) {
            c.insertText(QStringLiteral("em débito de ") + l[ColDebito] + kEuro, f);
            c.insertBlock(c.blockFormat(), f);
        }
        if (ValorMostrado(l[ColCredito]) > 0) {
            c.insertText(QStringLiteral("em crédito de ") + l[ColCredito] + kEuro, f);
            c.insertBlock(c.blockFormat(), f);
        }
    }
    if (primeira) c.removeSelectedText(); // no lines: the placeholder goes, as an empty value does
    QTextCharFormat semNegrito;
    semNegrito.setFontWeight(QFont::Normal);
    c.mergeCharFormat(semNegrito); // the caret only: nothing is selected now
}

} // namespace

QString DataPorExtenso(const QDate& data) {
    if (!data.isValid()) return {};
    return QStringLiteral("%1 %2 %3")
        .arg(data.day(), 2, 10, QChar(u'0'))
        .arg(QString::fromUtf8(kMeses[data.month() - 1]))
        .arg(data.year(), 4, 10, QChar(u'0'));
}

QString ValorVariavel(int i, const DadosAviso& d) {
    switch (i) {
    case 0:
        return d.numero;
    case 1:
        return d.nome;
    case 2:
        return d.morada;
    case 3:
        return d.localidade;
    case 4:
        return d.cp;
    case 5:
        return DataPorExtenso(d.data);
    case 7:
        return d.totalDebito + kEuro;
    case 8:
        return d.totalCredito + kEuro;
    case 9:
        return d.quantia + kEuro;
    case 10:
        return d.assunto;
    case 11:
        return d.referencia;
    case 12:
        return d.chequeN;
    case 13:
        return d.banco;
    default:
        return {};
    }
}

void SubstituiVariaveis(QTextDocument& doc, const DadosAviso& d) {
    for (int i = 0; i < static_cast<int>(kVariaveis.size()); ++i) {
        const QString valor = ValorVariavel(i, d);
        int desde = 0;
        for (;;) {
            QTextCursor c = doc.find(kVariaveis[static_cast<std::size_t>(i)], desde,
                                     QTextDocument::FindWholeWords);
            if (c.isNull()) break;
            if (i == 6) {
                escreveLinhas(c, d.linhas);
            } else {
                const QTextCharFormat f = c.charFormat();
                c.insertText(valor, f);
            }
            desde = c.position();
        }
    }
}

} // namespace talvex::correspondence
