// The account statements printout (the button "&Imprimir" of
// Cli_ListExtratos): a heading on every page, the listing's rows from row 2
// (the first separator is not printed) in fixed columns, a filled bar for
// each later separator, a continuation line at the foot of each full page,
// the grand totals and a closing line; from the grid model and the form's
// controls only, in twips on the program's printer, font Arial. A page is
// full once a row brings the print position to 15000 twips; the pages are
// one print document. Throws print::PrintError.
#pragma once

#include "Extractos.h"

#include "print/Printer.h"

#include <QImage>

namespace talvex::reports {

inline const QString kLegendaExtractos = QStringLiteral("Listagens de Extractos de Movimentos");

struct ConteudoExtractos {
    const Extractos* extractos = nullptr;
    QString contaX, contaY;
    QDate desde, ate;
    QString totalDebito, totalCredito, totalSaldo; // the labels as shown
    QString nomeEmpresa;
    QImage certo, cruz; // the tick and cross pictures
};

void ImprimeExtractos(print::Printer& p, const ConteudoExtractos& c, double larguraPagina_twips);

} // namespace talvex::reports
