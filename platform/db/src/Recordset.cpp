// Recordset: snapshots and dynasets over SQLite (state diagram and error
// numbers in db/Recordset.h).
//
// Snapshot over one table's rows (see loadKeyed): a reader connection of
// its own holds one read transaction for the view's life, in which the
// keys are read at open and each row when it becomes current (stepped
// along with the statement on a walk in order), so later writes never
// show and the cost follows the rows read. Any other snapshot: the
// statement runs once at open; every row is copied into one buffer (tagged
// values, see Connection.h).
// Dynaset: the statement runs at open with the table's rowid added in
// front; only the rowids are kept. The current row is read from the table
// by rowid, so writes made since through any view show. Edit keeps the
// row as read; Update checks inside a write transaction that the row is
// still that one (optimistic locking) before it writes the changed fields.
// Finds: on a dynaset or a keyed snapshot one statement over the table
// (using its indexes) selects the keys whose rows match, then the view's
// order picks the row; on a copied snapshot the criteria are evaluated over
// one copied row at a time, bound as a one-row subquery. Either way text
// columns carry their table collation.
#include "RecordsetImpl.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace talvex::db {

using namespace detail;

namespace {

// Carries a view from open to close. load() settles on a keyed reader view, a copied buffer or a
// dynaset's list of rowids, and the rest works on that state through pos_, an index into the keys
// or copied rows. A move or a successful find sets pos_ and drops the cached row and unsaved edits
// through leaveRow; loadRow reads the row again when value() first wants it. addNew or edit must
// come before setValue and update, and pending_ collects the new values in storage form between
// them.
[[noreturn]] void noCurrent() {
    throw DbError(erro::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace

namespace detail {

// The statement with "rowid" put in front of its select list.
QString withRowid(const QString& sql) {
    const QString t = sql.trimmed();
    // The seventh character is checked so that a longer word such as "selection" is not taken for
    // SELECT. loadKeyed catches this error and lets the view be copied; a dynaset's load passes it
    // on to the caller.
    if (!t.startsWith(QStringLiteral("select"), Qt::CaseInsensitive) ||
        (t.size() > 6 && (t[6].isLetterOrNumber() || t[6] == u'_')))
        throw DbError(erro::SyntaxError,
                      QStringLiteral("An updatable view needs a SELECT statement: ") + sql);
    // The caller's own spelling of the keyword is kept: "Select a from t" becomes Select rowid AS
    // "__talvex_key", a from t. The key is therefore column 0, and the view's columns start at 1.
    return t.left(6) + QStringLiteral(" rowid AS \"__talvex_key\", ") + t.mid(6);
}

} // namespace detail

// ---- opening ------------------------------------------------------------

std::unique_ptr<RecordsetImpl> RecordsetImpl::openSnapshot(std::shared_ptr<Connection> c,
                                                           const QString& sql,
                                                           const QVariantList& params) {
    std::unique_ptr<RecordsetImpl> r(new RecordsetImpl);
    r->kind = Recordset::Kind::Snapshot;
    r->conn_ = std::move(c);
    r->sql_ = sql;
    r->params_ = params;
    // If load throws, r destroys the half-opened view, and the destructor gives back a reader it
    // may have taken.
    r->load();
    return r;
}

// Unlike a snapshot, a dynaset has no second way to open: a statement that cannot carry a rowid,
// or whose columns do not come from one table, raises an error from load.
std::unique_ptr<RecordsetImpl> RecordsetImpl::openDynaset(std::shared_ptr<Connection> c,
                                                          const QString& sql,
                                                          const QVariantList& params) {
    std::unique_ptr<RecordsetImpl> r(new RecordsetImpl);
    r->kind = Recordset::Kind::Dynaset;
    r->conn_ = std::move(c);
    r->sql_ = sql;
    r->params_ = params;
    r->load();
    return r;
}

// `first` is 1 when the statement carries the key in front and 0 for a plain one, so place 0 of
// these lists is the view's first column either way. The spelling cache is emptied as well, since
// its column numbers belong to the previous statement.
void RecordsetImpl::readColumns(sqlite3_stmt* s, int first) {
    names_.clear();
    kinds_.clear();
    collations_.clear();
    origins_.clear();
    index_.clear();
    spelt_.clear();
    critNames_.clear();
    const int n = sqlite3_column_count(s);
    for (int i = first; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s, i));
        names_ << name;
        kinds_.push_back(kindFromDecltype(sqlite3_column_decltype(s, i)));
        const char* table = sqlite3_column_table_name(s, i);
        const char* origin = sqlite3_column_origin_name(s, i);
        const char* dbname = sqlite3_column_database_name(s, i);
        QString coll;
        // A computed column has no table or origin name. Its collation stays empty, and the find
        // statements then add no COLLATE for it.
        if (table && origin) {
            const char* type = nullptr;
            const char* seq = nullptr;
            if (sqlite3_table_column_metadata(rdb(), dbname, table, origin, &type, &seq, nullptr,
                                              nullptr, nullptr) == SQLITE_OK &&
                seq)
                coll = QString::fromUtf8(seq);
        }
        collations_.push_back(coll);
        origins_.push_back(origin ? QString::fromUtf8(origin) : QString());
        const QString key = name.toCaseFolded();
        // With two columns of the same name, ignoring case, the first keeps the name; the later
        // one can be reached only by number.
        if (!index_.contains(key)) index_.insert(key, int(names_.size() - 1));
        critNames_.insert(key, name);
    }
}

// The one table behind every column of `s` (from column `first` on), or
// an empty name when a column is computed or the columns come from
// several tables.
QString RecordsetImpl::soleTable(sqlite3_stmt* s, int first) const {
    // Reads origins_, so readColumns must have run on the same statement with the same `first`.
    const int n = sqlite3_column_count(s);
    QString table;
    for (int i = first; i < n; ++i) {
        const char* t = sqlite3_column_table_name(s, i);
        const char* d = sqlite3_column_database_name(s, i);
        // Tables of attached or temporary databases are turned down too, because the later
        // statements name the table without its database.
        if (!t || !d || std::strcmp(d, "main") != 0 || origins_[std::size_t(i - first)].isEmpty() ||
            (!table.isEmpty() && table != QString::fromUtf8(t)))
            return {};
        table = QString::fromUtf8(t);
    }
    return table;
}

// Selects by origin name, not by the name the view shows, so a column renamed with AS is still
// found in the table. The order is that of names_, which lets loadRow decode the buffer column by
// column. Needs origins_ and table_ to be filled in.
void RecordsetImpl::prepareFetch() {
    QStringList cols;
    for (const QString& o : origins_)
        cols << quoteIdentifier(o);
    fetch_ = prepareOn(rdb(), *conn_,
                       QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM ") +
                           quoteIdentifier(table_) + QStringLiteral(" WHERE rowid = ?"));
}

// Serves both the first opening and requery, so everything left from an earlier run is cleared
// before the statement runs again.
void RecordsetImpl::load() {
    Connection& c = *conn_;
    releaseReader();
    arena_.clear();
    offsets_.clear();
    keys_.clear();
    // True is the resting state: copied rows and a dynaset's keys are complete once load returns.
    // Only loadKeyed sets it to false, for keys that are read as needed.
    keysDone_ = true;
    knownCount_ = -1;
    pos_ = 0;
    onDeleted_ = false;
    noMatch = false;
    mode_ = Mode::None;
    rowLoaded_ = false;
    eval_.reset();
    evalCriteria_.clear();
    tableFind_.reset();
    tableFindCriteria_.clear();

    if (kind == Recordset::Kind::Snapshot) {
        if (loadKeyed()) return;
        Stmt s = prepare(c, sql_);
        bindAll(s.get(), params_);
        readColumns(s.get(), 0);
        const int n = sqlite3_column_count(s.get());
        while (step(c.db, s.get())) {
            // Values vary in length, so the start of each row is noted; row r is later decoded
            // from offsets_[r] without passing over the rows before it.
            offsets_.push_back(arena_.size());
            for (int i = 0; i < n; ++i)
                appendColumn(arena_, s.get(), i);
        }
        return;
    }

    Stmt s = prepare(c, withRowid(sql_));
    bindAll(s.get(), params_);
    readColumns(s.get(), 1);
    // One table behind every column, or the view cannot be written.
    table_ = soleTable(s.get(), 1);
    if (table_.isEmpty()) {
        // One column means that only the added key came back, which is told apart from a view
        // whose columns are computed or mixed.
        if (sqlite3_column_count(s.get()) <= 1)
            throw DbError(erro::SyntaxError, QStringLiteral("No columns: ") + sql_);
        throw DbError(erro::ReadOnly,
                      QStringLiteral("An updatable view needs plain columns of one table: ") +
                          sql_);
    }
    while (step(c.db, s.get()))
        keys_.push_back(sqlite3_column_int64(s.get(), 0));
    s.reset();

    // The counter: the table's INTEGER PRIMARY KEY.
    counterCol_ = -1;
    Stmt info = prepare(c, QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table_) + u')');
    QString counter;
    int pkCount = 0;
    while (step(c.db, info.get())) {
        // Column 5 of table_info is a column's place in the primary key, counted from 1, and 0 for
        // columns outside it.
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++pkCount;
            counter = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
            const QByteArray type =
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)))
                    .toUpper();
            // Only a key declared exactly INTEGER stands for the rowid in SQLite; INT PRIMARY KEY,
            // for instance, is an ordinary column and stays writable here.
            if (type != "INTEGER") counter.clear();
        }
    }
    // A key of two columns gives pkCount 2 and no counter, even when both are INTEGER. counterCol_
    // also stays -1 when the counter is not among the view's columns.
    if (pkCount == 1 && !counter.isEmpty())
        for (int i = 0; i < int(origins_.size()); ++i)
            if (origins_[i].compare(counter, Qt::CaseInsensitive) == 0) counterCol_ = i;
    prepareFetch();
}

// Statements prepared on the reader must go before the reader is given back, since they belong to
// that connection. A view without a reader stops at the early return and keeps its fetch and find
// statements, which belong to the main connection.
void RecordsetImpl::releaseReader() noexcept {
    walk_.reset();
    walkFailed_ = false;
    walkGivesKeys_ = false;
    walkRowPos_ = -1;
    rowInWalk_ = false;
    rowLoaded_ = false;
    if (!reader_) return;
    fetch_.reset();
    eval_.reset();
    evalCriteria_.clear();
    tableFind_.reset();
    tableFindCriteria_.clear();
    sqlite3* r = reader_;
    // Cleared before the connection is called, so that a second release finds nothing left to give
    // back.
    reader_ = nullptr;
    conn_->giveBackReader(r, this);
}

void RecordsetImpl::dropReader() noexcept {
    // The database is closing: the view is dead (3420) and lets its reader go.
    releaseReader();
}

RecordsetImpl::~RecordsetImpl() {
    // After close() conn_ is empty and the reader has already gone back.
    if (conn_) releaseReader();
}

void RecordsetImpl::close() noexcept {
    closed = true;
    if (conn_) releaseReader();
    fetch_.reset();
    eval_.reset();
    tableFind_.reset();
    arena_.clear();
    arena_.shrink_to_fit();
    offsets_.clear();
    keys_.clear();
    mode_ = Mode::None;
    // Let go last, because releaseReader above still needs the connection. A second close() finds
    // it empty and skips that step.
    conn_.reset();
}

// Must run before a public call touches conn_: it covers a view that was closed as well as a live
// view whose connection was closed beneath it.
void RecordsetImpl::check() const {
    if (closed || !conn_ || !conn_->open)
        throw DbError(erro::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

void RecordsetImpl::requery() {
    check();
    // Runs the same statement with the same parameters; the position returns to the first row, and
    // an edit in progress is dropped.
    load();
}

// ---- position -----------------------------------------------------------

void RecordsetImpl::leaveRow() {
    // Forgets the cached row and any values set but not saved. pos_ and onDeleted_ are left for
    // the caller to set.
    rowLoaded_ = false;
    mode_ = Mode::None;
    pending_.clear();
}

void RecordsetImpl::moveFirst() {
    check();
    // Asks for row 0 and not for the count, so a keyed snapshot need not read all its keys. The
    // error comes before leaveRow, so a failed move keeps the position and the edit.
    if (!hasRow(0)) noCurrent();
    leaveRow();
    onDeleted_ = false;
    pos_ = 0;
}

void RecordsetImpl::moveLast() {
    check();
    // Its result can be ignored: on success it has set the known count and the last key, and
    // count() below answers from them; otherwise count() reads the remaining keys.
    findLastByReverse();
    if (count() == 0) noCurrent();
    leaveRow();
    onDeleted_ = false;
    pos_ = count() - 1;
}

void RecordsetImpl::moveNext() {
    check();
    if (onDeleted_) {
        // The deleted row's key is gone: pos_ already names the next row.
        onDeleted_ = false;
    } else {
        if (eof()) noCurrent();
        ++pos_;
    }
    leaveRow();
    // Past the last row stays at EOF, one place past it.
    if (!hasRow(pos_)) {
        // hasRow has just failed, so the number of rows is already known and count() costs nothing
        // more. If the last of three rows is deleted, pos_ stays 2 with two keys left, which is
        // EOF at once.
        const int n = count();
        if (pos_ > n) pos_ = n;
    }
}

void RecordsetImpl::movePrevious() {
    check();
    if (onDeleted_) {
        onDeleted_ = false;
        // Deleting row 3 moved the old row 4 into its place, so the row before is 2. After
        // deleting row 0 this gives -1, the place before the first row.
        --pos_;
    } else {
        if (bof()) noCurrent();
        --pos_;
    }
    leaveRow();
    if (pos_ < -1) pos_ = -1;
}

int RecordsetImpl::absolutePosition() const {
    check();
    // Counted from 0; -1 stands for having no row, which includes standing on a deleted one.
    return (bof() || eof() || onDeleted_) ? -1 : pos_;
}

Bookmark RecordsetImpl::bookmark() const {
    check();
    requireRow();
    // A snapshot's rows never shift, so the position will do. A dynaset's positions move up after
    // a delete, so its bookmark is the rowid.
    return Bookmark{kind == Recordset::Kind::Snapshot ? pos_ : keys_[std::size_t(pos_)]};
}

void RecordsetImpl::setBookmark(Bookmark b) {
    check();
    int target = -1;
    if (kind == Recordset::Kind::Snapshot) {
        // The range is checked before the value is narrowed to int. On a keyed snapshot hasRow may
        // read more keys, up to the one asked for.
        if (b.value >= 0 && b.value <= INT32_MAX && hasRow(int(b.value))) target = int(b.value);
    } else {
        auto it = std::find(keys_.begin(), keys_.end(), b.value);
        if (b.value >= 0 && it != keys_.end()) target = int(it - keys_.begin());
    }
    // Thrown before leaveRow, so a bad bookmark leaves the current row and its edit alone.
    if (target < 0) throw DbError(erro::BadBookmark, QStringLiteral("Not a valid bookmark."));
    leaveRow();
    onDeleted_ = false;
    pos_ = target;
}

// ---- the current row ----------------------------------------------------

bool RecordsetImpl::fetchKey(std::int64_t key, std::string& out) const {
    // Reads one row by rowid into `out` in the same tagged form as the arena. False means that no
    // row has that key now; `out` is then empty.
    sqlite3_stmt* f = fetch_.get();
    sqlite3_reset(f);
    sqlite3_bind_int64(f, 1, key);
    out.clear();
    if (!step(rdb(), f)) return false;
    const int n = sqlite3_column_count(f);
    for (int i = 0; i < n; ++i)
        appendColumn(out, f, i);
    // Ends the read; a kept statement left on its row would hold the connection's read open.
    sqlite3_reset(f);
    return true;
}

// Fills the cache for pos_ from one of three places: the walking statement itself, the copied
// buffer, or the table by key. It does not check pos_; requireRow does that first.
void RecordsetImpl::loadRow() const {
    if (rowLoaded_) return;
    row_.clear();
    rowMissing_ = false;
    rowInWalk_ = false;
    const std::string* buf = &arena_;
    std::size_t at = 0;
    // row_ stays empty in this case. value() reads the statement's columns directly, and
    // keepWalkRow copies them before the statement moves on.
    if (walkGivesKeys_ && pos_ == walkRowPos_) {
        // Read where the walk stands, until it steps on.
        rowInWalk_ = true;
        rowLoaded_ = true;
        return;
    }
    if (copied()) {
        at = offsets_[std::size_t(pos_)];
    } else {
        // readAhead is tried first because it costs one step of a statement already under way; it
        // fills rowBuf_ when it succeeds. For a dynaset it returns false at once, and the row is
        // fetched by key.
        if (!readAhead() && !fetchKey(keyAt(pos_), rowBuf_)) {
            rowMissing_ = true;
            // A missing row counts as loaded, so that reading further fields does not query the
            // table again.
            rowLoaded_ = true;
            return;
        }
        buf = &rowBuf_;
    }
    for (std::size_t i = 0; i < std::size_t(names_.size()); ++i)
        row_.push_back(readRaw(*buf, at));
    rowLoaded_ = true;
}

void RecordsetImpl::requireRow() const {
    // Tested before the ends of the view: after the last row is deleted pos_ is also at EOF, and
    // the caller should hear of the deletion.
    if (onDeleted_) throw DbError(erro::RecordDeleted, QStringLiteral("Record is deleted."));
    if (bof() || eof()) noCurrent();
    loadRow();
    if (rowMissing_) throw DbError(erro::RecordDeleted, QStringLiteral("Record is deleted."));
}

int RecordsetImpl::fieldIndex(const QString& name, bool required) const {
    check();
    // Callers spell a field the same way row after row: that spelling is
    // remembered, so most reads fold no text.
    if (auto seen = spelt_.constFind(name); seen != spelt_.constEnd()) return *seen;
    auto it = index_.constFind(name.toCaseFolded());
    // Names that are not found are not remembered. The limit of 256 bounds the memory when callers
    // keep coming up with new spellings.
    if (it != index_.constEnd() && spelt_.size() < 256) spelt_.insert(name, *it);
    if (it == index_.constEnd()) {
        if (!required) return -1;
        throw DbError(erro::ItemNotFound,
                      QStringLiteral("Item not found in this collection: ") + name);
    }
    return *it;
}

QVariant RecordsetImpl::value(int col) const {
    check();
    if (col < 0 || col >= fieldCount())
        throw DbError(erro::ItemNotFound, QStringLiteral("Item not found in this collection."));
    // A value set since addNew or edit wins over the stored one. Untouched fields read as Null
    // while adding; while editing they come from the row below.
    if (mode_ != Mode::None && pending_[std::size_t(col)]) return readForm(col, *pending_[col]);
    if (mode_ == Mode::Adding) return {};
    requireRow();
    if (rowInWalk_)
        return toVariant(kinds_[std::size_t(col)], sqlite3_column_value(walk_.get(), col + 1));
    return rawToVariant(kinds_[std::size_t(col)], row_[std::size_t(col)]);
}

// ---- finding ------------------------------------------------------------

sqlite3_stmt* RecordsetImpl::evalStatement(const QString& criteria) {
    // The statement is kept for as long as the criteria text stays the same, so a run of finds
    // with new parameter values prepares it once.
    if (eval_ && evalCriteria_ == criteria) return eval_.get();
    // Only the columns the criteria name are bound for each row.
    const QSet<QString> named = identifiersIn(criteria);
    QStringList cols;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!named.contains(names_[i].toCaseFolded())) continue;
        QString col = QStringLiteral(":c%1").arg(i);
        if (!collations_[std::size_t(i)].isEmpty())
            col += QStringLiteral(" COLLATE ") + quoteIdentifier(collations_[std::size_t(i)]);
        cols << col + QStringLiteral(" AS ") + quoteIdentifier(names_[i]);
    }
    // The criteria come before the subquery in the text, so their "?" marks are numbered from 1
    // and the columns follow. With Nome as column 2 in collation JET, "Nome = ?" becomes SELECT
    // (Nome = ?) FROM (SELECT :c2 COLLATE JET AS Nome), names quoted; the value is parameter 1 and
    // :c2 is parameter 2.
    QString sql = QStringLiteral("SELECT (") + criteria + u')';
    if (!cols.isEmpty()) sql += QStringLiteral(" FROM (SELECT ") + cols.join(u',') + u')';
    eval_ = prepare(*conn_, sql, &critNames_);
    evalCriteria_ = criteria;
    evalColumns_ = int(cols.size());
    evalColumnIndex_.clear();
    // Holds an entry for each column of the view; columns the criteria do not name get 0, which
    // evaluate takes as nothing to bind.
    for (int i = 0; i < fieldCount(); ++i)
        evalColumnIndex_.push_back(
            sqlite3_bind_parameter_index(eval_.get(), QStringLiteral(":c%1").arg(i).toUtf8()));
    return eval_.get();
}

bool RecordsetImpl::evaluate(int row, sqlite3_stmt* e) const {
    // A reset keeps the bindings, so the criteria values bound once by find serve for every row
    // tried.
    sqlite3_reset(e);
    if (copied()) {
        std::size_t at = offsets_[std::size_t(row)];
        for (int i = 0; i < fieldCount(); ++i) {
            // Each value is read even if it is not bound, because reading is what moves `at` on to
            // the next column.
            const RawValue v = readRaw(arena_, at);
            if (evalColumnIndex_[std::size_t(i)] > 0)
                bindRaw(e, evalColumnIndex_[std::size_t(i)], v);
        }
    } else {
        sqlite3_stmt* f = fetch_.get();
        sqlite3_reset(f);
        sqlite3_bind_int64(f, 1, keys_[std::size_t(row)]);
        if (!step(conn_->db, f)) return false; // deleted since: never matches
        for (int i = 0; i < fieldCount(); ++i)
            if (evalColumnIndex_[std::size_t(i)] > 0)
                sqlite3_bind_value(e, evalColumnIndex_[std::size_t(i)], sqlite3_column_value(f, i));
        sqlite3_reset(f);
    }
    if (!step(conn_->db, e)) return false;
    // A comparison with Null yields Null, which counts as no match.
    const bool hit = sqlite3_column_type(e, 0) != SQLITE_NULL && sqlite3_column_int64(e, 0) != 0;
    sqlite3_reset(e);
    return hit;
}

// The inner SELECT gives the table's columns the names the view shows, so criteria may use a
// renamed column. The key goes along under its own alias for the outer SELECT to return.
Stmt RecordsetImpl::prepareTableFind(const QString& criteria) {
    const QSet<QString> named = identifiersIn(criteria);
    QStringList cols{QStringLiteral("rowid AS \"__talvex_key\"")};
    for (int i = 0; i < fieldCount(); ++i) {
        if (!named.contains(names_[i].toCaseFolded())) continue;
        QString col = quoteIdentifier(origins_[std::size_t(i)]);
        if (!collations_[std::size_t(i)].isEmpty())
            col += QStringLiteral(" COLLATE ") + quoteIdentifier(collations_[std::size_t(i)]);
        cols << col + QStringLiteral(" AS ") + quoteIdentifier(names_[i]);
    }
    const QString sql = QStringLiteral("SELECT \"__talvex_key\" FROM (SELECT ") + cols.join(u',') +
                        QStringLiteral(" FROM ") + quoteIdentifier(table_) +
                        QStringLiteral(") WHERE (") + criteria + u')';
    return prepareOn(rdb(), *conn_, sql, &critNames_);
}

// A dynaset's find: one statement over its table gives the keys of every
// row whose current values match; the first of them in the view's order
// from the starting place wins. Rows added to the table by others since
// the view was opened are not in keys_ and so never match.
void RecordsetImpl::findInTable(int start, int stepBy, const QString& criteria,
                                const QVariantList& params) {
    ensureKeys(std::size_t(-1)); // the matches are placed by the view's keys
    if (!tableFind_ || tableFindCriteria_ != criteria) {
        tableFind_ = prepareTableFind(criteria);
        tableFindCriteria_ = criteria;
    }
    sqlite3_stmt* s = tableFind_.get();
    sqlite3_reset(s);
    // The statement is kept between finds, so values from the previous one are dropped before the
    // count is checked and the new ones are bound.
    sqlite3_clear_bindings(s);
    const int expected = sqlite3_bind_parameter_count(s);
    if (expected != params.size())
        throw DbError(erro::TooFewParameters,
                      QStringLiteral("Too few parameters. Expected %1, given %2.")
                          .arg(expected)
                          .arg(params.size()));
    bindAll(s, params);
    std::vector<std::int64_t> hits;
    try {
        while (step(rdb(), s))
            hits.push_back(sqlite3_column_int64(s, 0));
    } catch (...) {
        sqlite3_reset(s); // a kept statement must not hold its read open
        throw;
    }
    sqlite3_reset(s);

    const int n = count();
    int found = -1;
    // The matches come in whatever order SQLite reads them, so the position of each must be
    // compared. Up to 16 are searched for singly in keys_; beyond that, one pass over the view
    // with a sorted list is used, as it stops at the first hit.
    if (hits.size() <= 16) {
        // Few matches (a find by key): look each up in the view.
        for (const std::int64_t k : hits) {
            auto it = std::find(keys_.begin(), keys_.end(), k);
            if (it == keys_.end()) continue;
            const int at = int(it - keys_.begin());
            // With matches at positions 9, 2 and 7 and a start of 5, a forward find takes 9,
            // passes over 2 and ends at 7; a backward one ends at 2.
            if (stepBy > 0 ? (at >= start && (found < 0 || at < found))
                           : (at <= start && at > found))
                found = at;
        }
    } else {
        std::sort(hits.begin(), hits.end());
        for (int r = start; r >= 0 && r < n && found < 0; r += stepBy)
            if (std::binary_search(hits.begin(), hits.end(), keys_[std::size_t(r)])) found = r;
    }
    if (found < 0) {
        // A failed find changes only this flag; the current row and its edit stay as they were.
        noMatch = true;
        return;
    }
    leaveRow();
    onDeleted_ = false;
    pos_ = found;
    noMatch = false;
}

void RecordsetImpl::find(Direction d, const QString& criteria, const QVariantList& params) {
    check();
    // On a keyed snapshot this may read all the remaining keys, which the find needs anyway to
    // place its matches.
    const int n = count();
    int start = 0, stepBy = 1;
    switch (d) {
    case Direction::First:
        start = 0;
        break;
    case Direction::Last:
        // In an empty view this is -1, so neither search finds a row and noMatch is set.
        start = n - 1;
        stepBy = -1;
        break;
    case Direction::Next:
        // After a delete pos_ already names the following row; adding 1 would pass over it without
        // testing it.
        start = onDeleted_ ? pos_ : pos_ + 1;
        break;
    case Direction::Previous:
        start = pos_ - 1;
        stepBy = -1;
        break;
    }
    if (start < 0 && stepBy > 0) start = 0;
    if (!copied()) {
        findInTable(start, stepBy, criteria, params);
        return;
    }

    sqlite3_stmt* e = evalStatement(criteria);
    // Criteria values take the first parameter numbers; columns come after.
    const int total = sqlite3_bind_parameter_count(e);
    // The statement's parameters include the bound columns. Criteria with two "?" that name one
    // column give a total of 3, less 1, so two values are expected; more are refused just as fewer
    // are.
    if (total - evalColumns_ != params.size())
        throw DbError(erro::TooFewParameters,
                      QStringLiteral("Too few parameters. Expected %1, given %2.")
                          .arg(total - evalColumns_)
                          .arg(params.size()));
    sqlite3_reset(e);
    for (int i = 0; i < params.size(); ++i)
        bindValue(e, i + 1, params[i]);

    for (int r = start; r >= 0 && r < n; r += stepBy) {
        if (evaluate(r, e)) {
            leaveRow();
            onDeleted_ = false;
            pos_ = r;
            noMatch = false;
            return;
        }
    }
    noMatch = true;
}

// ---- writing ------------------------------------------------------------

void RecordsetImpl::requireWritable() const {
    check();
    if (kind != Recordset::Kind::Dynaset)
        throw DbError(erro::ReadOnly,
                      QStringLiteral("Cannot update. Database or object is read-only."));
}

// pos_ is not touched, so after cancelUpdate the row that was current before is current again.
// Every entry of pending_ starts empty, meaning a field not set, which differs from one set to
// Null.
void RecordsetImpl::addNew() {
    requireWritable();
    rowLoaded_ = false;
    mode_ = Mode::Adding;
    pending_.assign(std::size_t(fieldCount()), std::nullopt);
}

void RecordsetImpl::edit() {
    requireWritable();
    // An unfinished addNew is dropped first, so that it does not linger if the row turns out to be
    // missing.
    if (mode_ == Mode::Adding) {
        mode_ = Mode::None;
        pending_.clear();
    }
    // Forces a new read, so original_ holds the row as it stands now and not as it was first
    // shown.
    rowLoaded_ = false;
    requireRow();
    // For a dynaset loadRow has just filled rowBuf_ by key; update compares these bytes with a
    // later read of the same columns.
    original_ = rowBuf_;
    mode_ = Mode::Editing;
    pending_.assign(std::size_t(fieldCount()), std::nullopt);
}

QVariant RecordsetImpl::storageValue(int col, const QVariant& v) const {
    if (!v.isValid() || v.isNull()) return {};
    const bool isCurrency = v.metaType() == QMetaType::fromType<Currency>();
    const int id = v.metaType().id();
    // Always throws; the return type only lets the branches below write "return refuse()".
    auto refuse = [&]() -> QVariant {
        throw DbError(erro::ConversionError,
                      QStringLiteral("Data type conversion error: field ") + names_[col]);
    };
    switch (kinds_[std::size_t(col)]) {
    case ColumnKind::Text: {
        const QString t = isCurrency ? v.value<Currency>().toString() : v.toString();
        if (t.isEmpty()) return {}; // an empty field reads as Null
        return t;
    }
    case ColumnKind::Date: {
        QDate d;
        if (id == QMetaType::QDate)
            d = v.toDate();
        else if (id == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return {};
            // ISO order is tried first, then day-month-year: "2024-03-05" and "05-03-2024" are
            // both stored as 2024-03-05.
            d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("dd-MM-yyyy"));
        }
        if (!d.isValid()) return refuse();
        return d.toString(Qt::ISODate);
    }
    case ColumnKind::Currency: {
        if (isCurrency) return qlonglong(v.value<Currency>().ten_thousandths);
        if (id == QMetaType::Double || id == QMetaType::Float)
            return qlonglong(Currency::fromDouble(v.toDouble()).ten_thousandths);
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return {};
            auto c = Currency::parse(s);
            if (!c) return refuse();
            return qlonglong(c->ten_thousandths);
        }
        bool ok = false;
        const qlonglong units = v.toLongLong(&ok);
        // A bool converts to a number without complaint, so it has to be refused by name.
        if (!ok || id == QMetaType::Bool) return refuse();
        // A whole number counts units, so it is scaled through fromUnits, while a Currency value
        // above is stored as it stands.
        return qlonglong(Currency::fromUnits(units).ten_thousandths);
    }
    case ColumnKind::YesNo: {
        if (id == QMetaType::Bool) return v.toBool() ? 1 : 0;
        bool ok = false;
        const qlonglong i = v.toLongLong(&ok);
        // Text is refused even when it holds a number such as "1"; other numbers are accepted, and
        // any but 0, -1 included, is stored as 1.
        if (!ok || id == QMetaType::QString) return refuse();
        return i != 0 ? 1 : 0;
    }
    case ColumnKind::Integer: {
        // Fractions are rounded to the nearest whole number, not cut off: 2.5 is stored as 3.
        if (id == QMetaType::Double || id == QMetaType::Float)
            return qlonglong(qRound64(v.toDouble()));
        bool ok = false;
        const qlonglong i =
            id == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok || isCurrency) return refuse();
        return i;
    }
    case ColumnKind::Raw:
        break;
    }
    return isCurrency ? QVariant(qlonglong(v.value<Currency>().ten_thousandths)) : v;
}

// Turns a pending value back from storage form into the type a caller works with, so that a field
// can be read between setValue and update.
QVariant RecordsetImpl::readForm(int col, const QVariant& stored) const {
    if (!stored.isValid()) return {};
    switch (kinds_[std::size_t(col)]) {
    case ColumnKind::Date:
        return QDate::fromString(stored.toString(), Qt::ISODate);
    case ColumnKind::Currency:
        return QVariant::fromValue(Currency{stored.toLongLong()});
    case ColumnKind::YesNo:
        return stored.toLongLong() != 0;
    case ColumnKind::Integer: {
        const qlonglong i = stored.toLongLong();
        // Numbers within 32 bits come back as int, larger ones such as 3000000000 as a 64-bit
        // value.
        return (i >= INT32_MIN && i <= INT32_MAX) ? QVariant(int(i)) : QVariant(i);
    }
    default:
        return stored;
    }
}

void RecordsetImpl::setValue(int col, const QVariant& v) {
    check();
    if (mode_ == Mode::None)
        throw DbError(erro::UpdateWithoutEdit,
                      QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // The counter is the table's rowid, by which keys_ and the bookmarks know the row, so it
    // cannot be changed through the view.
    if (col == counterCol_)
        throw DbError(erro::FieldNotUpdatable,
                      QStringLiteral("Field cannot be updated: ") + names_[col]);
    // A value that cannot be converted throws before the assignment, so one set earlier for this
    // field remains.
    pending_[std::size_t(col)] = storageValue(col, v);
}

void RecordsetImpl::update() {
    check();
    if (mode_ == Mode::None)
        throw DbError(erro::UpdateWithoutEdit,
                      QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    Connection& c = *conn_;
    QStringList cols;
    QVariantList values;
    // Only fields that were set take part. Fields set to Null are among them, since their entry is
    // filled with an empty variant.
    for (int i = 0; i < fieldCount(); ++i)
        if (pending_[std::size_t(i)]) {
            cols << quoteIdentifier(origins_[std::size_t(i)]);
            values << *pending_[std::size_t(i)];
        }

    if (mode_ == Mode::Adding) {
        QString sql = QStringLiteral("INSERT INTO ") + quoteIdentifier(table_);
        // SQLite has no INSERT with an empty column list; this form adds a row made of defaults.
        if (cols.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks(cols.size(), QStringLiteral("?"));
            sql += u'(' + cols.join(u',') + QStringLiteral(") VALUES(") + marks.join(u',') + u')';
        }
        Stmt s = prepare(c, sql);
        bindAll(s.get(), values);
        step(c.db, s.get());
        // Read straight after the insert, before another one on this connection can replace it.
        const std::int64_t key = sqlite3_last_insert_rowid(c.db);
        // The new row goes to the end of the view whatever the statement's ORDER BY says; requery
        // puts it in its place.
        keys_.push_back(key);
        lastModified_ = key;
        leaveRow();
        onDeleted_ = false;
        pos_ = count() - 1;
        return;
    }

    const std::int64_t key = keys_[std::size_t(pos_)];
    // Autocommit is on when no transaction is open. Inside a caller's transaction BEGIN would
    // fail, so a savepoint is used, and a failure undoes this update alone.
    const bool own = sqlite3_get_autocommit(c.db) != 0;
    // BEGIN IMMEDIATE takes the write lock before the row is compared, so no other connection can
    // change it between the check and the write.
    execSimple(c.db, own ? "BEGIN IMMEDIATE" : "SAVEPOINT talvex_update");
    try {
        std::string now;
        if (!fetchKey(key, now))
            throw DbError(erro::RecordDeleted, QStringLiteral("Record is deleted."));
        // The comparison covers the view's columns in their tagged form; a change made elsewhere
        // to a column outside the view does not count.
        if (now != original_)
            throw DbError(erro::ChangedByOther,
                          QStringLiteral("The data has been changed by another user."));
        if (!cols.isEmpty()) {
            // Columns a and b give SET "a"=?,"b"=? WHERE rowid = ?, so the key is appended to the
            // values as the last parameter.
            Stmt s = prepare(c, QStringLiteral("UPDATE ") + quoteIdentifier(table_) +
                                    QStringLiteral(" SET ") + cols.join(QStringLiteral("=?,")) +
                                    QStringLiteral("=? WHERE rowid = ?"));
            values << QVariant(qlonglong(key));
            bindAll(s.get(), values);
            step(c.db, s.get());
        }
        // Inside the try, so that a commit that fails is rolled back as well.
        execSimple(c.db, own ? "COMMIT" : "RELEASE talvex_update");
    } catch (...) {
        // Called directly with its result ignored, so that the first error is the one that reaches
        // the caller. The mode and the pending values are kept.
        sqlite3_exec(c.db, own ? "ROLLBACK" : "ROLLBACK TO talvex_update; RELEASE talvex_update",
                     nullptr, nullptr, nullptr);
        throw;
    }
    lastModified_ = key;
    // Drops the cached row, so the next read shows the row as saved.
    leaveRow();
}

// Makes no complaint when nothing is being edited; it then only causes the row to be read again.
void RecordsetImpl::cancelUpdate() {
    check();
    rowLoaded_ = false;
    mode_ = Mode::None;
    pending_.clear();
}

void RecordsetImpl::remove() {
    requireWritable();
    mode_ = Mode::None;
    pending_.clear();
    // The row is read anew, so one that is already gone is reported before the DELETE is tried.
    rowLoaded_ = false;
    requireRow();
    Connection& c = *conn_;
    Stmt s = prepare(c, QStringLiteral("DELETE FROM ") + quoteIdentifier(table_) +
                            QStringLiteral(" WHERE rowid = ?"));
    sqlite3_bind_int64(s.get(), 1, keys_[std::size_t(pos_)]);
    step(c.db, s.get());
    // Another connection may have deleted the row since that read; the key is then left in the
    // view.
    if (sqlite3_changes(c.db) == 0)
        throw DbError(erro::RecordDeleted, QStringLiteral("Record is deleted."));
    // The later keys move up one place, so pos_ now names the next row. onDeleted_ keeps that row
    // from being read as the current one until a move, a bookmark or a find settles the position.
    keys_.erase(keys_.begin() + pos_);
    rowLoaded_ = false;
    onDeleted_ = true;
}

} // namespace talvex::db
