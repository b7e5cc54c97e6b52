// The text rules as a loadable extension of the sqlite3 shell: without it
// the shell cannot check or read the program's indexes; with it the
// integrity check passes and equality, order and LIKE give what the
// program's own connections give.
#include "db/Database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvex::db;

namespace {

// The index takes over the column's JET collation, so a connection that lacks that collation
// cannot compare the index's entries. This is what the first test provokes and the extension
// cures.
const char* const kSchema = R"sql(
CREATE TABLE pessoas (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT COLLATE JET);
CREATE INDEX pessoas_Nome ON pessoas (Nome);
)sql";

// A codigo of -1 means the shell gave no result. A test that asserts 0 then fails and prints
// erros, which holds the reason.
struct Shell {
    int codigo = -1;
    QString saida, erros;
};

// Runs the sqlite3 shell on `ficheiro` with the given dot-commands and
// statements, one argument each.
Shell sqlite3Shell(const QString& ficheiro, const QStringList& comandos) {
    QProcess p;
    // QProcess hands each list element to the program as one argument with no command interpreter
    // between, so the quotes, stars and brackets in the statements need no escaping.
    p.start(QStringLiteral("sqlite3"), QStringList{QStringLiteral("-batch"), ficheiro} + comandos);
    Shell r;
    // False covers both a shell that could not be started and one still running after 20 seconds.
    // The early return keeps codigo at -1.
    if (!p.waitForFinished(20000)) {
        r.erros = QStringLiteral("the sqlite3 shell did not run: ") + p.errorString();
        return r;
    }
    r.codigo = p.exitCode();
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class JetExtensionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("talvex64.mdb");
        Database db = Database::create(path, kSchema);
        // The names get the IDs 1 to 5 in this order. "Évora" and "evora" are one key under the
        // text rules, so equality must find two rows and the order needs ID to settle the tie.
        for (const char* n : {"Évora", "evora", "Porto", "Ávila", "zeta"})
            db.execute("insert into pessoas (Nome) values (?)", {QString::fromUtf8(n)});
        db.close();
    }
    // The extension's path is a string literal set as a macro by the build. The command must come
    // first in a list, since the statements after it need the collation.
    const QString carrega = QStringLiteral(".load ") + QStringLiteral(TALVEX_JET_EXTENSION);
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(JetExtensionTest, WithoutItTheShellCannotCheckTheIndexes) {
    const Shell s = sqlite3Shell(path, {QStringLiteral("PRAGMA integrity_check;")});
    // Both streams are searched, so the test does not depend on which one the shell uses for the
    // message.
    EXPECT_TRUE((s.saida + s.erros).contains(QStringLiteral("no such collation sequence: JET")))
        << (s.saida + s.erros).toStdString();
}

TEST_F(JetExtensionTest, LoadedTheIntegrityCheckPassesAndTheRulesHold) {
    const Shell s = sqlite3Shell(
        path, {carrega, QStringLiteral("PRAGMA integrity_check;"),
               QStringLiteral("select count(*) from pessoas indexed by pessoas_Nome "
                              "where Nome = 'EVORA';"),
               QStringLiteral("select group_concat(Nome, '|') from "
                              "(select Nome from pessoas order by Nome, ID);"),
               QStringLiteral("select group_concat(Nome, '|') from pessoas "
                              "where Nome like '[a-e]*' order by ID;"),
               QStringLiteral("select Nome from pessoas where Nome like 'p?rt?';")});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.isEmpty()) << s.erros.toStdString();
    // One line for each statement: the check's "ok", two rows equal to EVORA, the order with Évora
    // (ID 1) before evora (ID 2), the range [a-e] taking in É and Á, and "p?rt?" matching Porto
    // whatever its case.
    EXPECT_EQ(s.saida.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("ok"), QStringLiteral("2"),
                           QStringLiteral("Ávila|Évora|evora|Porto|zeta"),
                           QStringLiteral("Évora|evora|Ávila"), QStringLiteral("Porto")}))
        << s.saida.toStdString();
}

TEST_F(JetExtensionTest, TheShellSeesWhatTheProgramSees) {
    Database db = Database::open(path);
    const QString programa =
        db.scalar("select group_concat(Nome, '|') from pessoas where Nome like '*a' order by ID")
            .toString();
    db.close();
    const Shell s = sqlite3Shell(
        path, {carrega, QStringLiteral("select group_concat(Nome, '|') from pessoas "
                                       "where Nome like '*a' order by ID;")});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_EQ(s.saida.trimmed(), programa);
    // The literal keeps the comparison above from passing on two equally wrong or empty answers.
    // Only Porto does not end in "a".
    EXPECT_EQ(programa, QStringLiteral("Évora|evora|Ávila|zeta"));
}
