// Internal to the recordset layer: the state behind a Recordset (see the
// state diagram in db/Recordset.h). A dynaset owns the keys (rowids) of its
// rows and reads a row from its table when the row becomes current. A
// snapshot over one table does the same inside a read transaction of its
// own reader connection, held for its life, so it reads the file as it was
// at open; it learns its keys as it is walked (KeyedSnapshot.cpp). Any
// other snapshot owns its rows in one compact buffer.
#pragma once

#include "Connection.h"
#include "db/Recordset.h"
#include "db/RowCopy.h"

#include <optional>

namespace talvex::db::detail {

// The statement with "rowid" put in front of its select list; 3075 for one
// that is not a SELECT.
QString withRowid(const QString& sql);

// A value read as an amount, as Recordset::currency reads it: 94 for Null,
// 13 for what is no amount (`name` in the message).
Currency currencyOf(const QVariant& v, const QString& name);

class RecordsetImpl final : public ReaderUser {
  public:
    ~RecordsetImpl();

    static std::unique_ptr<RecordsetImpl>
    openSnapshot(std::shared_ptr<Connection> c, const QString& sql, const QVariantList& params);
    static std::unique_ptr<RecordsetImpl>
    openDynaset(std::shared_ptr<Connection> c, const QString& sql, const QVariantList& params);

    Recordset::Kind kind;
    bool closed = false;

    void close() noexcept;
    void requery();
    void check() const; // 3420 when closed or the database is closed

    int count() const; // every row's key read first
    // Row i exists (0-based); reads no further keys than that needs.
    bool hasRow(int i) const;
    bool bof() const { return pos_ < 0 || !hasRow(0); }
    bool eof() const { return !hasRow(pos_ < 0 ? 0 : pos_); }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const;
    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    Bookmark lastModified() const { return Bookmark{lastModified_}; }

    enum class Direction { First, Next, Previous, Last };
    void find(Direction d, const QString& criteria, const QVariantList& params);
    // The given fields of the rows from the current one (the first at BOF)
    // to the last; the view is left after its last row. On an error `into`
    // holds the rows copied before it and the view stands on the failing row.
    void copyRest(const std::vector<int>& fields, RowCopy& into);
    bool noMatch = false;

    int fieldCount() const { return int(names_.size()); }
    QStringList fieldNames() const { return names_; }
    int fieldIndex(const QString& name, bool required = true) const;
    QVariant value(int col) const;

    void addNew();
    void edit();
    void setValue(int col, const QVariant& v);
    void update();
    void cancelUpdate();
    void remove();
    bool editing() const { return mode_ != Mode::None; }

  private:
    enum class Mode { None, Editing, Adding };

    RecordsetImpl() = default;
    void load();      // runs the statement, fills rows or keys
    bool loadKeyed(); // a snapshot by keys on a reader; false when it cannot be one
    QString soleTable(sqlite3_stmt* s, int first) const;
    QString keyStatement(bool* sort) const; // *sort: its keys are sorted after
    // A keyed snapshot's keys: at least `n` of them known, or all there are.
    void ensureKeys(std::size_t n) const;
    bool readAllKeys() const; // by the key statement; false when it disagrees
    // A keyed snapshot's last row found without its keys: by a count and
    // the statement in reverse order, when that order is exactly the reverse.
    bool findLastByReverse();
    std::int64_t keyAt(int i) const; // a known key, or the last one found so
    void stepWalk() const;    // the next row of the walking statement
    void keepWalkRow() const;
    void prepareFetch();
    void releaseReader() noexcept;
    void dropReader() noexcept override;
    bool copied() const { return kind == Recordset::Kind::Snapshot && !reader_; }
    // The handle the view reads through: its reader, else the database's.
    sqlite3* rdb() const { return reader_ ? reader_ : conn_->db; }
    void readColumns(sqlite3_stmt* s, int first);
    void leaveRow();         // drops the row cache and any pending edit
    void requireRow() const; // 3021 / 3167
    void loadRow() const;    // fills rowBuf_ for the current row
    bool readAhead() const;  // the same from the walking statement, when it is there
    bool fetchKey(std::int64_t key, std::string& out) const;
    void requireWritable() const;
    bool evaluate(int row, sqlite3_stmt* eval) const;
    void findInTable(int start, int stepBy, const QString& criteria, const QVariantList& params);
    Stmt prepareTableFind(const QString& criteria);
    sqlite3_stmt* evalStatement(const QString& criteria);
    QVariant storageValue(int col, const QVariant& v) const;
    QVariant readForm(int col, const QVariant& stored) const;

    std::shared_ptr<Connection> conn_;
    sqlite3* reader_ = nullptr; // a keyed snapshot's, inside its read transaction
    QString sql_;
    QVariantList params_;

    QStringList names_;
    std::vector<ColumnKind> kinds_;
    std::vector<QString> collations_;   // per column, for find
    std::vector<QString> origins_;      // table column behind each (dynaset)
    QHash<QString, int> index_;         // folded name -> column
    mutable QHash<QString, int> spelt_; // a name as callers spelt it -> column
    QHash<QString, QString> critNames_; // folded name -> spelling, for criteria

    // snapshot rows
    std::string arena_;
    std::vector<std::size_t> offsets_;
    // dynaset and keyed snapshot rows
    mutable std::vector<std::int64_t> keys_;
    mutable bool keysDone_ = true; // a keyed snapshot knows every key
    // Before every key is known: the row count and the last row's key, when
    // found by findLastByReverse (-1: not found so).
    mutable int knownCount_ = -1;
    mutable std::int64_t lastKey_ = 0;
    QString table_;
    int counterCol_ = -1;
    mutable Stmt fetch_;
    // A keyed snapshot's statement, stepped as the view is walked. Until it
    // has given every row it is where the keys come from (walkGivesKeys_),
    // its current row being the one of the last key; afterwards it may be
    // stepped again alongside keys read otherwise.
    mutable Stmt walk_;
    mutable int walkPos_ = 0;
    mutable bool walkFailed_ = false;
    mutable bool walkGivesKeys_ = false;
    mutable int walkRowPos_ = -1; // the row walk_ stands on while it gives the keys

    int pos_ = 0;
    bool onDeleted_ = false;
    std::int64_t lastModified_ = -1;

    mutable bool rowLoaded_ = false;
    mutable bool rowInWalk_ = false; // the current row is read from walk_ itself
    mutable bool rowMissing_ = false;
    mutable std::string rowBuf_;
    mutable std::vector<RawValue> row_;

    Mode mode_ = Mode::None;
    std::vector<std::optional<QVariant>> pending_;
    std::string original_;

    Stmt eval_;
    QString evalCriteria_;
    std::vector<int> evalColumnIndex_; // parameter of each column, 0 when not named
    Stmt tableFind_; // a dynaset's last find, kept for the next with the same criteria
    QString tableFindCriteria_;
    int evalColumns_ = 0;
};

} // namespace talvex::db::detail
