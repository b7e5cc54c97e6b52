// talvex64-setup --check FOLDER: the integrity check of the folder's
// database as the tool runs it: a folder the tool prepared is sound, a
// database whose index was built out of the text order is reported, a
// folder without a database is an error; nothing is ever written.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Saida {
    int codigo = -1;
    QString texto, erros;
};

Saida setup(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TALVEX64_SETUP), args);
    Saida s;
    if (!p.waitForFinished(60000)) return s;
    s.codigo = p.exitCode();
    s.texto = QString::fromUtf8(p.readAllStandardOutput());
    s.erros = QString::fromUtf8(p.readAllStandardError());
    return s;
}

QByteArray resumo(const QString& ficheiro) {
    QFile f(ficheiro);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// An order that is not the database's: binary, backwards.
int aoContrario(void*, int la, const void* a, int lb, const void* b) {
    const int n = std::min(la, lb);
    const int c = std::memcmp(b, a, std::size_t(n));
    return c != 0 ? c : lb - la;
}

int binario(void*, int la, const void* a, int lb, const void* b) {
    const int c = std::memcmp(a, b, std::size_t(std::min(la, lb)));
    return c != 0 ? c : la - lb;
}

sqlite3* abre(const QString& base) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, binario);
    return db;
}

long long linhas(const QString& base) {
    sqlite3* db = abre(base);
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, "select count(*) from Tabelas", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

class Verificacao : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        const Saida s = setup({pasta.path(), QStringLiteral("Oficina Teste")});
        ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
        base = QDir(pasta.path()).filePath(QStringLiteral("talvex64.mdb"));
    }
    QTemporaryDir pasta;
    QString base;
};

} // namespace

TEST_F(Verificacao, APastaPreparadaEstaSa) {
    const QByteArray antes = resumo(base);
    const Saida s = setup({QStringLiteral("--check"), pasta.path()});
    EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_EQ(s.texto.trimmed(), base + QStringLiteral(": ok"));
    EXPECT_EQ(resumo(base), antes) << "a check writes nothing";
}

TEST_F(Verificacao, UmIndiceForaDaOrdemDoTextoEReportado) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, aoContrario);
        ASSERT_EQ(sqlite3_exec(db,
                               "insert into clientes (Sigla, Nome) values ('B', 'b'), ('a', 'a'), "
                               "('C', 'c'), ('é', 'e'), ('D', 'd')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const Saida s = setup({QStringLiteral("--check"), pasta.path()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_FALSE(s.texto.contains(QStringLiteral(": ok"))) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.startsWith(base + QStringLiteral(": "))) << s.texto.toStdString();
}

TEST_F(Verificacao, PastaSemBaseDeDadosEUmErro) {
    QTemporaryDir vazia;
    const Saida s = setup({QStringLiteral("--check"), vazia.path()});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.erros.contains(QStringLiteral("talvex64-setup: "))) << s.erros.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(vazia.path()).filePath(QStringLiteral("talvex64.mdb"))));
}

// A writer killed in the middle of a transaction that had already written
// pages out: the check rolls its journal back (or, the file being kept in
// WAL mode, passes over its uncommitted log), then says ok, and the file
// holds what was committed before.
TEST_F(Verificacao, OJornalDeUmEscritorMortoEDesfeitoAntesDaVerificacao) {
    {
        sqlite3* db = abre(base);
        ASSERT_EQ(sqlite3_exec(db,
                               "insert into Tabelas (Tipo, Valor) values (1, 'a'), (2, 'b'), "
                               "(3, 'c')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // A cache of a few pages makes the transaction spill into the file.
        sqlite3* db = abre(base);
        sqlite3_exec(db, "pragma cache_size = 2; begin", nullptr, nullptr, nullptr);
        for (int i = 0; i < 2000; ++i)
            sqlite3_exec(db,
                         "insert into Tabelas (Tipo, Valor) values (9, printf('%.500c', 'x'))",
                         nullptr, nullptr, nullptr);
        std::raise(SIGKILL);
        _exit(3);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
    const QString jornal = QFile::exists(base + QStringLiteral("-wal"))
                               ? base + QStringLiteral("-wal")
                               : base + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::exists(jornal)) << "the killed writer left no journal";
    ASSERT_GT(QFileInfo(jornal).size(), 0);

    const Saida s = setup({QStringLiteral("--check"), pasta.path()});
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_EQ(s.texto.trimmed(), base + QStringLiteral(": ok"));
    EXPECT_FALSE(s.erros.contains(QStringLiteral("readonly"))) << s.erros.toStdString();
    EXPECT_FALSE(QFile::exists(jornal) && QFileInfo(jornal).size() > 0);
    EXPECT_EQ(linhas(base), 3);
}

// A writer still at work holds its lock: the check waits for it and never
// takes its journal for a dead one's.
TEST_F(Verificacao, UmEscritorVivoNaoPerdeOTrabalho) {
    sqlite3* db = abre(base);
    ASSERT_EQ(sqlite3_exec(db, "begin immediate; insert into Tabelas (Tipo) values (5)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const Saida s = setup({QStringLiteral("--check"), pasta.path()});
    EXPECT_FALSE(s.texto.contains(QStringLiteral("readonly")));
    ASSERT_EQ(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(linhas(base), 1);
    EXPECT_EQ(setup({QStringLiteral("--check"), pasta.path()}).codigo, 0);
}
