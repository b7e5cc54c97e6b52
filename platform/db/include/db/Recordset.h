// Recordset: the rows of one statement, walked with a current row.
//
// Two kinds, as the cheque program uses them:
//   Snapshot  (Database::snapshot) - a static copy taken at open; moves,
//             finds, reads; never changes and never shows later writes.
//   Dynaset   (Database::dynaset)  - an updatable view over one table: the
//             row keys are fixed at open, values are read from the table
//             when a row becomes current; AddNew/Edit + Update and Delete
//             write at once, so any view opened afterwards sees them.
//
// Position states and the calls that change them:
//
//        open (rows)            open (no rows)
//            |                        |
//            v                        v
//      [on row i] --moveNext past last--> [EOF]     (BOF and EOF both set
//        ^   |  --movePrevious before first--> [BOF]  on an empty view)
//        |   +--remove()--> [on deleted row] --move*--> next/previous row
//        +--moveFirst/moveLast/findFirst.../setBookmark
//
//   Edit modes (dynaset): [none] --edit()--> [editing] --update()--> [none]
//                         [none] --addNew()--> [adding] --update()--> [none]
//   cancelUpdate() or any move leaves editing/adding without writing.
//   After update() of a new row, that row is the current row.
//
// Errors (DbError numbers): 3021 any move, read or write with no current
// row (EOF/BOF, empty view, moveNext at EOF); 3020 update() or setValue()
// without edit()/addNew(); 3027 edit/addNew/remove on a snapshot; 3167 a
// row deleted since; 3197 a row changed by another user between edit()
// and update(); 3260 locked by another user; 3022 duplicate key; 3265 no
// field of that name; 94 a Null read through text()/currency()/date();
// 3420 after close(); 91 on a recordset never opened.
//
// Values (QVariant): Null is an invalid QVariant. Text columns give
// QString, DATE columns QDate (stored as ISO "yyyy-mm-dd"), CURRENCY
// columns Currency, YESNO columns bool, INTEGER/counter columns int;
// computed columns give qlonglong, double or QString as SQLite returns
// them (SUM of a CURRENCY column is a count of ten-thousandths: wrap it
// with Currency::fromTenThousandths). Parameters and field writes accept
// QString, QDate, QDateTime (its date), Currency, bool, integers, double
// and Null. An empty text written to a field stores Null (an empty field
// reads as Null).
//
// Usage:
//   Recordset rs = bd.dynaset("Select * from contas where teste = ?", {chave});
//   if (rs.eof()) rs.addNew(); else rs.edit();
//   rs.setValue("débito", QVariant::fromValue(valor));
//   rs.update();
//   rs.findFirst("Banco = ? and ncheque = ?", {banco, numero});
//   if (!rs.noMatch()) numero = rs.text("ncheque");
#pragma once

#include "db/Currency.h"
#include "db/DbError.h"
#include "db/RowCopy.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <memory>

namespace talvex::db {

namespace detail {
class RecordsetImpl;
}

// A row's place, valid only in the recordset that gave it.
struct Bookmark {
    std::int64_t value = -1;
    friend bool operator==(Bookmark, Bookmark) = default;
};

class Recordset {
  public:
    enum class Kind { Snapshot, Dynaset };

    Recordset(); // unset: every call but close()/isOpen() throws 91
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const;
    Kind kind() const;
    // Idempotent; never throws. Drops a pending edit.
    void close() noexcept;
    // Runs the statement again with the same parameters; first row current.
    void requery();

    // --- position ---------------------------------------------------------
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Rows in the view (a dynaset counts rows it added, not rows removed).
    int recordCount() const;
    // 0-based place of the current row; -1 at EOF/BOF.
    int absolutePosition() const;
    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    // Bookmark of the row last written by update().
    Bookmark lastModified() const;

    // --- finding ----------------------------------------------------------
    // `criteria` is an SQL expression over the view's columns with "?" for
    // each value of `params` ("Banco = ? and ncheque = ?"); it is evaluated
    // by the database with the same text rules as a WHERE clause. A find
    // that matches moves there and clears noMatch(); one that does not sets
    // noMatch() and leaves the current row as it was.
    void findFirst(const QString& criteria, const QVariantList& params = {});
    void findNext(const QString& criteria, const QVariantList& params = {});
    void findPrevious(const QString& criteria, const QVariantList& params = {});
    void findLast(const QString& criteria, const QVariantList& params = {});
    bool noMatch() const;

    // --- fields of the current row (names ignore letter case) -------------
    int fieldCount() const;
    // The place of a field for value(int) (3265 when there is none): a walk
    // over many rows looks its fields up once.
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;
    // The fields at the places `fields` (fieldIndex) of every row from the
    // current one (the first at BOF) to the last, copied in one pass into
    // `into`; the recordset is then after its last row, as moveNext would
    // leave it. On an error `into` holds the rows before the failing one.
    void copyRest(const std::vector<int>& fields, RowCopy& into);
    bool hasField(const QString& name) const;
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    bool isNull(const QString& name) const;
    // Typed reads: 94 when the field is Null. text() of a field that is not
    // text gives its plain form (dates ISO, amounts with '.').
    QString text(const QString& name) const;
    Currency currency(const QString& name) const;
    QDate date(const QString& name) const;
    bool yesNo(const QString& name) const; // Null reads as false
    // The value, or `orElse` when Null.
    QString textOr(const QString& name, const QString& orElse = {}) const;

    // --- writing (dynaset only) -------------------------------------------
    void addNew();
    void edit();
    void setValue(const QString& name, const QVariant& v);
    void update();
    void cancelUpdate();
    void remove();        // deletes the current row at once
    bool editing() const; // between edit()/addNew() and update()/cancelUpdate()

  private:
    friend class Database;
    explicit Recordset(std::unique_ptr<detail::RecordsetImpl> impl);
    detail::RecordsetImpl& impl() const; // 91 / 3420
    std::unique_ptr<detail::RecordsetImpl> impl_;
};

} // namespace talvex::db
