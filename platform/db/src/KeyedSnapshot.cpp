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
#include <algorithm>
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
    if (!keysDone_ && knownCount_ >= 0) return knownCount_;
    ensureKeys(kAllKeys);
    return int(keys_.size());
}

bool RecordsetImpl::hasRow(int i) const {
    if (i < 0) return false;
    if (copied()) return std::size_t(i) < offsets_.size();
    if (!keysDone_ && knownCount_ >= 0) {
        if (i >= knownCount_) return false;
        if (i == knownCount_ - 1) return true;
    }
    ensureKeys(std::size_t(i) + 1);
    return std::size_t(i) < keys_.size();
}

std::int64_t RecordsetImpl::keyAt(int i) const {
    if (std::size_t(i) < keys_.size()) return keys_[std::size_t(i)];
    return lastKey_; // hasRow let it through: the last row, found in reverse
}

void RecordsetImpl::ensureKeys(std::size_t n) const {
    if (keysDone_ || keys_.size() >= n) return;
    if (!reader_ || !walk_) {
        keysDone_ = true; // closed: the view has no rows left to learn
        return;
    }
    // Every key wanted (or nearly, the count being known) while the walk
    // has given only a few: the key statement reads them quicker (often
    // from an index that holds them).
    const bool most = n == kAllKeys || (knownCount_ >= 0 && n + kFewKeys >= std::size_t(knownCount_));
    if (most && keys_.size() <= kFewKeys && readAllKeys()) return;
    while (!keysDone_ && keys_.size() < n)
        stepWalk();
}

// "select * from ... order by a, b desc, ID" whose last term is the
// table's own key orders every row apart, so the same statement with every
// direction turned gives the last row first. Nulls come first ascending
// and last descending, so they turn too.
bool RecordsetImpl::findLastByReverse() {
    if (kind != Recordset::Kind::Snapshot || !reader_ || keysDone_ || knownCount_ >= 0)
        return false;
    static const QRegularExpression selectAll(QStringLiteral("^\\s*select\\s*\\*\\s*from\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QString name = QStringLiteral("(?:\\w+|\"[^\"]+\"|\\[[^\\]]+\\])");
    static const QString term = name + QStringLiteral("(?:\\s+(?:asc|desc))?");
    static const QRegularExpression orderBy(
        QStringLiteral("^(.*)\\border\\s+by\\s+(") + term + QStringLiteral("(?:\\s*,\\s*") +
            term + QStringLiteral(")*)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption |
            QRegularExpression::DotMatchesEverythingOption);
    if (!selectAll.match(sql_).hasMatch()) return false;
    const QRegularExpressionMatch m = orderBy.match(sql_);
    if (!m.hasMatch()) return false;
    const QString rest = m.captured(1);
    QStringList turned;
    QString last;
    static const QRegularExpression termParts(QStringLiteral("^(") + name +
                                                  QStringLiteral(")(?:\\s+(asc|desc))?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& t : m.captured(2).split(u',')) {
        const QRegularExpressionMatch p = termParts.match(t.trimmed());
        if (!p.hasMatch()) return false;
        last = p.captured(1);
        const bool desc = p.captured(2).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
        turned << last + (desc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    if (last.startsWith(u'"') || last.startsWith(u'[')) last = last.mid(1, last.size() - 2);
    // The last term must be the table's INTEGER PRIMARY KEY (its rowid).
    bool isKey = last.compare(QStringLiteral("rowid"), Qt::CaseInsensitive) == 0;
    try {
        if (!isKey) {
            Stmt info = prepareOn(reader_, *conn_,
                                  QStringLiteral("PRAGMA table_info(") + quoteIdentifier(table_) +
                                      u')');
            int keys = 0;
            bool named = false;
            while (step(reader_, info.get())) {
                if (sqlite3_column_int(info.get(), 5) == 0) continue;
                ++keys;
                const QString col = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
                const QString type = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
                named = col.compare(last, Qt::CaseInsensitive) == 0 &&
                        type.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
            }
            isKey = keys == 1 && named;
        }
        if (!isKey) return false;
        Stmt n = prepareOn(reader_, *conn_,
                           QStringLiteral("SELECT count(*) FROM (") + rest + u')');
        bindAll(n.get(), params_);
        if (!step(reader_, n.get())) return false;
        const int total = sqlite3_column_int(n.get(), 0);
        std::int64_t key = 0;
        if (total > 0) {
            Stmt r = prepareOn(reader_, *conn_,
                               withRowid(rest) + QStringLiteral(" ORDER BY ") + turned.join(u',') +
                                   QStringLiteral(" LIMIT 1"));
            bindAll(r.get(), params_);
            if (!step(reader_, r.get())) return false;
            key = sqlite3_column_int64(r.get(), 0);
        }
        // What the walk has given already must fit.
        if (std::size_t(total) < keys_.size() ||
            (std::size_t(total) == keys_.size() && total > 0 && keys_.back() != key))
            return false;
        knownCount_ = total;
        lastKey_ = key;
        return true;
    } catch (const DbError&) {
        return false;
    }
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
        bool sort = false;
        Stmt keys = prepareOn(reader_, *conn_, keyStatement(&sort));
        bindAll(keys.get(), params_);
        while (step(reader_, keys.get()))
            all.push_back(sqlite3_column_int64(keys.get(), 0));
        if (sort) std::sort(all.begin(), all.end());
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
QString RecordsetImpl::keyStatement(bool* sort) const {
    *sort = false;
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
        const QStringList keys = plan(bare);
        if (keys == rows) return bare;
        // The rows in the table's own order (a plain scan, ascending
        // rowids): the keys may come from a smaller index, sorted after.
        static const QRegularExpression tableScan(QStringLiteral("^SCAN (\"[^\"]+\"|\\w+)$"));
        if (rows.size() == 1 && tableScan.match(rows[0]).hasMatch() && keys.size() == 1 &&
            keys[0].contains(QStringLiteral(" USING INDEX "))) {
            *sort = true;
            return bare;
        }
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
