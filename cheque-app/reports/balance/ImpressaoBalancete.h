// The trial balance printout (the button "&Imprimir" of Balanco_CL): a
// heading on every page, one line per account row of the grid with the
// account's name from RsClientes, the six totals and a closing line, in
// twips on the program's printer, font Arial. A page is full once a line
// brings the print position to 15000 twips; the pages are one print
// document. An account of the grid that RsClientes lacks stops the
// printout with "Não encontrei a conta" (the pages printed so far are sent).
// Throws print::PrintError and db::DbError.
#pragma once

#include "Balancete.h"

#include "print/Printer.h"

#include <QDate>
#include <array>

namespace talvex::reports {

struct ConteudoBalancete {
    const std::vector<LinhaBalancete>* linhas = nullptr; // grid rows 1..
    std::array<QString, 6> totais;                       // the total labels as shown
    QDate desde, ate;
    QString nomeEmpresa;
};

// Right edges of the six amount columns.
inline constexpr std::array<double, 6> kMargensBalancete_twips = {5250, 6500,  7750,
                                                                  9000, 10250, 11500};

void ImprimeBalancete(print::Printer& p, const ConteudoBalancete& c, double larguraPagina_twips);

} // namespace talvex::reports
