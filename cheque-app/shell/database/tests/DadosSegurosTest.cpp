// The cheque program's data against crashes and a second program on the
// same file, with real processes: a child that saves cheques (Tabela1) and
// their movements (contas) through the recordset layer is killed at random
// moments, and every row it reported saved must be there, whole, in a file
// that passes the integrity check; two programs editing one row get 3197
// (the later update is refused, the earlier one stays), and a program that
// holds the write lock makes the other's update fail with 3260, writing
// nothing.
#include "database/Esquema.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Recordset.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>

using namespace talvex;
namespace erro = talvex::db::erro;

namespace {

using db::errorOf;

// Writes the whole line to the pipe (a report the parent reads back).
void report(int fd, const std::string& line) {
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) _exit(3);
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The child: saves cheque after cheque, each with its movement, numbering
// them from `first`; after each update returns it reports "T seq id" or
// "C seq id" (the row is committed then). Never returns.
[[noreturn]] void saveUntilKilled(const QString& path, int first, int out) {
    try {
        db::Database bd = db::Database::open(path);
        db::Recordset cheques = bd.dynaset("Select * from Tabela1");
        db::Recordset movimentos = bd.dynaset("Select * from contas");
        report(out, "R\n"); // open: the kill may come from now on
        for (int seq = first;; ++seq) {
            const QString chave = QStringLiteral("k%1").arg(seq);
            cheques.addNew();
            cheques.setValue("Banco", "BCP");
            cheques.setValue("ncheque", QString::number(seq));
            cheques.setValue("Chave", chave);
            cheques.setValue("Date", QDate(2024, 1, 1).addDays(seq % 300));
            cheques.setValue("quantia", QStringLiteral("%1,00").arg(seq));
            cheques.setValue("Ordem", QStringLiteral("Fornecedor %1").arg(seq));
            cheques.update();
            report(out, "T " + std::to_string(seq) + " " +
                            std::to_string(cheques.value("ID").toInt()) + "\n");
            movimentos.addNew();
            movimentos.setValue("Banco", "BCP");
            movimentos.setValue("Date", QDate(2024, 1, 1).addDays(seq % 300));
            movimentos.setValue("descrição", QStringLiteral("Cheque %1").arg(seq));
            movimentos.setValue("débito", QVariant::fromValue(db::Currency::fromUnits(seq)));
            movimentos.setValue("teste", chave);
            movimentos.update();
            report(out, "C " + std::to_string(seq) + " " +
                            std::to_string(movimentos.value("ID").toInt()) + "\n");
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "child: DbError %d\n", e.number());
    }
    _exit(2);
}

// What the child reported: sequence number -> row id, per table.
struct Reported {
    std::map<int, int> cheques, movimentos;
    int last = -1;
};

// Waits for the child's "R" line (its database is open); what came with it
// is kept in `early`.
bool waitReady(int fd, std::string& early) {
    char buf[256];
    while (early.find("R\n") == std::string::npos) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        early.append(buf, static_cast<size_t>(n));
    }
    return true;
}

void readReports(int fd, std::string all, Reported& r) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        all.append(buf, static_cast<size_t>(n));
    // A line cut by the kill was never fully reported: only whole lines count.
    size_t at = 0;
    for (size_t end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
        char kind = 0;
        int seq = 0, id = 0;
        if (std::sscanf(all.c_str() + at, "%c %d %d", &kind, &seq, &id) != 3) continue;
        (kind == 'T' ? r.cheques : r.movimentos)[seq] = id;
        if (seq > r.last) r.last = seq;
    }
}

// In memory-backed storage when there is some: a killed process leaves its
// writes in the page cache either way, so the test means the same and its
// many commits cost little.
QString pastaTemporaria() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? QStringLiteral("/dev/shm/talvex-dados-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/talvex-dados-XXXXXX");
}

class DadosSeguros : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("talvex64.mdb");
        CriaBaseDados(path);
    }
    QTemporaryDir dir{pastaTemporaria()};
    QString path;
};

} // namespace

TEST_F(DadosSeguros, KilledWhileSavingLosesNoSavedRowAndLeavesTheFileSound) {
    constexpr int kKills = 50;
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> moment(0, 40000); // microseconds after the open
    Reported got;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveUntilKilled(path, got.last + 1, fds[1]);
        }
        ::close(fds[1]);
        std::string early;
        ASSERT_TRUE(waitReady(fds[0], early)) << "the child could not open the database";
        // Later kills fall later, so saves are cut even on a loaded machine.
        ::usleep(static_cast<useconds_t>(moment(random) + 2000 * kill));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        readReports(fds[0], early, got);
        ::close(fds[0]);

        db::Database bd = db::Database::open(path);
        ASSERT_EQ(bd.scalar("PRAGMA integrity_check").toString(), "ok") << "after kill " << kill;
        // Every row reported saved is there, as it was written.
        std::map<int, std::pair<QString, QString>> cheques, movimentos;
        for (db::Recordset rs = bd.snapshot("Select ID, Chave, quantia from Tabela1"); !rs.eof();
             rs.moveNext())
            cheques[rs.value("ID").toInt()] = {rs.textOr("Chave"), rs.textOr("quantia")};
        for (db::Recordset rs = bd.snapshot("Select * from contas"); !rs.eof(); rs.moveNext())
            movimentos[rs.value("ID").toInt()] = {
                rs.textOr("teste"),
                rs.isNull("débito") ? QString() : rs.currency("débito").toString()};
        for (const auto& [seq, id] : got.cheques) {
            ASSERT_TRUE(cheques.count(id)) << "cheque " << seq << " lost after kill " << kill;
            EXPECT_EQ(cheques[id].first, QStringLiteral("k%1").arg(seq));
            EXPECT_EQ(cheques[id].second, QStringLiteral("%1,00").arg(seq));
        }
        for (const auto& [seq, id] : got.movimentos) {
            ASSERT_TRUE(movimentos.count(id)) << "movement " << seq << " lost after kill " << kill;
            EXPECT_EQ(movimentos[id].first, QStringLiteral("k%1").arg(seq));
            EXPECT_EQ(movimentos[id].second, db::Currency::fromUnits(seq).toString());
        }
        // Nothing half-written: every row holds all its fields.
        EXPECT_EQ(bd.scalar("select count(*) from Tabela1 where Chave is null or quantia is null")
                      .toInt(),
                  0);
        EXPECT_EQ(bd.scalar("select count(*) from contas where teste is null or \"débito\" is null")
                      .toInt(),
                  0);
        bd.close();
    }
    // The kills fell while rows were being saved, not all before the first.
    EXPECT_GE(got.cheques.size(), 10u);
}

namespace {

// Runs `f` in a child process; its exit status (0 when f returned).
pid_t inChild(const std::function<int()>& f) {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(f());
    return pid;
}

int exitOf(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST_F(DadosSeguros, TwoProgramsEditingOneRowTheLaterUpdateGets3197) {
    {
        db::Database bd = db::Database::open(path);
        bd.execute("insert into contas (Banco, \"descrição\") values ('BCP', 'original')");
    }
    db::Database mine = db::Database::open(path);
    db::Recordset rs = mine.dynaset("Select * from contas");
    rs.edit();
    // The other program edits and saves the same row meanwhile.
    const pid_t other = inChild([this] {
        try {
            db::Database bd = db::Database::open(path);
            db::Recordset theirs = bd.dynaset("Select * from contas");
            theirs.edit();
            theirs.setValue("descrição", "do outro programa");
            theirs.update();
        } catch (const db::DbError& e) {
            return 10 + e.number() % 100;
        }
        return 0;
    });
    ASSERT_EQ(exitOf(other), 0);
    rs.setValue("descrição", "deste programa");
    EXPECT_EQ(errorOf([&] { rs.update(); }), erro::ChangedByOther);
    EXPECT_EQ(mine.scalar("select \"descrição\" from contas").toString(), "do outro programa");
}

TEST_F(DadosSeguros, AProgramHoldingTheWriteLockMakesTheOthersUpdateGet3260) {
    {
        db::Database bd = db::Database::open(path);
        bd.execute("insert into contas (Banco, \"descrição\") values ('BCP', 'original')");
    }
    int go[2], held[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(held), 0);
    // The other program writes inside a transaction and holds it until told.
    const pid_t other = inChild([&] {
        sqlite3* c = nullptr;
        if (sqlite3_open(path.toUtf8().constData(), &c) != SQLITE_OK) return 1;
        // (A column outside every index: the raw connection has no JET collation.)
        if (sqlite3_exec(c, "BEGIN IMMEDIATE; UPDATE contas SET pica = 1;", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            return 2;
        char b = 'h';
        if (::write(held[1], &b, 1) != 1 || ::read(go[0], &b, 1) != 1) return 3;
        sqlite3_exec(c, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(c);
        return 0;
    });
    ::close(held[1]);
    ::close(go[0]);
    char b;
    ASSERT_EQ(::read(held[0], &b, 1), 1) << "the other program could not take the lock";
    db::OpenOptions quick;
    quick.busy_timeout_ms = 50;
    db::Database mine = db::Database::open(path, quick);
    db::Recordset rs = mine.dynaset("Select * from contas");
    rs.edit();
    rs.setValue("descrição", "deste programa");
    EXPECT_EQ(errorOf([&] { rs.update(); }), erro::Locked);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ASSERT_EQ(exitOf(other), 0);
    // Neither write is in the file: the refused update wrote nothing.
    EXPECT_EQ(mine.scalar("select \"descrição\" || '/' || pica from contas").toString(),
              "original/0");
    ::close(go[1]);
    ::close(held[0]);
}
