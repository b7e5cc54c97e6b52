// Case-insensitive resolution of file names in a folder, one path
// component at a time ("fotosC\\Conta.bmp" and "fotosc/conta.BMP" reach
// the same file). Backslashes are taken as separators because the program
// builds some paths with them.
#include "db/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace talvex::db {

namespace {

// The entry of `dir` named `name` ignoring case, or empty.
QString matchEntry(const QDir& dir, const QString& name) {
    if (QFileInfo::exists(dir.filePath(name))) return name;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return {};
}

QString resolve(const QString& folder, const QString& name, bool* found) {
    QString base = folder.isEmpty() ? QDir::currentPath() : folder;
    QStringList parts = QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (name.startsWith(u'/') || name.startsWith(u'\\')) base = QStringLiteral("/");
    bool all = true;
    for (const QString& part : parts) {
        QString hit = all ? matchEntry(QDir(base), part) : QString();
        if (hit.isEmpty()) {
            all = false;
            hit = part;
        }
        base = QDir(base).filePath(hit);
    }
    if (found) *found = all && !parts.isEmpty();
    return base;
}

} // namespace

QString resolveFileName(const QString& folder, const QString& name) {
    return resolve(folder, name, nullptr);
}

bool fileExistsIgnoringCase(const QString& folder, const QString& name) {
    bool found = false;
    resolve(folder, name, &found);
    return found;
}

} // namespace talvex::db
