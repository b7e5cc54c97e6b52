// Outside-program starter over QProcess::startDetached; see ProgramasExternos.h.
#include "ProgramasExternos.h"

#include "Mensagens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace talvex::shellui {

namespace {
// Turns a program id into a name and a path, checks that an executable file is there and hands it
// to the starter in use. arrancadorActual is the shared switch: null selects the QProcess starter,
// and a recorder puts itself there while it lives. Starts by id and starts by path both end in
// iniciaCaminho, so they share the same checks and messages.
ArrancadorProcessos arrancadorProcessos;
Arrancador* arrancadorActual = nullptr;
} // namespace

Arrancador& arrancador() { return arrancadorActual ? *arrancadorActual : arrancadorProcessos; }

bool ArrancadorProcessos::arranca(const QString& programa, const QStringList& argumentos) {
    return QProcess::startDetached(programa, argumentos);
}

// anterior is initialised before the body overwrites the pointer, so it holds the previous
// starter. Nested recorders must end in reverse order, or the pointer is put back to one already
// destroyed.
ArrancadorGravado::ArrancadorGravado() : anterior(arrancadorActual) { arrancadorActual = this; }

ArrancadorGravado::~ArrancadorGravado() { arrancadorActual = anterior; }

bool ArrancadorGravado::arranca(const QString& programa, const QStringList& argumentos) {
    arranques.push_back({programa, argumentos});
    return true;
}

// The starter is not owned and must outlive its use; nullptr goes back to the QProcess one.
void defineArrancador(Arrancador* a) { arrancadorActual = a; }

QString caminhoPrograma(ProgramaExterno p) {
    const QString c = instalacao().caminho(p);
    // An empty setting stays empty instead of turning into the program's own folder, which lets
    // iniciaCaminho report that no path is set.
    if (c.isEmpty() || QDir::isAbsolutePath(c)) return c;
    return QDir(QCoreApplication::applicationDirPath()).filePath(c);
}

QString nomePrograma(ProgramaExterno p) {
    switch (p) {
    case ProgramaExterno::Tobrel: return QStringLiteral("Tobrel");
    case ProgramaExterno::Muvela: return QStringLiteral("Muvela");
    case ProgramaExterno::Ajuda: return QStringLiteral("ajuda");
    case ProgramaExterno::Reparar: return QStringLiteral("reparar");
    case ProgramaExterno::Navegador: return QStringLiteral("navegador da Internet");
    }
    return {};
}

bool iniciaCaminho(const QString& nome, const QString& caminho, const QStringList& argumentos) {
    const QFileInfo info(caminho);
    // isFile is needed besides isExecutable because a folder can carry the executable permission
    // too.
    if (caminho.isEmpty() || !info.isFile() || !info.isExecutable()) {
        msgBox(QStringLiteral("O programa %1 não está instalado.\r\nFoi procurado em: %2")
                   .arg(nome, caminho.isEmpty() ? QStringLiteral("(nenhum caminho)")
                                                : QDir::toNativeSeparators(caminho)),
               Botoes::Ok, Icone::Exclamacao);
        return false;
    }
    // Passing the checks does not ensure a start, so the starter's answer gets its own message.
    // True means started, not finished.
    if (!arrancador().arranca(caminho, argumentos)) {
        msgBox(QStringLiteral("Não foi possível iniciar o programa %1 (%2).")
                   .arg(nome, QDir::toNativeSeparators(caminho)),
               Botoes::Ok, Icone::Exclamacao);
        return false;
    }
    return true;
}

bool iniciaPrograma(ProgramaExterno p, const QStringList& argumentos) {
    return iniciaCaminho(nomePrograma(p), caminhoPrograma(p), argumentos);
}

bool abrePaginaWeb(const QString& endereco) {
    return iniciaPrograma(ProgramaExterno::Navegador, {endereco});
}

} // namespace talvex::shellui
