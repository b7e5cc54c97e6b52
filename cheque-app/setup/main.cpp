// talvex64-setup: prepares a working folder for the cheque program. Makes
// the empty database from the schema, the settings record and the generic
// print layout, and the installation settings (owner's name, the
// supervisor's hashed access code). Existing files are never touched, so
// running it again over a folder in use changes nothing.
//
// Called by ./run on first use; an installer calls it for a new office.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "Instalacao.h"
#include "database/Esquema.h"
#include "db/DbError.h"
#include "talvex/runtime/Instalacao.h"

namespace {

int falha(const QString& texto) {
    QTextStream(stderr) << "talvex64-setup: " << texto << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3)
        return falha(QStringLiteral("uso: talvex64-setup PASTA [NOME-DA-EMPRESA]"));

    QDir pasta(args.at(1));
    if (!pasta.mkpath(QStringLiteral(".")))
        return falha(QStringLiteral("não foi possível criar a pasta ") + args.at(1));
    const QString nomeEmpresa = args.size() == 3 ? args.at(2) : QStringLiteral("A Minha Empresa");

    const QString base = pasta.filePath(QStringLiteral("talvex64.mdb"));
    if (!QFileInfo::exists(base)) {
        try {
            talvex::CriaBaseDados(base);
        } catch (const talvex::db::DbError& e) {
            return falha(e.text());
        }
    }

    QString erro;
    const auto instalacao = talvex::LeInstalacao({}, &erro);
    if (!instalacao)
        return falha(erro);
    if (!talvex::PreparaPastaPrograma(pasta, *instalacao, &erro))
        return falha(erro);
    if (!talvex::shellui::PreparaInstalacao(pasta.absolutePath(), nomeEmpresa,
                                            std::nullopt, &erro))
        return falha(erro);
    return 0;
}
