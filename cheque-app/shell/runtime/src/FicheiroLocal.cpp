// Names in the program's folder (resolved by the shared case-insensitive
// helper) and safe record writes.
//
// Called by the record readers and writers of this component; see the
// header for the guarantees.
#include "FicheiroLocal.h"

#include "db/FileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace talvex::detail {

QString CaminhoNaPasta(const QDir& pasta, const QString& nome) {
    // Names reaching here are plain names (no separator), checked by the callers.
    return db::resolveFileName(pasta.path(), nome);
}

bool LePrefixo(const QString& caminho, qint64 maximo, QByteArray& bytes, QString* erro) {
    QFile f(caminho);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly)) {
            if (erro)
                *erro = QStringLiteral("Não foi possível criar o ficheiro %1: %2")
                            .arg(QFileInfo(caminho).fileName(), f.errorString());
            return false;
        }
        f.close();
        bytes.clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o ficheiro %1: %2")
                        .arg(QFileInfo(caminho).fileName(), f.errorString());
        return false;
    }
    bytes = f.read(maximo);
    if (f.error() != QFileDevice::NoError) {
        if (erro)
            *erro = QStringLiteral("Erro ao ler o ficheiro %1: %2")
                        .arg(QFileInfo(caminho).fileName(), f.errorString());
        return false;
    }
    return true;
}

bool GravaPrefixo(const QString& caminho, const QByteArray& registo, QString* erro) {
    QByteArray conteudo = registo;
    QFile antigo(caminho);
    if (antigo.exists()) {
        if (!antigo.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = QStringLiteral("Não foi possível abrir o ficheiro %1: %2")
                            .arg(QFileInfo(caminho).fileName(), antigo.errorString());
            return false;
        }
        const QByteArray velho = antigo.readAll();
        if (velho.size() > registo.size()) conteudo += velho.mid(registo.size());
    }
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o ficheiro %1: %2")
                        .arg(QFileInfo(caminho).fileName(), f.errorString());
        f.cancelWriting();
        return false;
    }
    return true;
}

} // namespace talvex::detail
