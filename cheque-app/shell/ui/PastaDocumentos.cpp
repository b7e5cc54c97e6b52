// The documents folder and fresh file names in it; see PastaDocumentos.h.
#include "PastaDocumentos.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace talvex::shellui {

// Finds or makes the target folder, then builds a stamped name inside it, passing an empty string
// up when there is no folder. The name is only looked up and not reserved, so creating the file is
// left to the caller.
QString pastaDocumentos() {
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty()) pasta = QDir::homePath();
    if (!QDir().mkpath(pasta)) return {};
    return pasta;
}

QString ficheiroNovoEm(const QString& pasta, const QString& nome, const QString& extensao) {
    QString base = nome.trimmed();
    base.replace(u'/', u'-').replace(u'\\', u'-');
    // Dots part the time because a Windows file name cannot hold a colon.
    base += u' ' + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh.mm.ss"));
    const QDir dir(pasta);
    QString ficheiro = dir.filePath(base + u'.' + extensao);
    // Counting starts at 2 because the bare name is the first: with X.pdf and X (2).pdf present
    // the result is X (3).pdf.
    for (int n = 2; QFileInfo::exists(ficheiro); ++n)
        ficheiro = dir.filePath(base + QStringLiteral(" (%1).").arg(n) + extensao);
    return ficheiro;
}

QString ficheiroNosDocumentos(const QString& nome, const QString& extensao) {
    const QString pasta = pastaDocumentos();
    if (pasta.isEmpty()) return {};
    return ficheiroNovoEm(pasta, nome, extensao);
}

} // namespace talvex::shellui
