// Recordset::copyRest: the rows from the current one to the last, copied
// in one pass, against a walk of moveNext over an equal view: the same
// values in each kind of view, the view left where the walk leaves it, the
// rows of a snapshot's opening through later writes, and what is kept when
// a row fails.
#include "db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvex::db;

namespace {

const char* const kSchema = R"sql(
CREATE TABLE pessoas (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome TEXT COLLATE JET,
  "débito" CURRENCY,
  Date DATE,
  pago YESNO DEFAULT 0
);
)sql";

class RowCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("teste.mdb");
        db = Database::create(path, kSchema);
        db.execute("BEGIN");
        for (int i = 0; i < 200; ++i)
            db.execute("insert into pessoas (Nome, débito, Date, pago) values (?, ?, ?, ?)",
                       {QString("n%1").arg(199 - i, 3, 10, QChar('0')),
                        i % 7 == 0 ? QVariant() : QVariant::fromValue(Currency::fromUnits(i)),
                        QDate(2024, 1, 1).addDays(i % 40), i % 2 == 0});
        db.execute("COMMIT");
    }
    QTemporaryDir dir;
    QString path;
    Database db;
};

struct Vista {
    const char* sql;
    bool updatable;
};

// The rows a walk of moveNext reads from the current row on.
std::vector<QVariantList> walked(Recordset& rs, const std::vector<int>& fields) {
    std::vector<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (const int f : fields)
            row << rs.value(f);
        rows.push_back(row);
    }
    return rows;
}

std::vector<QVariantList> copied(const RowCopy& c) {
    std::vector<QVariantList> rows;
    for (std::size_t r = 0; r < c.size(); ++r) {
        QVariantList row;
        for (int f = 0; f < c.fieldCount(); ++f)
            row << c.value(r, f);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Every kind of view, from the first row, from midway (after a count or
// not) and from BOF: the copy holds what the walk reads and the view ends
// after its last row as the walk leaves it.
TEST_F(RowCopyTest, CopiesWhatAWalkReadsAndEndsWhereTheWalkEnds) {
    const Vista vistas[] = {
        {"select * from pessoas where ID > 5 order by Nome", false},      // keyed
        {"select Nome, débito, Date, pago, ID * 1 from pessoas", false},    // copied
        {"select * from pessoas where Date >= '2024-01-10' order by Date", true}, // dynaset
    };
    for (const Vista& v : vistas) {
        for (const int desde : {0, 1, 37, -1}) {
            for (const bool contado : {false, true}) {
                auto abre = [&] {
                    Recordset rs = v.updatable ? db.dynaset(v.sql) : db.snapshot(v.sql);
                    if (contado) rs.recordCount();
                    if (desde < 0) {
                        rs.movePrevious(); // BOF: the copy starts at the first row
                    } else {
                        for (int i = 0; i < desde; ++i)
                            rs.moveNext();
                    }
                    return rs;
                };
                Recordset a = abre();
                Recordset b = abre();
                const std::vector<int> campos = {b.fieldIndex("Nome"), b.fieldIndex("débito"),
                                                 b.fieldIndex("Date"), b.fieldIndex("pago")};
                if (desde < 0) b.moveFirst();
                const std::vector<QVariantList> esperado = walked(b, campos);
                RowCopy c;
                a.copyRest(campos, c);
                const std::string onde = std::string(v.sql) + " from " + std::to_string(desde) +
                                         (contado ? " counted" : "");
                EXPECT_EQ(copied(c), esperado) << onde;
                EXPECT_TRUE(a.eof()) << onde;
                EXPECT_EQ(a.recordCount(), b.recordCount()) << onde;
                EXPECT_EQ(errorOf([&] { a.moveNext(); }), erro::NoCurrentRecord) << onde;
                a.movePrevious();
                b.moveLast();
                EXPECT_EQ(a.value("Nome"), b.value("Nome")) << onde;
                EXPECT_EQ(c.text(c.size() - 1, 0), b.text("Nome")) << onde;
            }
        }
    }
}

// A snapshot copied after other programs wrote still gives the rows of its
// opening, and its amounts read as Recordset::currency reads them.
TEST_F(RowCopyTest, ASnapshotCopiesTheRowsOfItsOpening) {
    Recordset rs = db.snapshot("select * from pessoas where pago = ? order by Date, ID", {true});
    Recordset antes = db.snapshot("select * from pessoas where pago = ? order by Date, ID", {true});
    const std::vector<int> campos = {antes.fieldIndex("Nome"), antes.fieldIndex("débito")};
    const std::vector<QVariantList> esperado = walked(antes, campos);
    Database outra = Database::open(path);
    outra.execute("update pessoas set Nome = 'mudado', débito = 1");
    outra.execute("insert into pessoas (Nome, pago) values ('novo', 1)");
    db.execute("delete from pessoas where ID < 50");
    RowCopy c;
    rs.copyRest(campos, c);
    EXPECT_EQ(copied(c), esperado);
    ASSERT_EQ(c.size(), 100u);
    for (std::size_t r = 0; r < c.size(); ++r) {
        if (c.isNull(r, 1)) {
            EXPECT_EQ(errorOf([&] { c.currency(r, 1); }), erro::InvalidUseOfNull);
        } else {
            EXPECT_EQ(QVariant::fromValue(c.currency(r, 1)), esperado[r][1]);
        }
    }
}

// A dynaset's row deleted since the open stops the copy with 3167: the
// rows before it are kept and the view stands on the deleted row.
TEST_F(RowCopyTest, ARowDeletedSinceStopsADynasetsCopyKeepingTheRowsBefore) {
    Recordset rs = db.dynaset("select * from pessoas order by ID");
    db.execute("delete from pessoas where ID = 11");
    RowCopy c;
    EXPECT_EQ(errorOf([&] { rs.copyRest({rs.fieldIndex("ID")}, c); }), erro::RecordDeleted);
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c.value(9, 0).toInt(), 10);
    EXPECT_EQ(rs.absolutePosition(), 10);
    EXPECT_EQ(errorOf([&] { c.value(10, 0); }), erro::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.copyRest({99}, c); }), erro::ItemNotFound);
}
