// Files of the program's folder, named without regard to letter case, and
// whole-file reads and atomic writes for the fixed records.
//
// Used by the settings record, the layouts and the pictures. Names come
// from the program or from checked user input (never a path); the folder
// is the current one unless a caller names another.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace talvex::detail {

// The path of `nome` in `pasta`: an existing entry whose name matches
// without regard to case (an exact match first), else `nome` as given.
QString CaminhoNaPasta(const QDir& pasta, const QString& nome);

// Reads at most `maximo` bytes of the file. A missing file is created
// empty first (the program's files always were). False with a message when
// the file cannot be created or read.
bool LePrefixo(const QString& caminho, qint64 maximo, QByteArray& bytes, QString* erro);

// Writes `registo` over the start of the file, keeping any bytes past it,
// through a temporary file renamed in place: a failed write leaves the old
// file whole. False with a message on failure.
bool GravaPrefixo(const QString& caminho, const QByteArray& registo, QString* erro);

} // namespace talvex::detail
