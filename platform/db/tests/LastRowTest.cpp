// A snapshot's move to its last row before its keys are known (found by a
// count and the statement in reverse order when its order ends in the
// table's key) against a copied snapshot of the same rows: the same last
// row, count, neighbours and finds, with ties, Nulls and later writes.
#include "db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvex::db;

namespace {

const char* const kSchema = R"sql(
CREATE TABLE pessoas (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome TEXT COLLATE JET,
  Date DATE
);
)sql";

class LastRowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("teste.mdb");
        db = Database::create(path, kSchema);
        db.execute("BEGIN");
        for (int i = 0; i < 300; ++i)
            db.execute("insert into pessoas (Nome, Date) values (?, ?)",
                       {i % 11 == 0 ? QVariant() : QVariant(QString("n%1").arg(i % 13)),
                        i % 17 == 0 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(i % 9))});
        db.execute("COMMIT");
    }
    QTemporaryDir dir;
    QString path;
    Database db;
};

QString row(const Recordset& rs) {
    return rs.value("ID").toString() + u':' + rs.textOr("Nome") + u':' +
           rs.value("Date").toString();
}

} // namespace

TEST_F(LastRowTest, TheLastRowBeforeTheKeysAreKnownIsTheLastRowOfTheOpening) {
    const char* const sqls[] = {
        "select * from pessoas order by Date, ID",
        "select * from pessoas order by Nome desc, Date, ID desc",
        "select * from pessoas where Nome like ? order by [Nome], \"ID\"",
        "select * from pessoas where ID > ? order by Date desc, ID",
        "select * from pessoas where ID < ? order by Nome, ID",
        "select * from pessoas order by Nome", // ties: read by the keys instead
    };
    const QVariantList params[] = {{}, {}, {"n1*"}, {250}, {0}, {}};
    for (int i = 0; i < int(std::size(sqls)); ++i) {
        const QString sql = sqls[i];
        const std::string onde = sql.toStdString();
        Recordset rs = db.snapshot(sql, params[i]);
        // The same rows copied at open (a computed column makes a copy).
        QString copiaSql = sql;
        copiaSql.replace("select *", "select *, 0 AS copia");
        Recordset copia = db.snapshot(copiaSql, params[i]);
        Database outra = Database::open(path);
        outra.execute("insert into pessoas (Nome, Date) values ('n9', '2030-01-01')");
        outra.execute("update pessoas set Nome = 'zz' where ID % 3 = 0");
        db.execute("delete from pessoas where ID in (299, 298, 260)");

        const int n = copia.recordCount();
        if (n == 0) {
            EXPECT_EQ(errorOf([&] { rs.moveLast(); }), erro::NoCurrentRecord) << onde;
            EXPECT_TRUE(rs.eof()) << onde;
            continue;
        }
        rs.moveLast();
        copia.moveLast();
        EXPECT_EQ(row(rs), row(copia)) << onde;
        EXPECT_EQ(rs.recordCount(), n) << onde;
        EXPECT_EQ(rs.absolutePosition(), n - 1) << onde;
        const Bookmark last = rs.bookmark();
        rs.moveNext();
        EXPECT_TRUE(rs.eof()) << onde;
        rs.movePrevious();
        EXPECT_EQ(row(rs), row(copia)) << onde;
        rs.movePrevious();
        copia.movePrevious();
        EXPECT_EQ(row(rs), row(copia)) << onde;
        rs.setBookmark(last);
        EXPECT_EQ(rs.absolutePosition(), n - 1) << onde;
        rs.moveFirst();
        copia.moveFirst();
        EXPECT_EQ(row(rs), row(copia)) << onde;
        rs.findLast("Nome = ?", {"n3"});
        copia.findLast("Nome = ?", {"n3"});
        EXPECT_EQ(rs.noMatch(), copia.noMatch()) << onde;
        if (!rs.noMatch()) EXPECT_EQ(row(rs), row(copia)) << onde;
        db.execute("insert into pessoas (ID, Nome) values (?, 'n1')", {qlonglong(260)});
        db.execute("delete from pessoas where ID > 300");
    }
}

// A first walk of a few rows, then the last row, then the walk on: every
// row in order, once each, as at the opening.
TEST_F(LastRowTest, AWalkGoesOnAfterAMoveToTheLastRow) {
    Recordset rs = db.snapshot("select * from pessoas order by Date, ID");
    Recordset copia = db.snapshot("select *, 0 AS copia from pessoas order by Date, ID");
    db.execute("delete from pessoas where ID < 100");
    QStringList lidos, esperados;
    for (; !copia.eof(); copia.moveNext())
        esperados << row(copia);
    for (int i = 0; i < 5; ++i, rs.moveNext())
        lidos << row(rs);
    const Bookmark b = rs.bookmark();
    rs.moveLast();
    EXPECT_EQ(row(rs), esperados.back());
    rs.setBookmark(b);
    for (; !rs.eof(); rs.moveNext())
        lidos << row(rs);
    EXPECT_EQ(lidos, esperados);
}
