// Snapshots and dynasets against a small database: the error numbers the
// program reacts to, the text rules inside SQL, what each kind of view
// sees of later writes, optimistic locking, and a walk of random moves
// checked against a plain vector.
#include "db/Database.h"

#include "../src/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sqlite3.h>

using namespace talvex::db;

namespace {

// The table vazia stays empty for the tests of views without rows. The UNIQUE on Chave works
// through the JET collation, so two keys that differ only in case or accents collide. The column
// names mix cases and an accent because the tests look them up in other spellings.
const char* const kSchema = R"sql(
CREATE TABLE pessoas (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Nome TEXT COLLATE JET,
  "débito" CURRENCY,
  Date DATE,
  pago YESNO DEFAULT 0,
  Tipo INTEGER
);
CREATE TABLE vazia (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT COLLATE JET);
CREATE TABLE chaves (Chave TEXT COLLATE JET UNIQUE, Valor INTEGER);
)sql";

// Each test gets a new folder and database, so the first row inserted into a table has the ID 1
// and the tests can name rows by their place of insertion.
class RecordsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("teste.mdb");
        db = Database::create(path, kSchema);
    }
    // An omitted amount or date is stored as Null: an invalid QDate is turned into an empty
    // QVariant before it is bound.
    void addPerson(const QString& nome, const QVariant& debito = {}, const QDate& d = {}) {
        db.execute("insert into pessoas (Nome, débito, Date) values (?, ?, ?)",
                   {nome, debito, d.isValid() ? QVariant(d) : QVariant()});
    }
    // The count is asked first because moveFirst on a view without rows raises an error. The walk
    // moves the caller's view and leaves it at EOF.
    QStringList names(Recordset& rs) {
        QStringList out;
        if (rs.recordCount() == 0) return out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.textOr("Nome");
        return out;
    }

    QTemporaryDir dir;
    QString path;
    Database db;
};

} // namespace

// ---- no current record ----------------------------------------------------

struct EmptyOp {
    const char* name;
    // The operation runs on a view without rows. What value or bookmark would return is dropped,
    // since only the error counts.
    std::function<void(Recordset&)> op;
};

class EmptyViewTest : public RecordsetTest, public ::testing::WithParamInterface<EmptyOp> {};

TEST_P(EmptyViewTest, GivesNoCurrentRecord) {
    // The same statement is opened as a snapshot and as a dynaset, because both must answer an
    // empty result alike: BOF and EOF both set, and the same error from each operation.
    for (bool updatable : {false, true}) {
        Recordset rs =
            updatable ? db.dynaset("select * from vazia") : db.snapshot("select * from vazia");
        EXPECT_TRUE(rs.eof());
        EXPECT_TRUE(rs.bof());
        EXPECT_EQ(errorOf([&] { GetParam().op(rs); }), erro::NoCurrentRecord)
            << GetParam().name << (updatable ? " dynaset" : " snapshot");
    }
}

// The names given here become part of the test names, where googletest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ops, EmptyViewTest,
    ::testing::Values(EmptyOp{"moveFirst", [](Recordset& r) { r.moveFirst(); }},
                      EmptyOp{"moveLast", [](Recordset& r) { r.moveLast(); }},
                      EmptyOp{"moveNext", [](Recordset& r) { r.moveNext(); }},
                      EmptyOp{"movePrevious", [](Recordset& r) { r.movePrevious(); }},
                      EmptyOp{"value", [](Recordset& r) { r.value("Nome"); }},
                      EmptyOp{"bookmark", [](Recordset& r) { r.bookmark(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsetTest, MovingPastTheEndsSetsFlagsThenFails) {
    addPerson("Ana");
    addPerson("Rui");
    Recordset rs = db.snapshot("select * from pessoas order by Nome");
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.text("Nome"), "Ana");
    rs.moveNext();
    // The first move reaches Rui and this one goes past him to EOF without an error. Only a
    // further move from EOF fails, and the failure leaves the view there, so movePrevious below
    // comes back to Rui.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.text("Nome"); }), erro::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), erro::NoCurrentRecord);
    rs.movePrevious();
    EXPECT_EQ(rs.text("Nome"), "Rui");
    rs.moveFirst();
    // BOF works as EOF does: stepping before the first row only sets the flag, the next step back
    // fails, and moveNext returns to the first row.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), erro::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs.text("Nome"), "Ana");
}

// ---- opening ---------------------------------------------------------------

TEST_F(RecordsetTest, OpenFailuresCarryTheirNumbers) {
    EXPECT_EQ(errorOf([&] { Database::open(dir.filePath("nada.mdb")); }), erro::DatabaseNotFound);

    QFile junk(dir.filePath("lixo.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists but does not begin with an SQLite header, so the error must be the one for
    // damage and not the one for a missing file.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(errorOf([&] { Database::open(junk.fileName()); }), erro::Damaged);

    // SetUp has already created this file. Creating over it must fail and not replace it.
    EXPECT_EQ(errorOf([&] { Database::create(path, kSchema); }), erro::DatabaseExists);
}

TEST_F(RecordsetTest, ADatabaseHeldExclusivelyGives3356AtOpenAnd3260OnWrite) {
    addPerson("Ana");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // In WAL mode an exclusive transaction lets readers go on: a program
    // that wants the file to itself takes the exclusive locking mode,
    // which it gets only while no other connection is open.
    db.close();
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE pessoas SET Tipo = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    OpenOptions quick;
    // A short wait keeps the expected refusals from holding up the test for the whole default
    // timeout.
    quick.busy_timeout_ms = 50;
    EXPECT_EQ(errorOf([&] { Database::open(path, quick); }), erro::Exclusive);
    // The rollback ends the transaction, but a connection in exclusive locking mode keeps its lock
    // on the file. It has to be closed and opened anew before it can play the ordinary writer
    // below.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);

    // A writer holding its reserved lock: reads go on, writes report 3260.
    Database mine = Database::open(path, quick);
    // The dynaset is opened before the other connection takes the write lock. Readers do not need
    // that lock, so edit and setValue go through and the conflict shows only at update.
    Recordset rs = mine.dynaset("select * from pessoas");
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE pessoas SET Tipo = 2;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    rs.edit();
    rs.setValue("Nome", "Bea");
    EXPECT_EQ(errorOf([&] { rs.update(); }), erro::Locked);
    EXPECT_EQ(errorOf([&] { mine.execute("delete from pessoas"); }), erro::Locked);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing was written by the refused update, and the view still works.
    rs.cancelUpdate();
    EXPECT_EQ(rs.text("Nome"), "Ana");
    // The same change succeeds once the other writer is gone, which shows that the refusal left
    // neither a lock nor a half-done edit behind.
    rs.edit();
    rs.setValue("Nome", "Bea");
    rs.update();
    EXPECT_EQ(mine.scalar("select Nome from pessoas").toString(), "Bea");
}

// ---- the old engine's text rules inside SQL --------------------------------

TEST_F(RecordsetTest, LikeUsesTheOldPatternsAsABoundValue) {
    for (const char* n : {"JORGE Matos", "João Matos", "Jorge", "jose matos"})
        addPerson(n);
    addPerson(QString()); // Null never matches
    // After "jo" and three characters the pattern wants a blank. "Jorge" has none, and in "João
    // Matos" and "jose matos" the blank is itself the third character, so an M follows where the
    // blank should be.
    Recordset rs = db.snapshot("select * from pessoas where Nome like ? order by ID", {"jo??? *"});
    EXPECT_EQ(names(rs), QStringList({"JORGE Matos"}));
    rs = db.snapshot("select * from pessoas where Nome like ? order by ID", {"*mat[aeiou]s"});
    EXPECT_EQ(names(rs), QStringList({"JORGE Matos", "João Matos", "jose matos"}));
    // For the row with Null both LIKE and its negation give Null, which WHERE does not accept. The
    // other four match "*", so the negation leaves no row.
    rs = db.snapshot("select * from pessoas where not (Nome like ?)", {"*"});
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST_F(RecordsetTest, AccentedCapitalEqualsSmallInEqualsBetweenAndOrderBy) {
    for (const char* n : {"évora", "Faro", "Beja", "ÉVORA", "Elvas"})
        addPerson(n);
    Recordset eq = db.snapshot("select * from pessoas where Nome = ?", {"Évora"});
    EXPECT_EQ(eq.recordCount(), 2);
    // The bounds act as "e" and "evora". Both spellings of Évora equal the upper bound, which
    // BETWEEN includes, while Beja lies below and Faro above. They come back in the order of ID.
    Recordset between =
        db.snapshot("select * from pessoas where Nome between ? and ? order by ID", {"É", "évorá"});
    EXPECT_EQ(names(between), QStringList({"évora", "ÉVORA", "Elvas"}));
    // The two spellings tie under the collation, so ID decides: évora was inserted first and ÉVORA
    // fourth. Without it their order would not be fixed.
    Recordset ordered = db.snapshot("select * from pessoas order by Nome, ID");
    EXPECT_EQ(names(ordered), QStringList({"Beja", "Elvas", "évora", "ÉVORA", "Faro"}));
    // The same rule in a find over a copy.
    ordered.findFirst("Nome = ?", {"EVORA"});
    ASSERT_FALSE(ordered.noMatch());
    EXPECT_EQ(ordered.text("Nome"), "évora");
    ordered.findNext("Nome = ?", {"EVORA"});
    EXPECT_EQ(ordered.text("Nome"), "ÉVORA");
    ordered.findNext("Nome = ?", {"EVORA"});
    EXPECT_TRUE(ordered.noMatch());
    EXPECT_EQ(ordered.text("Nome"), "ÉVORA") << "a failed find leaves the row alone";
}

TEST_F(RecordsetTest, NamesDifferingOnlyInCaseReachTheColumn) {
    addPerson("Ana", QVariant::fromValue(Currency::fromUnits(5)));
    // The statement itself writes the column and the table in other cases, accented capital
    // included. The lookups on the result then do the same with the field names.
    Recordset rs =
        db.snapshot("select [Débito], DÉBITO + 0 as d2 from PESSOAS where [Nome] = ?", {"ana"});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.currency("débito"), Currency::fromUnits(5));
    EXPECT_EQ(rs.currency("DÉBITO"), Currency::fromUnits(5));
    // Adding 0 makes the field an expression without the column's CURRENCY type, so 5 units come
    // back as the plain count of ten-thousandths.
    EXPECT_EQ(rs.value("D2").toLongLong(), 50000) << "an expression gives the stored count";
    EXPECT_EQ(errorOf([&] { rs.value("crédito"); }), erro::ItemNotFound);
}

TEST_F(RecordsetTest, UserValuesNeverBecomeStatementText) {
    addPerson("Ana");
    const QString hostile = "x'; delete from pessoas; --";
    // The quote and semicolon arrive once as a parameter and, below, once as a field's value. The
    // second parameter finds Ana's row, so there is a row to edit.
    Recordset rs = db.dynaset("select * from pessoas where Nome = ? or Nome = ?", {hostile, "ana"});
    rs.edit();
    rs.setValue("Nome", hostile);
    rs.update();
    EXPECT_EQ(db.scalar("select count(*) from pessoas").toInt(), 1);
    EXPECT_EQ(db.scalar("select Nome from pessoas").toString(), hostile);
    // A placeholder without a value is an error of its own. It is not quietly taken as Null, which
    // would give an empty view.
    EXPECT_EQ(errorOf([&] { db.snapshot("select * from pessoas where Nome = ?"); }),
              erro::TooFewParameters);
}

// ---- what each view sees ----------------------------------------------------

TEST_F(RecordsetTest, UpdateThroughDynasetShowsInLaterViewsOnly) {
    addPerson("Ana", QVariant::fromValue(Currency::fromUnits(10)));
    // Three views are opened before the writes: a snapshot that must go on showing 10 and one row,
    // the dynaset that writes, and a second dynaset that must show the new amount but not the new
    // row.
    Recordset before = db.snapshot("select * from pessoas");
    Recordset dyn = db.dynaset("select * from pessoas where Nome = ?", {"ana"});
    Recordset other = db.dynaset("select * from pessoas");
    dyn.edit();
    dyn.setValue("débito", QVariant::fromValue(Currency::fromTenThousandths(25007500)));
    dyn.update();
    dyn.addNew();
    dyn.setValue("Nome", "Rui");
    dyn.update();

    Recordset after = db.snapshot("select * from pessoas order by ID");
    EXPECT_EQ(after.currency("Débito").toString(), "2500.75");
    EXPECT_EQ(after.recordCount(), 2);
    EXPECT_EQ(before.currency("Débito"), Currency::fromUnits(10));
    EXPECT_EQ(before.recordCount(), 1);
    // A dynaset opened earlier reads its rows live but keeps its own keys.
    EXPECT_EQ(other.currency("Débito").toString(), "2500.75");
    EXPECT_EQ(other.recordCount(), 1);
}

TEST_F(RecordsetTest, AddNewGivesTheCounterAndStandsOnTheNewRow) {
    addPerson("Ana");
    Recordset rs = db.dynaset("select * from pessoas");
    rs.addNew();
    // The addNew buffer is separate from the current row, so the field must not show Ana's ID. The
    // 2 appears after update.
    EXPECT_FALSE(rs.value("ID").isValid()) << "the counter is given when the row is stored";
    rs.setValue("Nome", "Rui");
    rs.setValue("Date", QDate(2024, 2, 29));
    rs.setValue("pago", true);
    EXPECT_EQ(rs.text("Nome"), "Rui") << "the pending value reads back";
    rs.update();
    EXPECT_EQ(rs.value("ID").toInt(), 2);
    EXPECT_EQ(rs.text("Nome"), "Rui");
    EXPECT_EQ(rs.date("Date"), QDate(2024, 2, 29));
    EXPECT_TRUE(rs.yesNo("pago"));
    // After an update that stored a new row, the current place and lastModified are the same
    // bookmark, so a caller can come back to the row later.
    EXPECT_EQ(rs.lastModified(), rs.bookmark());
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(db.scalar("select Date from pessoas where ID = 2").toDate(), QDate(2024, 2, 29));
    // The date is kept in the file as text, though the field reads back as a QDate.
    EXPECT_EQ(db.scalar("select typeof(Date) from pessoas where ID = 2").toString(), "text");
}

TEST_F(RecordsetTest, WritingRulesAndTheirNumbers) {
    addPerson("Ana");
    Recordset snap = db.snapshot("select * from pessoas");
    EXPECT_EQ(errorOf([&] { snap.edit(); }), erro::ReadOnly);
    EXPECT_EQ(errorOf([&] { snap.addNew(); }), erro::ReadOnly);
    EXPECT_EQ(errorOf([&] { snap.remove(); }), erro::ReadOnly);
    // Here the number is not ReadOnly: setValue without an edit or addNew before it gives the same
    // error on a snapshot as on a dynaset.
    EXPECT_EQ(errorOf([&] { snap.setValue("Nome", "x"); }), erro::UpdateWithoutEdit);

    Recordset rs = db.dynaset("select * from pessoas");
    EXPECT_EQ(errorOf([&] { rs.update(); }), erro::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.setValue("Nome", "x"); }), erro::UpdateWithoutEdit);
    rs.edit();
    // ID is the table's counter and may not be set even during an edit.
    EXPECT_EQ(errorOf([&] { rs.setValue("ID", 7); }), erro::FieldNotUpdatable);
    EXPECT_EQ(errorOf([&] { rs.setValue("Date", "ontem"); }), erro::ConversionError);
    EXPECT_EQ(errorOf([&] { rs.setValue("débito", "12,5a"); }), erro::ConversionError);
    // The three refused values above did not end the edit. It takes these two and stores them in
    // one update, with "12,5" becoming 125000 ten-thousandths.
    rs.setValue("débito", "12,5");
    rs.setValue("Nome", ""); // an empty field reads as Null
    rs.update();
    EXPECT_TRUE(rs.isNull("Nome"));
    // The typed readers raise an error on Null, while textOr gives its fallback. Code that reads a
    // field which may be empty has to use isNull or textOr.
    EXPECT_EQ(errorOf([&] { rs.text("Nome"); }), erro::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { rs.date("Date"); }), erro::InvalidUseOfNull);
    EXPECT_EQ(rs.textOr("Nome", "(vazio)"), "(vazio)");
    EXPECT_EQ(rs.currency("débito"), Currency::fromTenThousandths(125000));
    // Moving drops a pending edit.
    rs.edit();
    rs.setValue("Nome", "perdido");
    rs.moveFirst();
    EXPECT_FALSE(rs.editing());
    EXPECT_TRUE(rs.isNull("Nome"));
}

TEST_F(RecordsetTest, ADuplicateInAUniqueIndexGives3022AndStoresNothing) {
    // The table is empty at the start, so the view has no current row, and addNew must work all
    // the same.
    Recordset rs = db.dynaset("select * from chaves");
    rs.addNew();
    rs.setValue("Chave", "Ação");
    rs.update();
    rs.addNew();
    rs.setValue("Chave", "ACAO"); // the same key under the text rules
    EXPECT_EQ(errorOf([&] { rs.update(); }), erro::DuplicateKey);
    // The refused row is neither in the table nor counted by the view, which keeps the one key it
    // stored.
    EXPECT_EQ(db.scalar("select count(*) from chaves").toInt(), 1);
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(RecordsetTest, OptimisticLockingRefusesARowChangedSinceEdit) {
    addPerson("Ana");
    Recordset a = db.dynaset("select * from pessoas");
    Recordset b = db.dynaset("select * from pessoas");
    // Both views take their picture of the row while it still says Ana. After b has stored Bea the
    // row no longer agrees with a's picture, so a is refused and Bea stays.
    a.edit();
    b.edit();
    b.setValue("Nome", "Bea");
    b.update();
    a.setValue("Nome", "Carla");
    EXPECT_EQ(errorOf([&] { a.update(); }), erro::ChangedByOther);
    EXPECT_EQ(db.scalar("select Nome from pessoas").toString(), "Bea");

    // A new edit takes the row as it is now, so the earlier conflict does not carry over. The row
    // is then deleted under it, which gets a different number from a changed row.
    a.edit();
    db.execute("delete from pessoas");
    a.setValue("Nome", "Carla");
    EXPECT_EQ(errorOf([&] { a.update(); }), erro::RecordDeleted);
    // View b made no edit here. Reading a field is enough to meet the deletion, because a dynaset
    // reads its rows live.
    EXPECT_EQ(errorOf([&] { b.text("Nome"); }), erro::RecordDeleted);
}

TEST_F(RecordsetTest, ClosedAndUnsetObjectsReportTheirNumbers) {
    addPerson("Ana");
    // A default-constructed Recordset was never opened and reports ObjectNotSet. One that was
    // opened and then closed reports ObjectClosed, and closing either again does no harm.
    Recordset unset;
    EXPECT_EQ(errorOf([&] { unset.moveFirst(); }), erro::ObjectNotSet);
    unset.close(); // harmless

    Recordset rs = db.snapshot("select * from pessoas");
    rs.close();
    rs.close();
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), erro::ObjectClosed);

    Recordset live = db.snapshot("select * from pessoas");
    // Copies of a Database share one connection, so closing the copy closes db too, and with it
    // the views opened through either.
    Database copy = db;
    copy.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(errorOf([&] { live.text("Nome"); }), erro::ObjectClosed);
    EXPECT_EQ(errorOf([&] { db.snapshot("select * from pessoas"); }), erro::ObjectClosed);
    EXPECT_EQ(errorOf([] { Database().execute("select 1"); }), erro::ObjectNotSet);
}

TEST_F(RecordsetTest, FindsRequeryAndBookmarksOnADynaset) {
    for (const char* n : {"Ana", "Rui", "Ana", "Eva"})
        addPerson(n);
    Recordset rs = db.dynaset("select * from pessoas order by ID");
    // The IDs are 1 to 4 and the Anas are 1 and 3. The search from the end stops at 3, the one
    // before it at 1, and the next finds nothing.
    rs.findLast("Nome = ?", {"ANA"});
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    const Bookmark mark = rs.bookmark();
    rs.findPrevious("Nome = ?", {"ana"});
    EXPECT_EQ(rs.value("ID").toInt(), 1);
    rs.findPrevious("Nome = ?", {"ana"});
    EXPECT_TRUE(rs.noMatch());
    rs.setBookmark(mark);
    EXPECT_EQ(rs.value("ID").toInt(), 3);
    EXPECT_EQ(errorOf([&] { rs.setBookmark(Bookmark{99}); }), erro::BadBookmark);
    // The criteria have two placeholders and get one value, which is an error as it is when a view
    // is opened.
    EXPECT_EQ(errorOf([&] { rs.findFirst("Nome = ? and ID = ?", {"x"}); }), erro::TooFewParameters);

    db.execute("insert into pessoas (Nome) values ('Zé')");
    // The row inserted past the view does not join its fixed set of keys. Requery builds the set
    // anew, which gives five rows, and puts the view on the first.
    EXPECT_EQ(rs.recordCount(), 4);
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.absolutePosition(), 0);
}

// ---- a walk of random moves against a vector --------------------------------

TEST_F(RecordsetTest, RandomWalkAgreesWithAVectorModel) {
    // The model is the list of names in the view's order, together with a position and a flag.
    // Each step performs one operation on both sides, compares the error number, then compares the
    // state they are left in.
    std::vector<QString> model;
    for (int i = 0; i < 12; ++i) {
        // Padding to two digits makes the order by text the order of insertion: without it p10
        // would come before p2 and the vector would not match the view.
        model.push_back(QString("p%1").arg(i, 2, 10, QChar('0')));
        addPerson(model.back());
    }
    Recordset rs = db.dynaset("select * from pessoas order by Nome");
    // The seed is fixed, so each run takes the same steps and a failing step number can be
    // reproduced.
    std::mt19937 rng(7);
    // Model position: -1 BOF, size() EOF; `deleted` after a remove.
    int pos = 0;
    // After a remove, pos keeps the index of the row taken out, where the following row has moved
    // up. The view stands on no row until the next move or addNew.
    bool deleted = false;
    for (int stepNo = 0; stepNo < 400; ++stepNo) {
        const int n = int(model.size());
        const int op = int(rng() % 6);
        int expectedError = 0;
        switch (op) {
        case 0: // moveFirst
            // An empty view refuses the move and the model's state stays as it was, deleted flag
            // included.
            if (n == 0)
                expectedError = erro::NoCurrentRecord;
            else
                pos = 0, deleted = false;
            EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), expectedError);
            break;
        case 1: // moveLast
            if (n == 0)
                expectedError = erro::NoCurrentRecord;
            else
                pos = n - 1, deleted = false;
            EXPECT_EQ(errorOf([&] { rs.moveLast(); }), expectedError);
            break;
        case 2: // moveNext
            // The row after the deleted one already has its index, so the move only clears the
            // flag. With rows A, B, C and B removed at 1, C is now at 1.
            if (deleted)
                deleted = false;
            else if (n == 0 || pos >= n)
                expectedError = erro::NoCurrentRecord;
            else
                ++pos;
            EXPECT_EQ(errorOf([&] { rs.moveNext(); }), expectedError);
            break;
        case 3: // movePrevious
            // Going back must take a real step, because the index now belongs to the row that
            // followed. From the removed B at 1 this reaches A at 0.
            if (deleted)
                deleted = false, --pos;
            else if (n == 0 || pos < 0)
                expectedError = erro::NoCurrentRecord;
            else
                --pos;
            EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), expectedError);
            break;
        case 4: // remove, now and then
            // Most draws of this case do nothing, so removals do not empty the view too soon. The
            // checks after the switch still run.
            if (rng() % 3 != 0) break;
            // A second remove without a move between reports a deleted record. Being before the
            // first row or past the last reports no current record.
            if (deleted)
                expectedError = erro::RecordDeleted;
            else if (n == 0 || pos < 0 || pos >= n)
                expectedError = erro::NoCurrentRecord;
            else
                model.erase(model.begin() + pos), deleted = true;
            EXPECT_EQ(errorOf([&] { rs.remove(); }), expectedError);
            break;
        case 5: // add a row at the end and stand on it
            if (rng() % 4 != 0) break;
            // The name sorts before the "p" rows, yet the model puts it at the end: a dynaset
            // appends a row added through it and does not sort it into its order until a requery.
            model.push_back(QString("n%1").arg(stepNo));
            rs.addNew();
            rs.setValue("Nome", model.back());
            rs.update();
            pos = int(model.size()) - 1;
            deleted = false;
            break;
        }
        // The size is taken again because the operation may have changed it. When the last row has
        // just been removed, pos equals the new size, and EOF is expected at once, with no move in
        // between.
        const int size = int(model.size());
        ASSERT_EQ(rs.recordCount(), size) << "step " << stepNo;
        ASSERT_EQ(rs.eof(), size == 0 || pos >= size) << "step " << stepNo;
        ASSERT_EQ(rs.bof(), size == 0 || pos < 0) << "step " << stepNo;
        // The name is compared only on a row that exists. After a remove pos names the next row,
        // while the view still stands on the deleted one.
        if (!deleted && pos >= 0 && pos < size) {
            ASSERT_EQ(rs.text("Nome"), model[pos]) << "step " << stepNo;
        }
    }
    EXPECT_EQ(db.scalar("select count(*) from pessoas").toInt(), int(model.size()));
}

// ---- compaction copy -------------------------------------------------------

TEST_F(RecordsetTest, CompactCopyKeepsTheRowsAndNeverOverwrites) {
    for (int i = 0; i < 50; ++i)
        addPerson(QString("p%1").arg(i));
    // The IDs 1 to 10 stay, which are p0 to p9. The copy must hold these ten rows only.
    db.execute("delete from pessoas where ID > 10");
    db.close();
    const QString out = dir.filePath("copia.mdb");
    compactDatabase(path, out);
    Database c = Database::open(out);
    EXPECT_EQ(c.scalar("select count(*) from pessoas").toInt(), 10);
    // Asking for "P3" finds p3, so the copy has kept the column's collation as well as its rows.
    EXPECT_EQ(c.snapshot("select * from pessoas where Nome = ?", {"P3"}).recordCount(), 1);
    EXPECT_EQ(errorOf([&] { compactDatabase(path, out); }), erro::DatabaseExists);
    EXPECT_EQ(errorOf([&] { compactDatabase(dir.filePath("nada.mdb"), dir.filePath("x.mdb")); }),
              erro::DatabaseNotFound);
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.mdb"))) << "the source is never created";
}

// ---- finds on a dynaset: one statement, the meaning of a row-by-row walk ----

namespace {

// The counter is a global because the trace callback is registered without a context pointer. Each
// test sets it to 0 right before the statements it wants to count.
int statementsRun = 0;
int countStatement(unsigned, void*, void*, void*) {
    ++statementsRun;
    return 0;
}

} // namespace

TEST_F(RecordsetTest, ADynasetFindRunsOneStatementWhateverItsSize) {
    // One transaction around the 300 inserts saves a commit for each of them.
    db.execute("BEGIN");
    for (int i = 0; i < 300; ++i)
        addPerson(QString("p%1").arg(i));
    db.execute("COMMIT");
    // The view is opened before the trace is set, so the statements of the opening are not
    // counted.
    Recordset rs = db.dynaset("select * from pessoas");
    sqlite3* raw = db.connection()->db;
    statementsRun = 0;
    sqlite3_trace_v2(raw, SQLITE_TRACE_STMT, countStatement, nullptr);
    // The three finds go in turn to ID 299, on to p299 in the last row, and back to p7 from the
    // end. A walk from row to row would need hundreds of reads for them.
    rs.findFirst("ID = ?", {299});
    rs.findNext("Nome like ?", {"p2*"});
    rs.findLast("Nome = ?", {"P7"});
    // The trace is taken off before the checks, since reading a field of the dynaset could run a
    // statement too.
    sqlite3_trace_v2(raw, 0, nullptr, nullptr);
    EXPECT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("Nome"), "p7");
    EXPECT_LE(statementsRun, 3) << "a find walked the rows one read at a time";
}

struct FindCase {
    const char* name;
    // The same text is given to the find and put behind WHERE in a plain statement, so it must be
    // valid in both places and use the same parameters.
    const char* criteria;
    QVariantList params;
};

class DynasetFindTest : public RecordsetTest, public ::testing::WithParamInterface<FindCase> {};

// Every direction from every place gives the row a walk over the rows
// gives, on views whose rows were since changed, deleted and added to by
// another view: a dynaset matches the rows as they are now, a snapshot as
// they were when it was opened.
TEST_P(DynasetFindTest, AgreesWithAWalkOverTheRows) {
    const FindCase& c = GetParam();
    db.execute("BEGIN");
    // The dates repeat after 28 rows, so the rows i and i + 28 tie on Date and the name decides.
    // All names differ, which leaves one possible order for every view opened below.
    for (int i = 0; i < 40; ++i)
        addPerson(i % 3 == 0 ? QString("Évora %1").arg(i) : QString("p%1").arg(i),
                  QVariant::fromValue(Currency::fromUnits(i % 7)), QDate(2024, 1, 1 + i % 28));
    db.execute("COMMIT");
    const char* const sql = "select * from pessoas order by Date desc, Nome";
    Recordset dyn = db.dynaset(sql);
    Recordset snap = db.snapshot(sql);
    // The view's rows in its order, fixed at open.
    std::vector<int> ids;
    {
        // A third snapshot yields the order, so neither of the views under test has been walked
        // before its finds begin.
        Recordset copy = db.snapshot(sql);
        for (copy.moveFirst(); !copy.eof(); copy.moveNext())
            ids.push_back(copy.value("ID").toInt());
    }
    // The rows the criteria pick, as the database sees them.
    auto picked = [&] {
        // The expected hits come from a WHERE in the database and not from a find, so the two ways
        // check each other.
        std::set<int> hits;
        Recordset m = db.snapshot(QString("select ID from pessoas where ") + c.criteria, c.params);
        for (; !m.eof(); m.moveNext())
            hits.insert(m.value("ID").toInt());
        return hits;
    };
    // Taken before the writes, this set is what the snapshot must go by. The set taken after them
    // is the dynaset's. For "EVORA X" the first is empty and the second holds ID 5, while a search
    // for ID 7 gives the opposite.
    const std::set<int> atOpen = picked();
    db.execute("update pessoas set Nome = 'evora x' where ID = 5");
    db.execute("delete from pessoas where ID in (4, 7, 10)");
    db.execute("insert into pessoas (Nome) values ('ÉVORA novo')"); // not in the views
    // The ID of the inserted row may be among these hits. It does no harm, because the expected
    // row is looked for only among the IDs of the opening.
    const std::set<int> now = picked();
    for (Recordset* rs : {&dyn, &snap}) {
        const std::set<int>& hits = rs == &snap ? atOpen : now;
        const char* kind = rs == &snap ? " snapshot" : " dynaset";
        auto matches = [&](int id) { return hits.count(id) > 0; };
        // Each of the 40 places is tried with all four directions, including the places of the
        // rows deleted since. These keep their position in the dynaset, so position and index into
        // ids stay the same.
        for (int from = 0; from < int(ids.size()); ++from) {
            for (int dir = 0; dir < 4; ++dir) {
                int want = -1;
                const int n = int(ids.size());
                if (dir == 0) {
                    // This is the plain walk the find has to agree with. Direction 0 starts at the
                    // first row, 1 just after the current one, 2 just before it going back, and 3
                    // at the last row. The current row itself is no candidate for 1 and 2.
                    for (int r = 0; r < n && want < 0; ++r)
                        if (matches(ids[r])) want = ids[r];
                } else if (dir == 1) {
                    for (int r = from + 1; r < n && want < 0; ++r)
                        if (matches(ids[r])) want = ids[r];
                } else if (dir == 2) {
                    for (int r = from - 1; r >= 0 && want < 0; --r)
                        if (matches(ids[r])) want = ids[r];
                } else {
                    for (int r = n - 1; r >= 0 && want < 0; --r)
                        if (matches(ids[r])) want = ids[r];
                }
                // The place is reached by moves alone and no field is read on the way, because
                // reading a deleted row of the dynaset would raise an error.
                rs->moveFirst();
                for (int k = 0; k < from; ++k)
                    rs->moveNext();
                if (dir == 0) rs->findFirst(c.criteria, c.params);
                if (dir == 1) rs->findNext(c.criteria, c.params);
                if (dir == 2) rs->findPrevious(c.criteria, c.params);
                if (dir == 3) rs->findLast(c.criteria, c.params);
                // IDs begin at 1, so -1 can stand for no match on both sides. The field is not
                // read after a failed find, since the view may be on a deleted row.
                const int got = rs->noMatch() ? -1 : rs->value("ID").toInt();
                if (rs->noMatch()) {
                    EXPECT_EQ(rs->absolutePosition(), from) << "a failed find moved" << kind;
                }
                ASSERT_EQ(got, want) << c.name << kind << " from " << from << " direction " << dir;
            }
        }
    }
}

// The cases differ in what they ask of the find: the table's key, a key that has gone, a row
// renamed into the criteria, many hits, several parameters, a Null test without parameters, and no
// hit at all.
INSTANTIATE_TEST_SUITE_P(
    Criteria, DynasetFindTest,
    ::testing::Values(FindCase{"by key", "ID = ?", {12}},
                      FindCase{"by key, deleted since", "ID = ?", {7}},
                      FindCase{"accents and case", "Nome = ?", {"EVORA X"}},
                      FindCase{"many matches", "Nome like ?", {"p*"}},
                      FindCase{"pattern", "Nome like ?", {"évora ?"}},
                      FindCase{"amount and date", "débito > ? and Date >= ?",
                               {QVariant::fromValue(Currency::fromUnits(3)), QDate(2024, 1, 10)}},
                      FindCase{"no value", "Tipo is null and Nome < 'p2'", {}},
                      FindCase{"none", "ID = ?", {999}}),
    [](const auto& info) {
        std::string s = info.param.name;
        // Test names may not contain blanks or commas, so "by key, deleted since" becomes
        // by_key__deleted_since.
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

// ---- snapshots read on demand ----------------------------------------------

namespace {

// Every row of a view, in its order, as "ID:Nome".
QStringList rowsOf(Recordset& rs) {
    QStringList out;
    // An empty view is answered here, before moveFirst could raise its error. Like names, the walk
    // leaves the view at EOF.
    if (rs.recordCount() == 0) return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.value("ID").toString() + u':' + rs.textOr("Nome");
    return out;
}

} // namespace

// A snapshot shows the rows as they were at open, whatever this program
// and another one write, delete and add since; every way of reaching a row
// gives it as it was.
TEST_F(RecordsetTest, ASnapshotKeepsTheRowsOfItsOpeningThroughLaterWrites) {
    db.execute("BEGIN");
    for (int i = 0; i < 30; ++i)
        addPerson(QString("p%1").arg(i, 2, 10, QChar('0')));
    db.execute("COMMIT");
    // The statements vary in form: a descending order, a star directly after the keyword with a
    // parameter, and a column list that does not begin with the key.
    const QString sqls[] = {"select * from pessoas order by Nome desc",
                            "Select* from pessoas where ID > ?",
                            "select Nome, ID from pessoas where Nome like ?"};
    const QVariantList params[] = {{}, {3}, {"p1*"}};
    std::vector<Recordset> views;
    std::vector<QStringList> before;
    for (int i = 0; i < 3; ++i) {
        views.push_back(db.snapshot(sqls[i], params[i]));
        // The expected rows are read through a second snapshot. The view under test is not walked
        // before the writes, so what it shows later cannot come from rows it had already read.
        Recordset copy = db.snapshot(sqls[i], params[i]);
        before.push_back(rowsOf(copy));
    }
    Database other = Database::open(path);
    // Every name is changed, so a row read from the table as it is now would show at once as
    // "mudado".
    other.execute("update pessoas set Nome = 'mudado'");
    db.execute("delete from pessoas where ID in (5, 12, 20)");
    other.execute("insert into pessoas (Nome) values ('p15 novo')");
    for (int i = 0; i < 3; ++i) {
        Recordset& rs = views[std::size_t(i)];
        // The count is asked before any walk, when the view has to find out its number of rows
        // after the table has changed.
        EXPECT_EQ(rs.recordCount(), before[std::size_t(i)].size()) << sqls[i].toStdString();
        EXPECT_EQ(rowsOf(rs), before[std::size_t(i)]) << sqls[i].toStdString();
        rs.moveLast();
        EXPECT_EQ(rs.value("ID").toString() + u':' + rs.textOr("Nome"),
                  before[std::size_t(i)].back());
        rs.findFirst("ID = ?", {12});
        if (!rs.noMatch()) {
            // ID 12 was inserted as p11 and lies within all three views. It has been renamed and
            // then deleted since, and the snapshot still gives the old name.
            EXPECT_EQ(rs.text("Nome"), "p11");
        }
        // A requery takes the rows as they are now.
        rs.requery();
        // The requery runs the view's own statement with its own parameters, so it must agree with
        // a snapshot opened now. For the third view that leaves only "p15 novo".
        Recordset fresh = db.snapshot(sqls[i], params[i]);
        EXPECT_EQ(rowsOf(rs), rowsOf(fresh));
    }
}

// A snapshot learns its keys as it is walked: asking for the count, the
// last row or a find midway leaves the current row as it was, and every
// row read after other programs' writes is still the row of the opening.
TEST_F(RecordsetTest, AWalkInterruptedByCountsAndFindsKeepsTheRowsOfItsOpening) {
    db.execute("BEGIN");
    QStringList esperados;
    for (int i = 0; i < 300; ++i) {
        // The names run down from n299 as the IDs go up, so the order by Nome is the reverse of
        // the order of insertion. A view that ignored its ORDER BY would give the rows backwards.
        const QString nome = QString("n%1").arg(299 - i, 3, 10, QChar('0'));
        addPerson(nome);
        // The first ten inserts have the IDs 1 to 10 and are left out by the view's condition.
        // That leaves 290 names, from n000 to n289.
        if (i >= 10) esperados.prepend(nome); // ordered by Nome below
    }
    db.execute("COMMIT");
    Recordset rs = db.snapshot("select * from pessoas where ID > ? order by Nome", {10});
    Database other = Database::open(path);
    other.execute("update pessoas set Nome = 'mudado'");
    other.execute("insert into pessoas (Nome) values ('n150b')");
    // These two are n260 and n259, near the end of the walk, so they are deleted long before the
    // view reaches them.
    db.execute("delete from pessoas where ID in (40, 41)");
    QStringList lidos;
    for (int i = 0; !rs.eof(); ++i) {
        const QString antes = rs.text("Nome");
        if (i == 2) {
            // The count is asked on the third row, with most of the view unread. It must be 290,
            // untouched by the row added and the two deleted.
            EXPECT_EQ(rs.recordCount(), esperados.size());
        } else if (i == 70) {
            // A trip to the last row and back by bookmark: the walk must go on from the same row
            // afterwards.
            const Bookmark b = rs.bookmark();
            rs.moveLast();
            EXPECT_EQ(rs.text("Nome"), esperados.back());
            rs.setBookmark(b);
        } else if (i == 71) {
            // The finds jump forward to row 200 and back to row 71, which is where the walk
            // stands, so the check below expects the same name as before.
            rs.findNext("Nome = ?", {esperados[200]});
            ASSERT_FALSE(rs.noMatch());
            EXPECT_EQ(rs.absolutePosition(), 200);
            rs.findPrevious("Nome = ?", {esperados[71]});
            ASSERT_FALSE(rs.noMatch());
        }
        // After each detour the current row must be the one read at the top of the loop. Only then
        // is it recorded and the walk moved on.
        EXPECT_EQ(rs.text("Nome"), antes) << i;
        lidos << rs.text("Nome");
        rs.moveNext();
    }
    EXPECT_EQ(lidos, esperados);
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.moveNext(), DbError);
}

// A walk that never asks for the count still ends at EOF after the last
// row, and a fresh walk over the same view reads the same rows.
TEST_F(RecordsetTest, AWalkWithoutACountEndsAtItsLastRow) {
    for (const char* n : {"Rui", "Ana", "Eva"})
        addPerson(n);
    Recordset rs = db.snapshot("select * from pessoas order by Nome");
    QStringList lidos;
    // The loop asks only for EOF, so the view has to discover its end by running out of rows and
    // not from a known count.
    while (!rs.eof()) {
        lidos << rs.text("Nome");
        rs.moveNext();
    }
    EXPECT_EQ(lidos, (QStringList{"Ana", "Eva", "Rui"}));
    // At EOF there is no current row, and the position is given as -1.
    EXPECT_EQ(rs.absolutePosition(), -1);
    addPerson("Bia");
    // Bia was added after the opening and would sort between Ana and Eva. The second walk must not
    // show her.
    EXPECT_EQ(names(rs), (QStringList{"Ana", "Eva", "Rui"}));
    EXPECT_EQ(rs.recordCount(), 3);
}

// A snapshot opened inside this connection's own transaction shows the
// rows written in it, not yet committed.
TEST_F(RecordsetTest, ASnapshotInsideATransactionShowsItsUncommittedRows) {
    addPerson("Ana");
    db.execute("BEGIN IMMEDIATE");
    addPerson("Rui");
    db.execute("update pessoas set Nome = 'Bea' where Nome = 'Ana'");
    // Another connection could not see the uncommitted rows, so this snapshot has to be taken
    // through the one that wrote them.
    Recordset rs = db.snapshot("select * from pessoas order by ID");
    // The rollback undoes both changes before the view is read, so the names below can only come
    // from what the snapshot kept.
    db.execute("ROLLBACK");
    EXPECT_EQ(names(rs), (QStringList{"Bea", "Rui"}));
}

// An open snapshot lets other programs write (its read transaction does not
// hold the file), and many snapshots opened between writes each keep their
// own picture.
TEST_F(RecordsetTest, OpenSnapshotsLetOtherProgramsWrite) {
    OpenOptions quick;
    quick.busy_timeout_ms = 50;
    Database other = Database::open(path, quick);
    std::vector<Recordset> views;
    for (int i = 0; i < 12; ++i) {
        // View i is opened after i inserts, so it must go on counting i rows: the first none, the
        // last eleven. All twelve stay open while the writes continue.
        views.push_back(db.snapshot("select * from pessoas"));
        // Zero means no error was raised. With a wait of only 50 ms, a snapshot that held the file
        // would show here as a lock error.
        EXPECT_EQ(errorOf([&] { other.execute("insert into pessoas (Nome) values ('x')"); }), 0)
            << "write " << i;
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(views[std::size_t(i)].recordCount(), i);
}

// Closing the database ends every snapshot's read transaction, so nothing
// of the program holds the file any more; while one is open, the file is
// not the compaction's to take.
TEST_F(RecordsetTest, ClosingTheDatabaseLetsTheSnapshotsReadersGo) {
    addPerson("Ana");
    Recordset rs = db.snapshot("select * from pessoas");
    // The snapshot has only been opened, and no row has been read from it by this test. That alone
    // must be enough to refuse exclusive access.
    EXPECT_EQ(errorOf([&] { requireExclusiveAccess(path, 50); }), erro::Locked);
    db.close();
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), erro::ObjectClosed);
    EXPECT_EQ(errorOf([&] { requireExclusiveAccess(path, 50); }), 0);
    // SQLite removes the log when the last connection closes after moving its contents into the
    // database file. A log still there would mean some reader was left open.
    EXPECT_FALSE(QFile::exists(path + "-wal")) << "the log's rows were moved into the file";
    Database again = Database::open(path);
    EXPECT_EQ(again.snapshot("select * from pessoas").text("Nome"), "Ana");
}

// Statements whose rows are not one table's rows are copied at open, with
// the same meaning.
TEST_F(RecordsetTest, SnapshotsOfComputedRowsAreStaticCopies) {
    for (const char* n : {"Ana", "Rui", "ana"})
        addPerson(n, QVariant::fromValue(Currency::fromUnits(2)));
    Recordset grouped =
        db.snapshot("select Nome, sum(débito) as total from pessoas group by Nome order by Nome");
    Recordset distinct = db.snapshot("select distinct Nome from pessoas order by Nome");
    Recordset joined =
        db.snapshot("select a.Nome from pessoas a join pessoas b on a.ID = b.ID order by a.ID");
    Recordset nested = db.snapshot("select * from (select Nome, ID from pessoas) order by ID desc");
    // The table is emptied before any of the views is read, so every row and count checked below
    // must have been kept since the opening.
    db.execute("delete from pessoas");
    EXPECT_EQ(names(nested), (QStringList{"ana", "Rui", "Ana"}));
    EXPECT_EQ(grouped.recordCount(), 2);
    // Ana and ana form one group under the collation: twice 2 units is 4 units, given as 40000
    // because a sum has no CURRENCY type. Ana's group comes first, so the view is already on it.
    EXPECT_EQ(grouped.value("total").toLongLong(), 40000);
    EXPECT_EQ(distinct.recordCount(), 2);
    EXPECT_EQ(names(joined), (QStringList{"Ana", "Rui", "ana"}));
}

// A snapshot of one table's rows is read on its own connection, row by row
// as they become current; one opened inside a transaction is read here.
TEST_F(RecordsetTest, ASnapshotOfTableRowsIsReadOnItsOwnConnection) {
    addPerson("Ana");
    // The trace sits on the program's main connection only. Work done on a snapshot's own
    // connection does not reach the counter, so 0 means that the opening, the find and the read
    // all happened there.
    sqlite3* raw = db.connection()->db;
    statementsRun = 0;
    sqlite3_trace_v2(raw, SQLITE_TRACE_STMT, countStatement, nullptr);
    Recordset rs = db.snapshot("select * from pessoas where Nome = ?", {"ana"});
    rs.findFirst("ID = ?", {1});
    EXPECT_EQ(rs.text("Nome"), "Ana");
    EXPECT_EQ(statementsRun, 0);
    db.execute("BEGIN");
    // The counter is reset after BEGIN, so the 1 expected next belongs to the snapshot's statement
    // alone.
    statementsRun = 0;
    Recordset inside = db.snapshot("select * from pessoas");
    EXPECT_EQ(statementsRun, 1);
    sqlite3_trace_v2(raw, 0, nullptr, nullptr);
    db.execute("COMMIT");
}

// Rows no ORDER BY places come in the order a copy gives them, also where
// an index alone could give the keys in another order.
TEST_F(RecordsetTest, ASnapshotWithoutOrderKeepsTheTablesOrder) {
    // Chave has an index from its UNIQUE, which would give a, b, m, z. The rows must come as they
    // were inserted.
    for (const char* k : {"m", "b", "z", "a"})
        db.execute("insert into chaves (Chave, Valor) values (?, 1)", {k});
    Recordset rs = db.snapshot("select * from chaves");
    QStringList got;
    // A view just opened stands on its first row, so the loop needs no moveFirst.
    for (; !rs.eof(); rs.moveNext())
        got << rs.text("Chave");
    EXPECT_EQ(got, (QStringList{"m", "b", "z", "a"}));
    Recordset byKey = db.snapshot("select * from chaves where Chave > ?", {"a"});
    // Only the count is checked, since the condition may be answered through the index: m, b and z
    // are greater than a.
    EXPECT_EQ(byKey.recordCount(), 3);
}

// A whole table's snapshot reads its keys from the table itself, not from
// an index that would give them in the index's order.
TEST_F(RecordsetTest, AWholeTableSnapshotKeepsTheTablesOrder) {
    // An index on the whole number alone also holds each row's key, so it could serve a statement
    // that needs only the keys. It would give them as 1, 2, 3, while the insertion order is 3, 1,
    // 2.
    db.execute("create index chaves_Valor on chaves (Valor)");
    for (int i : {3, 1, 2})
        db.execute("insert into chaves (Chave, Valor) values (?, ?)", {QString::number(i), i});
    Recordset rs = db.snapshot("Select * from chaves");
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << rs.text("Chave");
    EXPECT_EQ(got, (QStringList{"3", "1", "2"}));
}
