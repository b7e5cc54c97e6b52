// talvex64-setup: prepares a working folder for the cheque program. Makes
// the empty database from the schema, the settings record and the generic
// print layout, and the installation settings (owner's name, the
// supervisor's initial access code, hashed with a salt of the folder's
// own). Existing files are never touched, so
// running it again over a folder in use changes nothing.
// `talvex64-setup --codigo-supervisor PASTA` replaces the supervisor's
// access code of a prepared folder with one read from standard input (never
// from the command line, where other users could see it). With --check
// PASTA it only runs the integrity check of the folder's database.
//
// Called by ./run on first use; an installer calls it for a new office.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "Instalacao.h"

#include "database/Esquema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "talvex/runtime/Instalacao.h"
#include <termios.h>
#include <unistd.h>

namespace {

// The supervisor's initial code, as the README gives it. Each folder gets a
// hash of it with a salt of its own, so no two installations share one.
const QString kCodigoSupervisorInicial = QStringLiteral("123456");

int falha(const QString& texto) {
    QTextStream(stderr) << "talvex64-setup: " << texto << Qt::endl;
    return 1;
}

// --check PASTA: the database engine's integrity check of the folder's
// database, indexes included; 0 when sound, 1 otherwise. Nothing is written.
int verificaPasta(const QDir& pasta) {
    const QString base = pasta.filePath(QStringLiteral("talvex64.mdb"));
    try {
        const QStringList problemas = talvex::db::checkIntegrity(base);
        QTextStream saida(stdout);
        if (problemas.isEmpty()) {
            saida << base << ": ok" << Qt::endl;
            return 0;
        }
        for (const QString& p : problemas)
            saida << base << ": " << p << Qt::endl;
        return 1;
    } catch (const talvex::db::DbError& e) {
        return falha(base + QStringLiteral(": ") + e.text());
    }
}

// Reads one line of standard input, not echoed when it is a terminal.
QString leCodigo() {
    termios antes{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        QTextStream(stderr) << "Novo código do supervisor (só algarismos): " << Qt::flush;
        termios sem = antes;
        sem.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
    }
    const QString codigo = QTextStream(stdin).readLine().trimmed();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        QTextStream(stderr) << QStringLiteral("\n");
    }
    return codigo;
}

int mudaCodigoSupervisor(const QString& pasta) {
    if (!QFileInfo::exists(QDir(pasta).filePath(talvex::shellui::FicheiroInstalacao)))
        return falha(QStringLiteral("a pasta %1 não está preparada (falta %2)")
                         .arg(pasta, talvex::shellui::FicheiroInstalacao));
    const QString codigo = leCodigo();
    bool algarismos = !codigo.isEmpty();
    for (QChar c : codigo)
        algarismos = algarismos && c >= u'0' && c <= u'9';
    if (!algarismos) return falha(QStringLiteral("o código deve ter só algarismos"));
    QString erro;
    if (!talvex::shellui::MudaCodigoSupervisor(pasta, codigo, &erro)) return falha(erro);
    return 0;
}

const QString kUso =
    QStringLiteral("uso: talvex64-setup PASTA [NOME-DA-EMPRESA]\n"
                   "     talvex64-setup --codigo-supervisor PASTA\n"
                   "     talvex64-setup --check PASTA\n"
                   "     talvex64-setup --help\n"
                   "\n"
                   "Prepara PASTA para o programa de cheques (base de dados, definições e\n"
                   "talvex64.ini com o código inicial do supervisor); o que já existe fica\n"
                   "como está. --codigo-supervisor muda o código do supervisor (lido da\n"
                   "entrada); --check verifica a base de dados da pasta. Para ler uma pasta\n"
                   "cujo nome começa por \"-\", escreva-a como ./-nome.");

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 &&
        (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h"))) {
        QTextStream(stdout) << kUso << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("--check"))
        return verificaPasta(QDir(args.at(2)));
    if (args.size() == 3 && args.at(1) == QStringLiteral("--codigo-supervisor"))
        return mudaCodigoSupervisor(args.at(2));
    // An option it does not know is never taken for a folder's name.
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args.at(i).startsWith(u'-'))
            return falha(QStringLiteral("opção desconhecida ou mal usada: %1\n").arg(args.at(i)) +
                         kUso);
    if (args.size() < 2 || args.size() > 3) return falha(kUso);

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
                                            kCodigoSupervisorInicial, &erro))
        return falha(erro);
    return 0;
}
