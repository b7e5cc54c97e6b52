// The cheque program's database access: the public state, AbreBaseDados
// and CompactaBaseDados.
//
// AbreBaseDados runs its steps in order; a DbError in a step is judged by
// its number: 91, 3022, 3246 and 3420 go on with the next step, 3260 ends
// quietly, 3356 warns and ends, anything else says in words what happened
// and what to do, closes the files and ends the program (a damaged file
// starts the repair program first, where the installation has one). Closing never fails: closing
// what is closed or was never opened does nothing.
//
// CompactaBaseDados: close; delete a leftover talvex64.TMP; rename the
// database to talvex64.TMP; compact that into a new file with the
// database's own name; on success delete talvex64.TMP, otherwise put the
// original file back (the incomplete output and its journal removed
// first); reopen; show the result line. The original is deleted only
// when the new file opens as a database. A file step's failure is
// remembered and the later steps still run, so a failed rename leaves
// both files alone.
#include "database/BaseDados.h"
#include "database/ErrosDados.h"

#include "db/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdlib>
#include <functional>
#include <vector>

namespace talvex {

db::Database BaseDados;
db::Recordset RsTabelas;
db::Recordset RsClientes;
db::Recordset RsMoradas;
db::Recordset RsContas;
db::Recordset RsTabela1;
QString FormatoValor;
QString ModoImpressao;
DadosChequeImpressao ChequeImpressao;
std::uint8_t OrigemCheque = 0;
std::uint8_t EncontrouRegisto = 0;

namespace {

ServicosBaseDados servicosPadrao() {
    ServicosBaseDados s;
    s.iniciaPrograma = [](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos, QDir::currentPath());
    };
    s.terminaPrograma = [](int codigo) { std::exit(codigo); };
    s.compacta = [](const QString& origem, const QString& destino) {
        db::compactDatabase(origem, destino);
    };
    return s;
}

ServicosBaseDados& servicosGlobais() {
    static ServicosBaseDados s = servicosPadrao();
    return s;
}

QString pastaDados() {
    const QString& p = Servicos().pasta;
    return p.isEmpty() ? QDir::currentPath() : p;
}

QString programaReparacao() {
    if (!Servicos().programaReparacao.isEmpty()) return Servicos().programaReparacao;
    // Beside the program, never looked up on the search path.
    const QString pasta =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(pasta).absoluteFilePath(QStringLiteral("reparar"));
}

void fechaFicheiros() {
    if (Servicos().fechaFicheiros) Servicos().fechaFicheiros();
}

void termina(int codigo) {
    if (Servicos().terminaPrograma) Servicos().terminaPrograma(codigo);
}

// What AbreBaseDados does after a failed step.
enum class Seguimento { Continua, Termina };

Seguimento trataErroAbertura(const db::DbError& e) {
    switch (e.number()) {
    case db::erro::ObjectNotSet:
    case db::erro::DuplicateKey:
    case db::erro::InTransaction:
    case db::erro::ObjectClosed:
        return Seguimento::Continua;
    case db::erro::Locked:
        return Seguimento::Termina;
    case db::erro::Exclusive:
        MsgBox(QStringLiteral("As bases de dados foram abertas pelo Access em exclusividade\r\n"
                              "Terá que encerrar a base de dados no Access para o programa "
                              "funcionar correctamente."),
               Botoes::Ok, Icone::Exclamacao,
               QStringLiteral("Problemas na abertura da Base de Dados"));
        return Seguimento::Termina;
    default: {
        MsgBox(MensagemErroDados(e.number(),
                                 QStringLiteral("Não foi possível abrir a base de dados"),
                                 QStringLiteral("Nada foi gravado nem mudado; o Vantor não pode "
                                                "continuar e vai terminar.")),
               Botoes::Ok, Icone::Critico,
               QStringLiteral("Problemas graves na abertura da Base de Dados"));
        fechaFicheiros();
        // A repair program is started only where the installation has one.
        const QFileInfo reparar(programaReparacao());
        if (e.number() == db::erro::Damaged && reparar.isFile() && reparar.isExecutable() &&
            Servicos().iniciaPrograma)
            Servicos().iniciaPrograma(reparar.absoluteFilePath(), {});
        termina(1);
        return Seguimento::Termina;
    }
    }
}

void abre() {
    const std::vector<std::function<void()>> passos = {
        [] { BaseDados = db::Database::open(caminhoBaseDados(), Servicos().opcoes); },
        [] {
            RsTabelas = BaseDados.snapshot(QStringLiteral("Select * from Tabelas order by item"));
        },
        [] { RsClientes = BaseDados.snapshot(QStringLiteral("Select * from Clientes")); },
        [] { RsMoradas = BaseDados.snapshot(QStringLiteral("Select * from moradas")); },
        [] { RsContas = BaseDados.snapshot(QStringLiteral("Select * from contas")); },
        [] { RsTabela1 = BaseDados.snapshot(QStringLiteral("Select * from tabela1")); },
    };
    for (const auto& passo : passos) {
        try {
            passo();
        } catch (const db::DbError& e) {
            if (trataErroAbertura(e) == Seguimento::Termina) return;
        }
    }
}

void fecha() {
    RsTabelas.close();
    RsClientes.close();
    RsContas.close();
    RsMoradas.close();
    RsTabela1.close();
    BaseDados.close();
    fechaFicheiros();
}

bool existe(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.exists() || fi.isSymLink();
}

// Removes the journal files SQLite may keep beside a database file.
void apagaDiarios(const QString& caminho) {
    for (const char* fim : {"-journal", "-wal", "-shm"}) {
        const QString d = caminho + QLatin1String(fim);
        if (existe(d)) QFile::remove(d);
    }
}

} // namespace

ServicosBaseDados& Servicos() {
    return servicosGlobais();
}

void repoeServicos() {
    servicosGlobais() = servicosPadrao();
}

QString caminhoBaseDados() {
    return db::resolveFileName(pastaDados(), NomeBaseDados);
}

void AbreBaseDados(std::uint8_t modo) {
    if (modo == 1 || modo == 2)
        abre();
    else
        fecha();
}

void CompactaBaseDados() {
    AbreBaseDados(0);
    int erro = 0;
    bool renomeado = false;
    const QString pasta = pastaDados();

    // Step 3: a leftover talvex64.TMP goes first.
    QString tmp = db::resolveFileName(pasta, NomeBaseDadosTmp);
    if (existe(tmp) && !QFile::remove(tmp)) erro = db::erro::PathFileAccess;
    if (!existe(tmp)) tmp = QDir(pasta).filePath(NomeBaseDadosTmp);

    // The database keeps its own name through the compaction.
    QString mdb = db::resolveFileName(pasta, NomeBaseDados);
    if (!existe(mdb)) mdb = QDir(pasta).filePath(NomeBaseDados);

    // Step 4: rename; refused while another user holds the file or when
    // talvex64.TMP is still there.
    if (!existe(mdb)) {
        erro = db::erro::FileNotFound;
    } else if (existe(tmp)) {
        erro = db::erro::FileAlreadyExists;
    } else {
        try {
            db::requireExclusiveAccess(mdb, Servicos().opcoes.busy_timeout_ms);
            apagaDiarios(mdb);
            if (QFile::rename(mdb, tmp))
                renomeado = true;
            else
                erro = db::erro::PathFileAccess;
        } catch (const db::DbError&) {
            erro = db::erro::PathFileAccess;
        }
    }

    // Step 5: compact talvex64.TMP into a new database file.
    // The original is deleted afterwards only if the new file opens as a
    // database; it gets the original's permissions.
    try {
        if (Servicos().compacta) Servicos().compacta(tmp, mdb);
        if (erro == 0) {
            db::Database::open(mdb, Servicos().opcoes).close();
            QFile::setPermissions(mdb, QFile::permissions(tmp));
        }
    } catch (const db::DbError& e) {
        erro = e.number();
    } catch (const std::exception&) {
        erro = 3000;
    }

    // Step 6.
    QString linha;
    if (erro == 0) {
        QFile::remove(tmp);
        linha = QStringLiteral("Talvex64.mdb ...... OK");
    } else {
        if (renomeado) {
            if (existe(mdb)) QFile::remove(mdb);
            apagaDiarios(mdb);
            QFile::rename(tmp, mdb);
        }
        linha = QStringLiteral("Talvex64.mdb .... ERRO");
    }

    AbreBaseDados(2);
    MsgBox(QStringLiteral("Compactação e organização dos ficheiros concluida.\r\n\r\n") + linha,
           Botoes::Ok, Icone::Nenhum);
}

} // namespace talvex
