// AbreBaseDados and CompactaBaseDados in a working folder of their own:
// the shared recordsets after an open and a refresh, the messages and the
// ends of the program for a missing, damaged or exclusively held database,
// and the compaction's files and result lines, with its failures forced.
#include "database/BaseDados.h"
#include "database/Esquema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace talvex;
namespace erro = talvex::db::erro;

namespace {

// Thrown by the fixture's terminaPrograma hook. Control leaves AbreBaseDados at the point where
// the program would end, and the test process lives on to check what happened.
struct ProgramaTerminado {
    int codigo;
};

using db::errorOf;

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of every table of the database file, as text: the original
// file put back has all of them. (Its header changes: the compaction
// takes the file out of WAL mode and the next open puts it back.)
QStringList conteudoDe(const QString& path) {
    QStringList linhas;
    sqlite3* d = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &d, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails, and it still has to be
        // closed.
        sqlite3_close(d);
        return {QStringLiteral("cannot open")};
    }
    // A statement that does not prepare leaves an "error: " line in the result, so an unreadable
    // table shows up in the comparison instead of vanishing from it. Each statement is finalized
    // before the next one, since sqlite3_close refuses a connection that still has statements.
    auto corre = [&](const QString& sql, auto&& cadaLinha) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(d, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            linhas << QStringLiteral("error: ") + sql;
            return;
        }
        while (sqlite3_step(s) == SQLITE_ROW)
            cadaLinha(s);
        sqlite3_finalize(s);
    };
    QStringList tabelas;
    // The list includes SQLite's own sqlite_sequence table, which AUTOINCREMENT creates, so the
    // counters are compared along with the rows.
    corre(
        "select name from sqlite_master where type = 'table' order by name", [&](sqlite3_stmt* s) {
            tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        });
    // Ordering by rowid needs no JET collation, which this raw connection does not have. A row
    // becomes the table name and its values, for example "moradas|João Matos|||"; a Null and an
    // empty text look the same here.
    for (const QString& t : tabelas)
        corre("select * from \"" + t + "\" order by rowid", [&](sqlite3_stmt* s) {
            QString l = t;
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                l += u'|' +
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
            linhas << l;
        });
    sqlite3_close(d);
    return linhas;
}

class BaseDadosTest : public ::testing::Test {
  protected:
    // The services are reset first and the hooks set afterwards, so nothing set by an earlier test
    // remains. One test calls this a second time in its body to get the hooks back after a reset,
    // which leaves the folder and its files as they are.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        repoeServicos();
        Servicos().pasta = dir.path();
        // A short wait keeps the tests that meet a lock held by another connection quick.
        Servicos().opcoes.busy_timeout_ms = 50;
        Servicos().terminaPrograma = [](int codigo) { throw ProgramaTerminado{codigo}; };
        // Records the program and its arguments without starting anything, and reports success.
        Servicos().iniciaPrograma = [this](const QString& p, const QStringList& a) {
            iniciados.push_back({p, a});
            return true;
        };
        Servicos().programaReparacao = "/opt/vantor/reparar";
        Servicos().fechaFicheiros = [this] { ++ficheirosFechados; };
        instalaMensagens(&mensagens);
        // As a fresh program: nothing opened yet.
        BaseDados = db::Database();
        // The recordsets are globals that outlive a test. A fresh one answers ObjectNotSet, while
        // one that was opened and then closed answers ObjectClosed, and the tests tell the two
        // apart.
        for (db::Recordset* rs : {&RsTabelas, &RsClientes, &RsMoradas, &RsContas, &RsTabela1})
            *rs = db::Recordset();
    }
    // The close comes first, while the message recorder and the fechaFicheiros hook are still in
    // place. Both refer to this fixture, so they must be taken out before it is destroyed.
    void TearDown() override {
        AbreBaseDados(0);
        instalaMensagens(nullptr);
        repoeServicos();
    }
    QString mdb() const { return dir.filePath("talvex64.mdb"); }
    // The folder's files, without the log SQLite keeps beside a database
    // open in WAL mode ("-wal", "-shm").
    QStringList ficheiros() const {
        QStringList r;
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            if (!f.endsWith("-wal") && !f.endsWith("-shm")) r << f;
        return r;
    }
    // The expected counts in the tests rest on these rows: two in Tabelas, one each in clientes,
    // moradas and contas, and three in Tabela1, numbered 1 to 3. The Tabela1 rows have neither
    // Date nor Ordem, which is why some selections find none of them. Change a row here and those
    // numbers change too.
    void criaComDados() {
        CriaBaseDados(mdb());
        db::Database d = db::Database::open(mdb());
        d.execute("insert into Tabelas (Tipo, Designação) values (30, 'Ordem'), (1, 'Ana')");
        d.execute("insert into clientes (Sigla, Nome) values ('BCP', 'Conta um')");
        d.execute("insert into moradas (Nome) values ('João Matos')");
        d.execute("insert into contas (Banco, Date, débito) values ('BCP', ?, ?)",
                  {QDate(2024, 5, 2), QVariant::fromValue(db::Currency::fromUnits(100))});
        for (int i = 1; i <= 3; ++i)
            d.execute("insert into Tabela1 (Banco, ncheque, quantia) values ('BCP', ?, '10,50')",
                      {QString::number(i)});
        // Closed so that the tests which rename, compact or lock the file start with no connection
        // of the fixture's own on it.
        d.close();
    }
    // Runs AbreBaseDados and tells whether it ended the program.
    bool abreTermina(std::uint8_t modo, int* codigo = nullptr) {
        // Only ProgramaTerminado is caught; any other exception goes on and fails the test.
        // `codigo` is written only when the program ended.
        try {
            AbreBaseDados(modo);
        } catch (const ProgramaTerminado& t) {
            if (codigo) *codigo = t.codigo;
            return true;
        }
        return false;
    }

    QTemporaryDir dir;
    MensagensGravadas mensagens;
    std::vector<std::pair<QString, QStringList>> iniciados;
    int ficheirosFechados = 0;
};

} // namespace

TEST_F(BaseDadosTest, OpenGivesFiveSnapshotsOnTheirFirstRows) {
    criaComDados();
    EXPECT_FALSE(abreTermina(1));
    EXPECT_TRUE(mensagens.caixas.empty());
    ASSERT_TRUE(BaseDados.isOpen());
    // Position 0 is the first row, so the open must leave each view there and not past the end.
    for (db::Recordset* rs : {&RsTabelas, &RsClientes, &RsMoradas, &RsContas, &RsTabela1}) {
        ASSERT_TRUE(rs->isOpen());
        EXPECT_EQ(rs->kind(), db::Recordset::Kind::Snapshot);
        EXPECT_EQ(rs->absolutePosition(), 0);
    }
    // 'Ordem' was inserted first and so has the lowest Item. The field names here and below differ
    // in case from the schema, even in an accented letter ("Débito" for débito), and must still be
    // found.
    EXPECT_EQ(RsTabelas.text("designação"), "Ordem") << "ordered by Item";
    EXPECT_EQ(RsClientes.text("Sigla"), "BCP");
    EXPECT_EQ(RsMoradas.text("nome"), "João Matos");
    EXPECT_EQ(RsContas.currency("Débito"), db::Currency::fromUnits(100));
    EXPECT_EQ(RsContas.date("date"), QDate(2024, 5, 2));
    EXPECT_EQ(RsTabela1.recordCount(), 3);
    // A read-only view cannot be written.
    EXPECT_EQ(errorOf([] { RsTabela1.edit(); }), erro::ReadOnly);
}

// The shared view is replaced by a filtered one of a single row, and a fourth cheque is added by
// another recordset. Four rows after the reopen, starting at cheque 1, show both that
// AbreBaseDados runs its own statement again and that it reads fresh data.
TEST_F(BaseDadosTest, CloseTwiceAndRefreshRestoreTheStatements) {
    criaComDados();
    AbreBaseDados(1);
    RsTabela1 = BaseDados.snapshot("Select * from Tabela1 where ncheque = ?", {"2"});
    ASSERT_EQ(RsTabela1.recordCount(), 1);
    {
        // The block ends the writing recordset before the database is closed.
        db::Recordset w = BaseDados.dynaset("select * from Tabela1");
        w.addNew();
        w.setValue("Banco", "BCP");
        w.setValue("ncheque", "4");
        w.update();
    }
    AbreBaseDados(0);
    // Counted after the first close, so that the check below measures the second one alone, made
    // when nothing is open any more.
    const int fechos = ficheirosFechados;
    AbreBaseDados(0);
    EXPECT_EQ(ficheirosFechados, fechos + 1) << "every close closes the files";
    EXPECT_FALSE(BaseDados.isOpen());
    EXPECT_EQ(errorOf([] { RsTabela1.moveFirst(); }), erro::ObjectClosed);
    EXPECT_TRUE(mensagens.caixas.empty());

    // Mode 2 is used here straight after a close, and it must bring the database and its views
    // back without ending the program.
    EXPECT_FALSE(abreTermina(2));
    EXPECT_EQ(RsTabela1.recordCount(), 4);
    EXPECT_EQ(RsTabela1.text("ncheque"), "1");
}

// On a file system that distinguishes case, the open has to search the folder for the name. path()
// must then give the name as it is on disk, not the one the program would write.
TEST_F(BaseDadosTest, TheFileIsFoundWhateverTheCaseOfItsName) {
    criaComDados();
    ASSERT_TRUE(QFile::rename(mdb(), dir.filePath("TALVEX64.MDB")));
    EXPECT_FALSE(abreTermina(1));
    EXPECT_TRUE(BaseDados.isOpen());
    EXPECT_EQ(BaseDados.path(), dir.filePath("TALVEX64.MDB"));
}

// The folder is left empty on purpose. One message must be shown and the open files closed, and
// the program must end with a non-zero code.
TEST_F(BaseDadosTest, AMissingDatabaseShows3024AndEndsTheProgram) {
    int codigo = 0;
    EXPECT_TRUE(abreTermina(1, &codigo));
    EXPECT_NE(codigo, 0);
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    const auto& c = mensagens.caixas[0];
    // The expected folder is built in the same way as the message builds it, and the single arg
    // fills both places marked %1.
    EXPECT_EQ(c.texto,
              QString("Não foi possível abrir a base de dados: a base de dados talvex64.mdb não "
                      "existe na pasta \"%1\".\nNada foi gravado nem mudado; o Vantor não pode "
                      "continuar e vai terminar.\nConfirme que o programa foi aberto na pasta de "
                      "trabalho certa, ou reponha a última cópia de segurança. Uma pasta nova "
                      "prepara-se com  talvex64-setup \"%1\". (erro 3024)")
                  .arg(QDir::toNativeSeparators(QDir(dir.path()).absolutePath())));
    EXPECT_EQ(c.titulo, QString("Problemas graves na abertura da Base de Dados"));
    EXPECT_EQ(c.icone, Icone::Critico);
    EXPECT_EQ(c.botoes, Botoes::Ok);
    EXPECT_EQ(ficheirosFechados, 1);
    EXPECT_TRUE(iniciados.empty());
    EXPECT_FALSE(QFile::exists(mdb())) << "the program never creates the database";
}

TEST_F(BaseDadosTest, ADamagedDatabaseSaysWhatToDoAndEndsStartingNoProgramThatIsNotThere) {
    QFile f(mdb());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes lack the header of an SQLite file, so the file exists but cannot be read as a
    // database. That gives the error for damage and not the one for a missing file.
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    EXPECT_TRUE(abreTermina(1));
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    const QString& texto = mensagens.caixas[0].texto;
    EXPECT_TRUE(texto.startsWith("Não foi possível abrir a base de dados: a base de dados "
                                 "talvex64.mdb está danificada.\nNada foi gravado"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("talvex64-setup --check")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("última cópia de segurança"));
    EXPECT_TRUE(texto.endsWith("(erro 3049)"));
    // The configured repair program does not exist, so the message must not send the user to it.
    EXPECT_FALSE(texto.contains("reparar"));
    EXPECT_EQ(mensagens.caixas[0].titulo, QString("Problemas graves na abertura da Base de Dados"));
    EXPECT_EQ(mensagens.caixas[0].icone, Icone::Critico);
    EXPECT_EQ(ficheirosFechados, 1);
    EXPECT_TRUE(iniciados.empty()); // "/opt/vantor/reparar" does not exist
}

// Unlike a missing or damaged file, this case only warns: AbreBaseDados returns, and the database
// and its views stay unopened.
TEST_F(BaseDadosTest, ADatabaseHeldExclusivelyWarnsAndOpensNothing) {
    criaComDados();
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open(mdb().toUtf8().constData(), &outro), SQLITE_OK);
    // In WAL mode only the exclusive locking mode keeps readers out.
    ASSERT_EQ(sqlite3_exec(outro,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM moradas;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(abreTermina(1)) << "the start-up goes on to the log-in";
    // The other connection lets go before the checks, so that an ASSERT that returns early leaves
    // neither the handle nor its lock behind. The rollback also undoes the delete.
    sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto,
              QString("As bases de dados foram abertas pelo Access em exclusividade\r\n"
                      "Terá que encerrar a base de dados no Access para o programa funcionar "
                      "correctamente."));
    EXPECT_EQ(mensagens.caixas[0].titulo, QString("Problemas na abertura da Base de Dados"));
    EXPECT_EQ(mensagens.caixas[0].icone, Icone::Exclamacao);
    // ObjectNotSet, not ObjectClosed: the view was never opened in this test.
    EXPECT_EQ(errorOf([] { RsTabelas.moveFirst(); }), erro::ObjectNotSet);
    EXPECT_FALSE(BaseDados.isOpen());
}

// ---- compaction ------------------------------------------------------------

namespace {
// The file name in this text is fixed. The same line is expected whether the file on disk is
// talvex64.mdb or Talvex64.mdb.
const QString kOk =
    "Compactação e organização dos ficheiros concluida.\r\n\r\nTalvex64.mdb ...... OK";
// A failure has the same opening sentence as a success, and only the result line tells them apart.
const QString kErro =
    "Compactação e organização dos ficheiros concluida.\r\n\r\nTalvex64.mdb .... ERRO";
} // namespace

// A temporary file left by an earlier run must neither stop the compaction nor survive it.
TEST_F(BaseDadosTest, CompactionWithALeftoverTmpLeavesOneDatabase) {
    criaComDados();
    QFile tmp(dir.filePath("talvex64.TMP"));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.write("restos de outra vez");
    tmp.close();
    AbreBaseDados(1);
    // Made through the shared connection, so the compaction starts with the database open and a
    // deletion just done. Two of the three cheques must remain.
    BaseDados.execute("delete from Tabela1 where ncheque = '3'");

    CompactaBaseDados();
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto, kOk);
    EXPECT_EQ(mensagens.caixas[0].titulo, TituloPrograma);
    EXPECT_EQ(mensagens.caixas[0].icone, Icone::Nenhum);
    const QStringList files = ficheiros();
    EXPECT_EQ(files, QStringList({"talvex64.mdb"}));
    // Reopened on the compacted file, with its rows.
    ASSERT_TRUE(BaseDados.isOpen());
    EXPECT_EQ(RsTabela1.recordCount(), 2);
    EXPECT_EQ(RsMoradas.text("Nome"), "João Matos");
}

// The original must come back whole after a compaction that fails halfway, and the program must
// carry on with it.
TEST_F(BaseDadosTest, AFailedCompactionPutsTheOriginalBack) {
    criaComDados();
    const QStringList original = conteudoDe(mdb());
    ASSERT_FALSE(original.isEmpty());
    Servicos().compacta = [](const QString& origem, const QString& destino) {
        // Half an output, then the failure.
        QFile out(destino);
        if (out.open(QIODevice::WriteOnly)) out.write(bytesOf(origem).left(1000));
        QFile journal(destino + "-journal");
        if (journal.open(QIODevice::WriteOnly)) journal.write("meio");
        throw db::DbError(erro::DiskFull, "Not enough space on disk.");
    };
    AbreBaseDados(1);
    CompactaBaseDados();
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto, kErro);
    EXPECT_EQ(conteudoDe(mdb()), original);
    EXPECT_EQ(ficheiros(), QStringList({"talvex64.mdb"}));
    EXPECT_TRUE(BaseDados.isOpen());
    EXPECT_EQ(RsTabela1.recordCount(), 3);
}

// The compaction step returns normally in both rounds, so its return alone must not count as
// success. The first round writes no file at all; the second writes 25 bytes 400 times, 10,000
// bytes that are not a database.
TEST_F(BaseDadosTest, ACompactionThatWritesNoDatabaseIsAFailure) {
    criaComDados();
    const QStringList original = conteudoDe(mdb());
    // Set before the failing rounds, so the permissions have to last through the original being
    // put back twice as well as through the real compaction at the end.
    QFile::setPermissions(mdb(), QFile::ReadOwner | QFile::WriteOwner);
    for (const QByteArray& saida : {QByteArray(), QByteArray("não é uma base de dados")}) {
        // The recorder keeps its boxes from one round to the next, and each round expects exactly
        // one.
        mensagens.caixas.clear();
        Servicos().compacta = [saida](const QString&, const QString& destino) {
            if (saida.isEmpty()) return; // reports success, writes nothing
            QFile out(destino);
            if (out.open(QIODevice::WriteOnly)) out.write(saida.repeated(400));
        };
        CompactaBaseDados();
        ASSERT_EQ(mensagens.caixas.size(), 1u);
        EXPECT_EQ(mensagens.caixas[0].texto, kErro);
        EXPECT_EQ(conteudoDe(mdb()), original);
        EXPECT_EQ(ficheiros(), QStringList({"talvex64.mdb"}));
    }
    // A real compaction keeps the file's permissions.
    repoeServicos();
    // The reset took away the failing step and also the fixture's folder and hooks, so they are
    // set again. The database made above is still in the folder.
    SetUp();
    CompactaBaseDados();
    // The last box is the one to read, since the one from the second failing round is still
    // recorded.
    EXPECT_EQ(mensagens.caixas.back().texto, kOk);
    const auto perms = QFile::permissions(mdb());
    EXPECT_TRUE(perms & QFile::ReadOwner);
    // The compacted database is a new file and would otherwise get the default permissions, which
    // often let others read it.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(BaseDadosTest, CompactionWhileAnotherUserHoldsTheFileLeavesItAlone) {
    criaComDados();
    const QStringList original = conteudoDe(mdb());
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open(mdb().toUtf8().constData(), &outro), SQLITE_OK);
    // A plain BEGIN takes no lock by itself. The select starts the read, and the open transaction
    // keeps it until the COMMIT.
    ASSERT_EQ(sqlite3_exec(outro, "BEGIN; SELECT max(ID) FROM contas;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    bool compactou = false;
    // Does the real compaction and only notes that it was called, so the failure comes from the
    // file being in use and not from a forced error.
    Servicos().compacta = [&](const QString& o, const QString& d) {
        compactou = true;
        db::compactDatabase(o, d);
    };
    CompactaBaseDados();
    sqlite3_exec(outro, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto, kErro);
    EXPECT_TRUE(compactou) << "the compaction step still runs, and refuses the existing file";
    EXPECT_EQ(conteudoDe(mdb()), original);
    EXPECT_EQ(ficheiros(), QStringList({"talvex64.mdb"}));
}

// The compacted file must take the name the original had on disk, capital letter included.
TEST_F(BaseDadosTest, CompactionKeepsTheDatabaseFileName) {
    criaComDados();
    ASSERT_TRUE(QFile::rename(mdb(), dir.filePath("Talvex64.mdb")));
    CompactaBaseDados();
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].texto, kOk);
    EXPECT_EQ(ficheiros(), QStringList({"Talvex64.mdb"}));
}

TEST_F(BaseDadosTest, CompactionWithoutADatabaseReportsErroAndCreatesNothing) {
    // This first open runs in an empty folder, so it ends the program with a message of its own,
    // which is cleared before the compaction.
    EXPECT_TRUE(abreTermina(1)); // the reopen at the end ends the program
    mensagens.caixas.clear();
    // The flag lets the check of the folder run after the exception has been caught.
    bool terminou = false;
    try {
        CompactaBaseDados();
    } catch (const ProgramaTerminado&) {
        terminou = true;
    }
    EXPECT_TRUE(terminou);
    EXPECT_TRUE(ficheiros().isEmpty());
}

// ---- schema ----------------------------------------------------------------

struct Campo {
    const char* tabela;
    const char* campo;
    // The type as declared in the schema, not the storage class of a value.
    const char* tipo;
};

// Each parameter runs as a test of its own, with a new folder and a new database.
class EsquemaTest : public BaseDadosTest, public ::testing::WithParamInterface<Campo> {};

TEST_P(EsquemaTest, EveryFieldHasItsKind) {
    CriaBaseDados(mdb());
    db::Database d = db::Database::open(mdb());
    const Campo& c = GetParam();
    const QVariant tipo =
        d.scalar("select type from pragma_table_info(?) where name = ?", {c.tabela, c.campo});
    EXPECT_EQ(tipo.toString(), QString(c.tipo)) << c.tabela << "." << c.campo;
}

INSTANTIATE_TEST_SUITE_P(
    Campos, EsquemaTest,
    ::testing::Values(Campo{"clientes", "Sigla", "TEXT"}, Campo{"clientes", "Móvel", "TEXT"},
                      Campo{"clientes", "DTinicio", "DATE"}, Campo{"clientes", "DTfim", "DATE"},
                      Campo{"clientes", "ultimoch", "TEXT"},
                      Campo{"clientes", "Contacreditar", "TEXT"}, Campo{"contas", "ID", "INTEGER"},
                      Campo{"contas", "Date", "DATE"}, Campo{"contas", "descrição", "TEXT"},
                      Campo{"contas", "débito", "CURRENCY"}, Campo{"contas", "Crédito", "CURRENCY"},
                      Campo{"contas", "pica", "YESNO"}, Campo{"contas", "teste", "TEXT"},
                      Campo{"Tabela1", "ID", "INTEGER"}, Campo{"Tabela1", "ncheque", "TEXT"},
                      Campo{"Tabela1", "quantia", "TEXT"}, Campo{"Tabela1", "emissão", "TEXT"},
                      Campo{"Tabela1", "extenso", "TEXT"}, Campo{"Tabela1", "impresso", "YESNO"},
                      Campo{"Tabela1", "Date", "DATE"}, Campo{"moradas", "Cpostal", "TEXT"},
                      Campo{"Tabelas", "Item", "INTEGER"}, Campo{"Tabelas", "Tipo", "INTEGER"},
                      Campo{"Tabelas", "Designação", "TEXT"},
                      Campo{"Tabelas", "permissões", "TEXT"}));

// The program's fixed statements, and its selections by a user's value as
// the forms write them, run on the schema as they stand.
struct Seleccao {
    const char* sql;
    QVariantList valores;
    // Rows expected from the data of criaComDados.
    int linhas;
};

class SeleccaoTest : public BaseDadosTest, public ::testing::WithParamInterface<Seleccao> {};

// Several cases show how the schema compares text: "bcp" finds BCP, "JOAO*" finds João Matos, and
// fourteen spaces sort before BCP. Others expect no rows because of Nulls: the cheques have no
// Date to be later than 2000, and their empty Ordem does not match even "*".
TEST_P(SeleccaoTest, RunsOnTheSchema) {
    criaComDados();
    db::Database d = db::Database::open(mdb());
    const Seleccao& s = GetParam();
    db::Recordset rs = d.snapshot(s.sql, s.valores);
    EXPECT_EQ(rs.recordCount(), s.linhas) << s.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Frases, SeleccaoTest,
    ::testing::Values(
        Seleccao{"Select * from Tabelas order by item", {}, 2},
        Seleccao{"Select * from Clientes", {}, 1}, Seleccao{"Select* from moradas", {}, 1},
        Seleccao{"Select * from Tabela1 order by date, ID", {}, 3},
        Seleccao{"Select * from Tabelas where tipo=1", {}, 1},
        Seleccao{"Select * from clientes where Sigla = ?", {"bcp"}, 1},
        Seleccao{"Select * from clientes where Nome like ? order by Nome", {"conta*"}, 1},
        Seleccao{"Select * from contas where Banco = ? and Date between ? and ? and débito > 0 "
                 "order by Date, ID",
                 {"BCP", QDate(2024, 5, 2), QDate(2024, 5, 2)},
                 1},
        Seleccao{"Select * from contas where Banco > ?", {QString(14, ' ')}, 1},
        Seleccao{"Select * from contas where teste = ?", {"BCP1"}, 0},
        Seleccao{"Select * from Tabela1 where Banco = ? and ncheque = ?", {"BCP", "2"}, 1},
        Seleccao{
            "Select * from Tabela1 where Date > ? and impresso = true", {QDate(2000, 1, 1)}, 0},
        Seleccao{"Select * from Tabela1 where Banco between ? and ? and Ordem like ? order by "
                 "ncheque",
                 {"A", "C", "*"},
                 0},
        Seleccao{"Select * from moradas where Nome like ? order by Nome", {"JOAO*"}, 1},
        Seleccao{"Select * from Tabelas where Designação = ? and Tipo = ?", {"ANA", 1}, 1}));

// The second movement is written as 'bcp' and must still count towards BCP.
TEST_F(BaseDadosTest, BalancesSumTheStoredCounts) {
    criaComDados();
    db::Database d = db::Database::open(mdb());
    d.execute("insert into contas (Banco, Crédito) values ('bcp', ?)",
              {QVariant::fromValue(db::Currency::parse("250,5").value())});
    // total skips Nulls and gives 0 where there is nothing to add, so an account with no credits
    // still has a balance; sum would give Null and lose it.
    const QVariant saldo =
        d.scalar("select total(Crédito) - total(débito) from contas where Banco = ?", {"BCP"});
    // Amounts are stored as counts of 1/10000: 2,505,000 less 1,000,000 is 1,505,000, which is
    // 150.5.
    EXPECT_EQ(db::Currency::fromDouble(saldo.toDouble() / 10000), db::Currency::parse("150.5"));
    const QVariant nada = d.scalar("select sum(débito) from contas where Banco = ?", {"nenhuma"});
    EXPECT_FALSE(nada.isValid()) << "the sum of no rows is Null";
}

// The order of a day's movements relies on the counter, so the number of a deleted row must not
// come back.
TEST_F(BaseDadosTest, CountersAreGivenOnceAndNeverAgain) {
    CriaBaseDados(mdb());
    db::Database d = db::Database::open(mdb());
    db::Recordset rs = d.dynaset("select * from contas");
    for (int i = 0; i < 3; ++i) {
        rs.addNew();
        rs.setValue("Banco", "BCP");
        rs.update();
    }
    // After update the recordset stands on the new row, so the remove below deletes row 3, the
    // highest. Without AUTOINCREMENT, SQLite would give 3 again to the next row.
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    rs.remove();
    // No field is set: the schema requires none, and pica takes its default of 0, read below as
    // false.
    rs.addNew();
    rs.update();
    EXPECT_EQ(rs.value("ID").toInt(), 4) << "a deleted counter is not given again";
    EXPECT_FALSE(rs.yesNo("pica"));
    // Creating over an existing database must fail with an error.
    EXPECT_EQ(errorOf([&] { CriaBaseDados(mdb()); }), erro::DatabaseExists);
}
