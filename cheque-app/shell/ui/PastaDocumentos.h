// Where the program puts the files it makes for the user (printouts to a
// PDF file, spreadsheet exports): the user's documents folder, under names
// that say what each file is and when it was made, never over a file that
// is already there.
#pragma once

#include <QString>

namespace talvex::shellui {

// The user's documents folder, made when missing; empty when it cannot be.
QString pastaDocumentos();

// A name in `pasta` that no file holds yet: "<nome> dd-mm-yyyy hh.mm.ss.<extensao>",
// with " (2)", " (3)" ... before the extension when that is taken. A "/" or
// "\\" in `nome` becomes "-".
QString ficheiroNovoEm(const QString& pasta, const QString& nome, const QString& extensao);

// The same in the documents folder; empty when the folder cannot be made.
QString ficheiroNosDocumentos(const QString& nome, const QString& extensao);

} // namespace talvex::shellui
