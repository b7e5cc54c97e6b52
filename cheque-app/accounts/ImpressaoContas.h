// The two printouts of the accounts windows, in twips on the program's
// printer, font Arial, without a dialog:
//   ImprimeTitulares - the list of account holders ("&Imprimir" of the
//     account records window), one line per account of clientes, read
//     through RsClientes (left after its last row);
//   ImprimeExtracto - the statement the movements window shows, from its
//     grid model and total labels (no database access).
// A page is full once a line brings the print position to 15000 twips or
// beyond; every page is a print document of its own.
#pragma once

#include "Extracto.h"

#include "print/Printer.h"

#include <QImage>
#include <QString>
#include <functional>

namespace talvex::accounts {

inline constexpr double kFimPaginaContas_twips = 15000;

// Throws db::DbError and print::PrintError.
void ImprimeTitulares(print::Printer& p, const QString& nomeEmpresa, double larguraPagina_twips);

struct ConteudoExtracto {
    const Extracto* extracto = nullptr;
    QString banco;   // the filter's text
    QString legenda; // the window's caption
    QString desde, ate;
    QString totalDebito, totalCredito, saldo; // the labels as shown
    QString nomeEmpresa;
    QImage visto; // the tick picture
};
// Throws print::PrintError.
// `avanca` is told each line before it prints; its false stops the
// printout there (false returned).
bool ImprimeExtracto(print::Printer& p, const ConteudoExtracto& c, double larguraPagina_twips,
                     const std::function<bool(int)>& avanca = {});

// Where the printouts go (tests replace it): the program's printer and its
// page width in twips.
struct ServicosImpressaoContas {
    std::function<print::Printer&()> impressora;
    std::function<double()> larguraPagina_twips;
};
ServicosImpressaoContas& servicosImpressaoContas();
void repoeServicosImpressaoContas();

} // namespace talvex::accounts
