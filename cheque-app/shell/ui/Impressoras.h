// The printers the cheque program offers: the installed ones, in the
// system's order, and after them "Imprimir para ficheiro (PDF)", which
// writes each printout as one new PDF file in the user's documents folder,
// named after what was printed, as desktop print dialogs offer printing to
// a file. The start-up and the
// settings form choose among them by name (impressoraPrograma()); every
// printout asks for the printer of the name chosen when it starts.
#pragma once

#include "PastaDocumentos.h"
#include "print/Printer.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace talvex::shellui {

inline const QString ImpressoraPdf = QStringLiteral("Imprimir para ficheiro (PDF)");

// The installed printers, then ImpressoraPdf.
QStringList impressorasDisponiveis();

// The printer of a name: ImpressoraPdf, one new file per printout
// ("Listagem de Cheques dd-mm-yyyy hh.mm.ss.pdf"; "Impressão ..." for a
// print job outside a printout); an empty name, the system's default printer; any
// other, the installed printer of that name. print::PrintError when there
// is no such printer.
std::unique_ptr<print::Printer> criaImpressora(const QString& nome);

} // namespace talvex::shellui
