// talvex64-setup --check FOLDER: the integrity check of the folder's
// database as the tool runs it: a folder the tool prepared is sound, a
// database whose index was built out of the text order is reported, a
// folder without a database is an error; nothing is ever written.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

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
