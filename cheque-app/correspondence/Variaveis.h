// The placeholders of letter and notice texts and their merge
// (SubstituiVariaveis).
//
// A placeholder is a name between "(#" and "#)". The payment notice's
// preview and print and the cheque letter load a text into the text
// processor's document, fill DadosAviso from the notice's boxes and call
// SubstituiVariaveis, which replaces every known placeholder, in the fixed
// order of kVariaveis, each completely before the next. Unknown
// placeholders stay as typed.
// Invariants: the search is whole-word and ignores letter case; each value
// takes the character format of the placeholder it replaces; a value is
// never searched again for its own placeholder, so a value holding that
// placeholder cannot make the merge repeat without end.
#pragma once

#include "LinhasDocumento.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

class QTextDocument;

namespace talvex::correspondence {

// The fourteen placeholders, in merge order (also the "&Variáveis" menu's).
inline const std::array<QString, 14> kVariaveis = {
    QStringLiteral("(#AvpagaNº#)"),        QStringLiteral("(#Nome#)"),
    QStringLiteral("(#Morada#)"),          QStringLiteral("(#Localidade#)"),
    QStringLiteral("(#Cpostal#)"),         QStringLiteral("(#DataActual#)"),
    QStringLiteral("(#LinhasDocumento#)"), QStringLiteral("(#TotalDébito#)"),
    QStringLiteral("(#TotalCrédito#)"),    QStringLiteral("(#TotalFinal#)"),
    QStringLiteral("(#Assunto#)"),         QStringLiteral("(#NossaReferencia#)"),
    QStringLiteral("(#ChequeNúmero#)"),    QStringLiteral("(#NomeBanco#)"),
};

// What the merge reads of the payment notice (and, for the total, of the
// cheque form), each as its box shows it.
struct DadosAviso {
    QString numero;                  // numero
    QString nome;                    // Nome
    QString morada;                  // morada
    QString localidade;              // localidade
    QString cp;                      // cp
    QDate data;                      // DataAv
    std::vector<LinhaGrelha> linhas; // Listagem, row 0 being the cheque line
    QString totalDebito;             // Tdébito
    QString totalCredito;            // Tcrédito
    QString quantia;                 // the cheque form's quantia
    QString assunto;                 // Nassunto
    QString referencia;              // Nreferencia
    QString chequeN;                 // ChequeN
    QString banco;                   // Banco
};

// "dd mmmm yyyy" with the month's name in Portuguese ("05 março 2007").
QString DataPorExtenso(const QDate& data);

// The value written for placeholder i of kVariaveis (not for the lines
// block, index 6).
QString ValorVariavel(int i, const DadosAviso& d);

// Merges every known placeholder of `doc` in place.
void SubstituiVariaveis(QTextDocument& doc, const DadosAviso& d);

} // namespace talvex::correspondence
