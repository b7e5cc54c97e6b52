// Reads one member of a zip file (a written workbook) through unzip -p.
#pragma once

#include <QProcess>
#include <QString>

namespace teste {

inline QString membroZip(const QString& ficheiro, const QString& membro) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), ficheiro, membro});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int conta(const QString& texto, const QString& parte) {
    return int(texto.count(parte));
}

} // namespace teste
