// Reading and writing the installation ini file; see Instalacao.h.
#include "Instalacao.h"

#include "CodigoAcesso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace talvex::shellui {

// Loads and saves the installation's settings through one table that ties each ini key to a field,
// so le and grava work from the same list. le takes a value from the work folder's file first and
// from the defaults file second, except the supervisor's hash. PreparaInstalacao builds a new
// folder's file on top of le and grava, MudaCodigoSupervisor replaces the hash alone, and
// ProblemaInstalacao explains why a file cannot serve. The record behind instalacao() starts empty
// and has to be filled by its caller.
QString Instalacao::caminho(ProgramaExterno p) const {
    switch (p) {
    case ProgramaExterno::Tobrel: return caminhoTobrel;
    case ProgramaExterno::Muvela: return caminhoMuvela;
    case ProgramaExterno::Ajuda: return caminhoAjuda;
    case ProgramaExterno::Reparar: return caminhoReparar;
    case ProgramaExterno::Navegador: return caminhoNavegador;
    }
    return {};
}

namespace {
struct Chave {
    const char* nome;
    // Pointer to member: le and grava reach the field of whichever record they hold with ".*" or
    // "->*".
    QString Instalacao::*campo;
    // Only the folder's own file holds it: a shipped default would let the
    // installation's initial code in.
    bool soDaPasta = false;
};
const char* const kChaveSupervisor = "Acesso/CodigoSupervisor";
// A setting without a row here is neither read nor written. Rows that leave out the third value
// get soDaPasta false and so may fall back on the defaults.
const Chave Chaves[] = {
    {"Empresa/NomeEmpresa", &Instalacao::nomeEmpresa},
    {kChaveSupervisor, &Instalacao::hashCodigoSupervisor, true},
    {"Envelopes/Argumento", &Instalacao::argumentoEnvelopes},
    {"Web/Vantor", &Instalacao::webVantor},
    {"Web/Actualizacoes", &Instalacao::webActualizacoes},
    {"Web/Mirexa", &Instalacao::webMirexa},
    {"Programas/Tobrel", &Instalacao::caminhoTobrel},
    {"Programas/Muvela", &Instalacao::caminhoMuvela},
    {"Programas/Ajuda", &Instalacao::caminhoAjuda},
    {"Programas/Reparar", &Instalacao::caminhoReparar},
    {"Programas/Navegador", &Instalacao::caminhoNavegador},
};
} // namespace

QString caminhoPredefinicoes() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(FicheiroPredefinicoes);
}

Instalacao Instalacao::le(const QString& ficheiro, const QString& predefinicoes) {
    Instalacao r;
    QSettings p(predefinicoes.isEmpty() ? caminhoPredefinicoes() : predefinicoes,
                QSettings::IniFormat);
    QSettings s(ficheiro, QSettings::IniFormat);
    for (const Chave& c : Chaves) {
        // The default counts only when the key is absent: a key present with an empty value in the
        // folder's file stays empty.
        const QLatin1String chave(c.nome);
        r.*c.campo = (c.soDaPasta ? s.value(chave) : s.value(chave, p.value(chave))).toString();
    }
    // The name always ends up with the fixed width: 12 characters gain 28 blanks, 50 are cut to
    // 40.
    r.nomeEmpresa = r.nomeEmpresa.left(LarguraNomeEmpresa).leftJustified(LarguraNomeEmpresa);
    return r;
}

bool Instalacao::grava(const QString& ficheiro) const {
    QSettings s(ficheiro, QSettings::IniFormat);
    // Values that le took from the defaults are written too, so once a record is saved the
    // folder's file has every key and later changes to the defaults no longer reach it.
    for (const Chave& c : Chaves)
        s.setValue(QLatin1String(c.nome), this->*c.campo);
    // QSettings writes lazily; without sync() the status would be read before the file was written
    // and a failure would go unnoticed.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool PreparaInstalacao(const QString& pasta, const QString& nomeEmpresa,
                       const std::optional<QString>& codigoSupervisor, QString* erro,
                       const QString& predefinicoes) {
    const QString ficheiro = QDir(pasta).filePath(FicheiroInstalacao);
    // An existing file counts as success, so running the set-up again changes nothing and the name
    // and code passed in are ignored.
    if (QFileInfo::exists(ficheiro)) return true;
    const QString origem = predefinicoes.isEmpty() ? caminhoPredefinicoes() : predefinicoes;
    if (!QFileInfo::exists(origem)) {
        if (erro) *erro = QStringLiteral("Falta o ficheiro de instalação %1.").arg(origem);
        return false;
    }
    // ficheiro does not exist at this point, so every value comes from origem, except the
    // supervisor's hash, which le leaves empty and the step below fills.
    Instalacao i = Instalacao::le(ficheiro, origem);
    // Replaces the padded name from le with the owner's, cut to 40 but not padded; le pads it
    // again on reading.
    i.nomeEmpresa = nomeEmpresa.left(LarguraNomeEmpresa);
    // A new folder starts from the installation's initial code.
    i.hashCodigoSupervisor =
        codigoSupervisor
            ? cifraCodigo(*codigoSupervisor)
            : QSettings(origem, QSettings::IniFormat).value(kChaveSupervisor).toString();
    // The hash is tested first so that nothing is written without one; a file left behind here
    // would make the next run stop at the existence test and report success.
    if (i.hashCodigoSupervisor.isEmpty() || !i.grava(ficheiro)) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar o ficheiro %1.").arg(ficheiro);
        return false;
    }
    return true;
}

bool MudaCodigoSupervisor(const QString& pasta, const QString& codigoNovo, QString* erro) {
    const QString ficheiro = QDir(pasta).filePath(FicheiroInstalacao);
    const QString hash = cifraCodigo(codigoNovo);
    QSettings s(ficheiro, QSettings::IniFormat);
    // An empty hash means there is nothing to store: the file keeps its old code and the call ends
    // in the error below.
    if (!hash.isEmpty()) {
        s.setValue(QStringLiteral("Acesso/CodigoSupervisor"), hash);
        s.sync();
    }
    if (hash.isEmpty() || s.status() != QSettings::NoError) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar o ficheiro %1.").arg(ficheiro);
        return false;
    }
    return true;
}

std::optional<QString> ProblemaInstalacao(const QString& ficheiro) {
    const QFileInfo info(ficheiro);
    QString problema;
    if (!info.exists()) {
        problema = QStringLiteral("não existe");
    } else if (!info.isReadable() || !info.isFile()) {
        problema = QStringLiteral("não se consegue ler (verifique as permissões da pasta e do "
                                  "ficheiro)");
    } else {
        QSettings s(ficheiro, QSettings::IniFormat);
        // Read from this file alone, without the defaults, because le does not take the code from
        // them either.
        const QString hash = s.value(QLatin1String(kChaveSupervisor)).toString().trimmed();
        if (s.status() != QSettings::NoError || !hash.startsWith(QStringLiteral("$argon2")))
            problema = QStringLiteral("está danificado: não tem o código do supervisor");
    }
    if (problema.isEmpty()) return std::nullopt;
    const QString pasta = QDir::toNativeSeparators(info.absolutePath());
    // All four values go in with one arg() call, so a "%1" inside a path is not taken for a
    // marker. %2 completes the sentence with the problem found, and %4, the folder, serves both
    // commands.
    return QStringLiteral("O ficheiro de instalação %1 desta pasta de trabalho %2.\n%3\n\n"
                          "Sem ele o supervisor não pode entrar; os outros utilizadores entram "
                          "como de costume e nada do que está guardado se perdeu.\n\n"
                          "Para o fazer de novo: saia do programa, guarde à parte o ficheiro "
                          "danificado (se existir) e corra\n    talvex64-setup \"%4\"\n"
                          "O código do supervisor volta a ser o inicial; mude-o com\n"
                          "    talvex64-setup --codigo-supervisor \"%4\"")
        .arg(FicheiroInstalacao, problema, QDir::toNativeSeparators(info.absoluteFilePath()),
             pasta);
}

Instalacao& instalacao() {
    static Instalacao i;
    return i;
}

} // namespace talvex::shellui

namespace talvex {
QString NomeEmpresa;

QString NomeEmpresaSemBrancos() {
    // Only blanks at the end go; a name made of blanks alone gives an empty string.
    qsizetype n = NomeEmpresa.size();
    while (n > 0 && NomeEmpresa.at(n - 1) == QLatin1Char(' ')) --n;
    return NomeEmpresa.left(n);
}
} // namespace talvex
