// Keyed snapshots: a read-only view over one table's rows kept as their
// keys, inside one read transaction of a reader connection of its own held
// until the view closes. The transaction is begun, and the statement's
// first row read, at open, so the view shows the file as it was then and a
// faulty statement fails there; later keys are read as the view needs
// them: walking in order steps the statement itself, one row at a time,
// which gives each row with its key; a count, a move to the last row or a
// find reads the rest. What the view shows is the same as reading every key
// at open, since every read belongs to the one transaction.
#include "RecordsetImpl.h"

#include <QRegularExpression>
#include <limits>

namespace talvex::db::detail {

namespace {

constexpr std::size_t kAllKeys = std::numeric_limits<std::size_t>::max();
// Keys the walk may have given before the key statement takes over the
// reading of all of them.
constexpr std::size_t kFewKeys = 64;

} // namespace

// A snapshot whose rows are rows of one table. Not for statements whose
// rows are not table rows (grouping, DISTINCT, compounds, joins, computed
// columns), nor while this connection has a transaction open (its
// uncommitted rows must show), nor without WAL (the read would block
// writers); those are copied whole.
bool RecordsetImpl::loadKeyed() {
    Connection& c = *conn_;
    if (!c.wal || !sqlite3_get_autocommit(c.db)) return false;
    static const QSet<QString> kNotRows = {
        QStringLiteral("distinct"),  QStringLiteral("group"),  QStringLiteral("union"),
        QStringLiteral("intersect"), QStringLiteral("except"), QStringLiteral("join"),
        QStringLiteral("having"),    QStringLiteral("over"),   QStringLiteral("window"),
        QStringLiteral("rowid"),     QStringLiteral("with")};
    const QSet<QString> words = identifiersIn(sql_);
    for (const QString& w : kNotRows)
        if (words.contains(w)) return false;
    // "order by 2" names a place in the select list, which the key
    // statement changes.
    static const QRegularExpression orderByNumber(
        QStringLiteral("\\border\\s+by\\b[^']*[\\s,]\\d+\\s*(,|\\b(asc|desc)\\b|$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (orderByNumber.match(sql_).hasMatch()) return false;
    // Rows of a subquery have no rowid of their own.
    static const QRegularExpression fromSubquery(QStringLiteral("\\bfrom\\s*\\("),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (fromSubquery.match(sql_).hasMatch()) return false;

    try {
        reader_ = c.takeReader(this);
    } catch (const DbError&) {
        reader_ = nullptr;
        return false;
    }
    try {
        // The view's columns, as the statement gives them behind the key.
        walk_ = prepareOn(reader_, c, withRowid(sql_));
        bindAll(walk_.get(), params_);
        readColumns(walk_.get(), 1);
        table_ = soleTable(walk_.get(), 1);
        if (table_.isEmpty() || names_.isEmpty()) {
            releaseReader();
            return false;
        }
        execSimple(reader_, "BEGIN");
        walkGivesKeys_ = true;
        walkPos_ = 0;
        walkRowPos_ = -1;
        keysDone_ = false;
        ensureKeys(1);
        counterCol_ = -1;
        prepareFetch();
        return true;
    } catch (const DbError&) {
        // The copy takes the statement over and reports what is wrong with it.
        releaseReader();
        keys_.clear();
        keysDone_ = true;
        return false;
    }
}

int RecordsetImpl::count() const {
    if (copied()) return int(offsets_.size());
    ensureKeys(kAllKeys);
    return int(keys_.size());
}

bool RecordsetImpl::hasRow(int i) const {
    if (i < 0) return false;
    if (copied()) return std::size_t(i) < offsets_.size();
    ensureKeys(std::size_t(i) + 1);
    return std::size_t(i) < keys_.size();
}

void RecordsetImpl::ensureKeys(std::size_t n) const {
    if (keysDone_ || keys_.size() >= n) return;
    if (!reader_ || !walk_) {
        keysDone_ = true; // closed: the view has no rows left to learn
        return;
    }
    // Every key wanted while the walk has given only a few: the key
    // statement reads them quicker (often from an index that holds them).
    if (n == kAllKeys && keys_.size() <= kFewKeys && readAllKeys()) return;
    while (!keysDone_ && keys_.size() < n)
        stepWalk();
}

// The current row, when it is read where the walk stands, copied before
// the walk moves on or goes.
void RecordsetImpl::keepWalkRow() const {
    if (!rowLoaded_ || !rowInWalk_) return;
    rowBuf_.clear();
    const int n = sqlite3_column_count(walk_.get());
    for (int i = 1; i < n; ++i)
        appendColumn(rowBuf_, walk_.get(), i);
    row_.clear();
    std::size_t at = 0;
    for (int i = 1; i < n; ++i)
        row_.push_back(readRaw(rowBuf_, at));
    rowInWalk_ = false;
}

void RecordsetImpl::stepWalk() const {
    keepWalkRow();
    if (!step(reader_, walk_.get())) {
        keysDone_ = true;
        walk_.reset();
        walkGivesKeys_ = false;
        walkFailed_ = true;
        walkRowPos_ = -1;
        return;
    }
    keys_.push_back(sqlite3_column_int64(walk_.get(), 0));
    walkRowPos_ = int(keys_.size()) - 1;
    walkPos_ = int(keys_.size());
}

bool RecordsetImpl::readAllKeys() const {
    std::vector<std::int64_t> all;
    try {
        Stmt keys = prepareOn(reader_, *conn_, keyStatement());
        bindAll(keys.get(), params_);
        while (step(reader_, keys.get()))
            all.push_back(sqlite3_column_int64(keys.get(), 0));
    } catch (const DbError&) {
        return false;
    }
    // The same rows in the same order as the walk gave, or the walk goes on.
    if (all.size() < keys_.size() || !std::equal(keys_.begin(), keys_.end(), all.begin()))
        return false;
    keys_ = std::move(all);
    keysDone_ = true;
    keepWalkRow();
    walk_.reset();
    walkGivesKeys_ = false;
    walkFailed_ = false;
    walkPos_ = 0;
    walkRowPos_ = -1;
    return true;
}

// The statement giving a keyed snapshot's keys in its order: the rowids
// alone when the database reads them along the same path as the rows
// (same plan), which spares working out every column of every row; else
// the rowids in front of the statement's own columns.
QString RecordsetImpl::keyStatement() const {
    const QString whole = withRowid(sql_);
    static const QRegularExpression selectAll(QStringLiteral("^\\s*select\\s*\\*\\s*from\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectAll.match(sql_);
    if (!m.hasMatch()) return whole;
    const QString bare = QStringLiteral("SELECT rowid FROM") + sql_.mid(m.capturedEnd());
    auto plan = [this](const QString& sql) {
        QStringList steps;
        Stmt s = prepareOn(reader_, *conn_, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (int i = 1; i <= sqlite3_bind_parameter_count(s.get()); ++i)
            sqlite3_bind_null(s.get(), i);
        // An index read for the keys alone (covering) is walked in the
        // same order as when the rows are looked up from it.
        while (step(reader_, s.get()))
            steps << QString::fromUtf8(
                         reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 3)))
                         .replace(QStringLiteral("USING COVERING INDEX"),
                                  QStringLiteral("USING INDEX"));
        return steps;
    };
    try {
        const QStringList rows = plan(whole);
        if (plan(bare) == rows) return bare;
        // The rowids alone are often read from an index that holds them
        // (in that index's order): kept to the table when the rows are.
        static const QRegularExpression table(
            QStringLiteral("^(SELECT rowid FROM\\s+(\"[^\"]+\"|\\w+))(\\s|$)"));
        const QRegularExpressionMatch t = table.match(bare);
        if (t.hasMatch()) {
            const QString kept =
                t.captured(1) + QStringLiteral(" NOT INDEXED") + bare.mid(t.capturedEnd(1));
            if (plan(kept) == rows) return kept;
        }
    } catch (const DbError&) {
    }
    return whole;
}

// The current row of a keyed snapshot from its walking statement, when the
// statement stands on it: while it gives the keys, the row of the last key;
// afterwards (keys read otherwise), a walk in order steps it alongside,
// checking each key, and a row whose key is not the view's next one (the
// plan put equal rows in another order) ends that and the look-ups by key
// take over.
bool RecordsetImpl::readAhead() const {
    if (kind != Recordset::Kind::Snapshot || !reader_) return false;
    if (walkGivesKeys_) {
        return false; // its row is read in place (loadRow)
    } else {
        if (walkFailed_) return false;
        if (!walk_) {
            if (pos_ != 0) return false;
            try {
                walk_ = prepareOn(reader_, *conn_, withRowid(sql_));
                bindAll(walk_.get(), params_);
            } catch (const DbError&) {
                walk_.reset();
                walkFailed_ = true;
                return false;
            }
            walkPos_ = 0;
        }
        if (pos_ != walkPos_) return false;
        bool row = false;
        try {
            row = step(reader_, walk_.get());
        } catch (const DbError&) {
            row = false;
        }
        if (!row || sqlite3_column_int64(walk_.get(), 0) != keys_[std::size_t(pos_)]) {
            walk_.reset();
            walkFailed_ = true;
            return false;
        }
        ++walkPos_;
    }
    rowBuf_.clear();
    const int n = sqlite3_column_count(walk_.get());
    for (int i = 1; i < n; ++i)
        appendColumn(rowBuf_, walk_.get(), i);
    return true;
}

} // namespace talvex::db::detail
