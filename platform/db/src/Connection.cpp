// The connection helpers of the recordset layer: error numbers, binding,
// reading values back, the compact row encoding, identifier mending and the
// registration of the old engine's text rules on a connection.
#include "Connection.h"
#include "JetRules.h"

#include "db/JetText.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstring>

namespace talvex::db::detail {

Connection::~Connection() {
    close();
}

void Connection::close() noexcept {
    // Cleared before anything else so that a reader handed back through giveBackReader during this
    // call is closed there instead of joining idleReaders_.
    open = false;
    // Views holding a reader end their read transactions first.
    const std::vector<ReaderUse> users = readerUsers_;
    // The loop walks a copy because giveBackReader erases entries from readerUsers_, which would
    // invalidate an iteration over the list itself.
    for (const ReaderUse& u : users)
        u.user->dropReader();
    readerUsers_.clear();
    for (sqlite3* r : idleReaders_)
        sqlite3_close_v2(r);
    idleReaders_.clear();
    if (db) {
        // Statements still held by recordsets keep the handle alive as a
        // zombie until they are finalized.
        sqlite3_close_v2(db);
        // With db null and both lists empty, a second call, such as the destructor's after an
        // explicit close, finds nothing left to release.
        db = nullptr;
    }
}

// Lends a separate connection to the same file, so that a view can hold a read transaction without
// tying up db. The most recently returned idle reader is reused before a new one is opened. The
// borrower must return it through giveBackReader with the same user, since the pair of user and
// reader identifies the loan.
sqlite3* Connection::takeReader(ReaderUser* user) {
    sqlite3* r = nullptr;
    if (!idleReaders_.empty()) {
        r = idleReaders_.back();
        idleReaders_.pop_back();
    } else {
        const QByteArray p = QFile::encodeName(path);
        // SQLITE_OPEN_CREATE is left out, so a file that has vanished gives an error here rather
        // than a new empty database. The handle is read-write, but query_only below makes it
        // refuse statements that change data.
        const int rc = sqlite3_open_v2(p.constData(), &r, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before the close. SQLite normally
            // returns a handle even when opening fails; r stays null only when it could not
            // allocate one.
            const QString msg = QString::fromUtf8(r ? sqlite3_errmsg(r) : sqlite3_errstr(rc));
            sqlite3_close_v2(r);
            throw DbError(erro::CannotOpen,
                          QStringLiteral("Could not open '%1': %2").arg(path, msg));
        }
        // Without extended codes a unique violation and a NOT NULL violation would both arrive as
        // plain SQLITE_CONSTRAINT, and mapResultCode could not tell them apart.
        sqlite3_extended_result_codes(r, 1);
        sqlite3_busy_timeout(r, busyTimeoutMs);
        // Collations and functions belong to a single SQLite connection, so having them on db does
        // not help a reader: a statement using JET would fail here.
        registerJetRules(r);
        try {
            // Pages are read from the file's mapping rather than copied by
            // a system call each: a new reader starts with no cached page.
            execSimple(r, "PRAGMA query_only = 1; PRAGMA mmap_size = 268435456");
        } catch (...) {
            // The reader is not yet in readerUsers_, so neither close() nor giveBackReader could
            // release it after the throw.
            sqlite3_close_v2(r);
            throw;
        }
    }
    readerUsers_.push_back({user, r});
    return r;
}

void Connection::giveBackReader(sqlite3* r, ReaderUser* user) noexcept {
    std::erase_if(readerUsers_,
                  [&](const ReaderUse& u) { return u.user == user && u.reader == r; });
    // Ending the read transaction matters before pooling: an idle reader still inside one would
    // show its next user old rows and keep the WAL file from being fully checkpointed. Autocommit
    // is tested again below, so a reader whose rollback failed is closed. With four already idle,
    // a fifth is closed too.
    if (!sqlite3_get_autocommit(r)) sqlite3_exec(r, "ROLLBACK", nullptr, nullptr, nullptr);
    // A few stay open for the next snapshots.
    if (open && idleReaders_.size() < 4 && sqlite3_get_autocommit(r))
        idleReaders_.push_back(r);
    else
        sqlite3_close_v2(r);
}

// ---- errors -------------------------------------------------------------

int mapResultCode(int rc, const char* message) {
    // A std::string cannot be built from a null pointer, so a null message becomes an empty text.
    const std::string msg = message ? message : "";
    // The full extended code is examined first, because the low byte used further down no longer
    // says which constraint failed.
    switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return erro::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return 3314;
    case SQLITE_CONSTRAINT_CHECK:
        return 3317;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xFF gives 5, SQLITE_BUSY, hence Locked.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return erro::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return erro::Damaged;
    case SQLITE_FULL:
        return erro::DiskFull;
    case SQLITE_IOERR:
        return erro::DiskIo;
    case SQLITE_READONLY:
        return erro::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return erro::CannotOpen;
    case SQLITE_NOMEM:
        return 7;
    case SQLITE_RANGE:
        return erro::TooFewParameters;
    case SQLITE_MISMATCH:
        return erro::ConversionError;
    case SQLITE_TOOBIG:
        return 3163;
    // Reached by constraints not singled out above, such as a foreign key, and by unique
    // violations on a connection without extended codes.
    case SQLITE_CONSTRAINT:
        return erro::DuplicateKey;
    // SQLite has no separate code for an unknown table or column, so the English wording of its
    // message decides. Callers must therefore pass the original message, without added context.
    case SQLITE_ERROR:
        if (msg.find("no such table") != std::string::npos) return erro::TableNotFound;
        if (msg.find("no such column") != std::string::npos) return erro::TooFewParameters;
        return erro::SyntaxError;
    default:
        return 3000;
    }
}

void throwSqlite(sqlite3* db, int rc, const QString& context) {
    // Read at once, since the next SQLite call on this connection may replace the message. Without
    // a connection only the general text for rc is available.
    const char* m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    QString text = QString::fromUtf8(m);
    if (!context.isEmpty()) text = context + QStringLiteral(": ") + text;
    throw DbError(mapResultCode(rc, m), text);
}

// ---- statements ---------------------------------------------------------

Stmt prepare(Connection& c, const QString& sql, const QHash<QString, QString>* extraNames) {
    return prepareOn(c.db, c, sql, extraNames);
}

void execSimple(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The text can be freed unread, because throwSqlite fetches the message from the connection.
    // On success err is null, which sqlite3_free accepts.
    sqlite3_free(err);
    if (rc != SQLITE_OK) throwSqlite(db, rc);
}

// Compiles exactly one statement on db, which may be the main handle or a reader; c supplies only
// the schema names used for mending. Errors quote the SQL as the caller wrote it, not the mended
// text.
Stmt prepareOn(sqlite3* db, const Connection& c, const QString& sql,
               const QHash<QString, QString>* extraNames) {
    const QByteArray text = mendIdentifiers(sql, c.names, extraNames).toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s, &tail);
    if (rc != SQLITE_OK) throwSqlite(db, rc, sql);
    // Ownership passes to Stmt before the checks below, which may throw.
    Stmt owned(s);
    // SQLite reports success with a null statement when the text holds only blanks or comments.
    if (!s) throw DbError(erro::SyntaxError, QStringLiteral("empty statement"));
    // SQLite compiles the first statement and points tail at the rest. "delete from a; " passes,
    // while "delete from a; delete from b" is refused instead of silently running only its first
    // half. A comment after the semicolon is refused as well.
    for (; tail && *tail; ++tail)
        if (!std::strchr(" \t\r\n;", *tail))
            throw DbError(erro::SyntaxError, QStringLiteral("one statement at a time: ") + sql);
    return owned;
}

// index counts from 1, as SQLite numbers parameters. The type held in the variant, not the type of
// the column, decides how the value is bound.
void bindValue(sqlite3_stmt* s, int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        // A null QString is still a text: only a missing value is Null.
        if (v.metaType().id() == QMetaType::QString)
            rc = sqlite3_bind_text(s, index, "", 0, SQLITE_STATIC);
        else
            rc = sqlite3_bind_null(s, index);
    } else if (v.metaType() == QMetaType::fromType<Currency>()) {
        // The stored form is the count of ten-thousandths, so 2500.75 is bound as the integer
        // 25007500. This type is tested outside the switch because its metatype id is assigned at
        // run time and cannot be a case label.
        rc = sqlite3_bind_int64(s, index, v.value<Currency>().ten_thousandths);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(s, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(s, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(s, index, v.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray d = v.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy; d is destroyed at the end of this
            // block, before the statement is stepped. ISO dates also sort correctly as plain text.
            rc = sqlite3_bind_text(s, index, d.constData(), int(d.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // Only the date part is stored; the time of day is dropped.
            const QByteArray d = v.toDateTime().date().toString(Qt::ISODate).toUtf8();
            rc = sqlite3_bind_text(s, index, d.constData(), int(d.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        // An ordinary QString has no case above and is bound here, along with other types that Qt
        // can convert to text.
        default: {
            if (!v.canConvert<QString>())
                throw DbError(erro::ConversionError,
                              QStringLiteral("value of kind %1 cannot be stored")
                                  .arg(QString::fromUtf8(v.metaType().name())));
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) throwSqlite(sqlite3_db_handle(s), rc);
}

void bindAll(sqlite3_stmt* s, const QVariantList& params, int firstIndex) {
    // Parameters below firstIndex are left for the caller to bind. With five placeholders and
    // firstIndex 3, the list must hold 5 - 2 = 3 values. Checking the count first matters because
    // SQLite treats an unbound parameter as Null without complaint.
    const int expected = sqlite3_bind_parameter_count(s) - (firstIndex - 1);
    if (expected != params.size())
        throw DbError(erro::TooFewParameters,
                      QStringLiteral("Too few parameters. Expected %1, given %2.")
                          .arg(expected)
                          .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(s, firstIndex + i, params[i]);
}

bool step(sqlite3* db, sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The reset ends the failed execution and its hold on the database. It keeps the error of that
    // step on the connection, so throwSqlite can still read the message.
    sqlite3_reset(s);
    throwSqlite(db, rc);
}

// ---- values -------------------------------------------------------------

ColumnKind kindFromDecltype(const char* decl) {
    // SQLite gives no declared type for an expression such as SUM(x), so computed columns become
    // Raw.
    if (!decl) return ColumnKind::Raw;
    const QByteArray d = QByteArray(decl).toUpper();
    // Text is recognised by substring, which lets "varchar(50)" match through CHAR. The names
    // tested by equality below must match in full, so "DATE" counts but "DATE(10)" does not.
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB")) return ColumnKind::Text;
    if (d == "DATE" || d == "DATETIME") return ColumnKind::Date;
    if (d == "CURRENCY") return ColumnKind::Currency;
    if (d == "YESNO" || d == "BOOLEAN" || d == "BIT") return ColumnKind::YesNo;
    if (d.contains("INT")) return ColumnKind::Integer;
    return ColumnKind::Raw;
}

// SQLite may store any kind of value in an ordinary column, so the stored tag is looked at first
// and the column's kind then refines it. Text and blob bytes are copied into the result, which can
// outlive v.data.
QVariant rawToVariant(ColumnKind kind, const RawValue& v) {
    switch (v.tag) {
    case TagNull:
        return {};
    case TagInt:
        switch (kind) {
        case ColumnKind::Currency:
            return QVariant::fromValue(Currency{v.i});
        case ColumnKind::YesNo:
            return QVariant(v.i != 0);
        case ColumnKind::Integer:
            // A value beyond 32 bits is returned as qlonglong rather than being cut to int.
            if (v.i >= INT32_MIN && v.i <= INT32_MAX) return QVariant(int(v.i));
            return QVariant(qlonglong(v.i));
        case ColumnKind::Text:
            return QVariant(QString::number(v.i));
        default:
            return QVariant(qlonglong(v.i));
        }
    case TagReal:
        // A real number here is an amount in units, whereas an integer is already a count of
        // ten-thousandths: 2.5 becomes 25000, but the integer 25000 is taken as it is.
        if (kind == ColumnKind::Currency) return QVariant::fromValue(Currency::fromDouble(v.r));
        if (kind == ColumnKind::YesNo) return QVariant(v.r != 0);
        return QVariant(v.r);
    case TagText: {
        QString t = QString::fromUtf8(v.data, v.len);
        if (kind == ColumnKind::Date) {
            // Ten characters cover "yyyy-mm-dd", so "2024-03-05 00:00:00" still reads as a date.
            // Text that is not a valid date is returned as a string instead of being lost.
            const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
            if (d.isValid()) return QVariant(d);
        }
        return QVariant(t);
    }
    case TagBlob:
        return QVariant(QByteArray(v.data, v.len));
    }
    return {};
}

namespace {
// Text and blob pointers are borrowed from the SQLite value, so the result must be used or copied
// before the statement is stepped, reset or finalized.
RawValue rawOf(sqlite3_value* v) {
    RawValue r;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        r.tag = TagInt;
        r.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        r.tag = TagReal;
        r.r = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
        r.tag = TagText;
        // The text is fetched before its length, because this call may convert the value to UTF-8
        // and sqlite3_value_bytes must count the converted bytes.
        r.data = reinterpret_cast<const char*>(sqlite3_value_text(v));
        r.len = sqlite3_value_bytes(v);
        break;
    case SQLITE_BLOB:
        r.tag = TagBlob;
        r.data = static_cast<const char*>(sqlite3_value_blob(v));
        r.len = sqlite3_value_bytes(v);
        break;
    default:
        break;
    }
    return r;
}

// Copies raw bytes because positions in the buffer are not aligned for T. The byte order is the
// machine's own, so the encoding is meant for memory and not for exchange between machines.
template <typename T> void put(std::string& out, T x) {
    char b[sizeof(T)];
    std::memcpy(b, &x, sizeof(T));
    out.append(b, sizeof(T));
}
// There is no bounds check: pos must stand where put wrote a value of the same size.
template <typename T> T get(const std::string& in, std::size_t& pos) {
    T x;
    std::memcpy(&x, in.data() + pos, sizeof(T));
    pos += sizeof(T);
    return x;
}
} // namespace

QVariant toVariant(ColumnKind kind, sqlite3_value* v) {
    return rawToVariant(kind, rawOf(v));
}

void appendValue(std::string& out, sqlite3_value* v) {
    appendRaw(out, rawOf(v));
}

// Writes one tag byte, then eight bytes for an integer or real, or a four-byte length and the
// bytes for text and blobs. The text "abc" takes 1 + 4 + 3 = 8 bytes and a Null takes one. readRaw
// must be changed together with this layout.
void appendRaw(std::string& out, const RawValue& r) {
    out.push_back(char(r.tag));
    switch (r.tag) {
    case TagInt:
        put(out, r.i);
        break;
    case TagReal:
        put(out, r.r);
        break;
    case TagText:
    case TagBlob:
        put(out, std::int32_t(r.len));
        // An empty value may come with a null data pointer, so nothing is appended for it; the
        // zero length alone restores it.
        if (r.len) out.append(r.data, std::size_t(r.len));
        break;
    default:
        break;
    }
}

void appendColumn(std::string& out, sqlite3_stmt* s, int col) {
    appendValue(out, sqlite3_column_value(s, col));
}

// Leaves pos just after the value, so the fields of a row are decoded by repeated calls in the
// order they were written. Text and blob results point into buf and become invalid once it grows
// or is destroyed.
RawValue readRaw(const std::string& buf, std::size_t& pos) {
    RawValue r;
    r.tag = static_cast<unsigned char>(buf[pos++]);
    switch (r.tag) {
    case TagInt:
        r.i = get<sqlite3_int64>(buf, pos);
        break;
    case TagReal:
        r.r = get<double>(buf, pos);
        break;
    case TagText:
    case TagBlob:
        r.len = get<std::int32_t>(buf, pos);
        r.data = buf.data() + pos;
        pos += std::size_t(r.len);
        break;
    default:
        break;
    }
    return r;
}

void bindRaw(sqlite3_stmt* s, int index, const RawValue& v) {
    int rc = SQLITE_OK;
    switch (v.tag) {
    case TagNull:
        rc = sqlite3_bind_null(s, index);
        break;
    case TagInt:
        rc = sqlite3_bind_int64(s, index, v.i);
        break;
    case TagReal:
        rc = sqlite3_bind_double(s, index, v.r);
        break;
    case TagText:
        // SQLITE_STATIC means SQLite makes no copy. The bytes behind v must stay unchanged until
        // the parameter is bound again or the statement is finalized, unlike in bindValue.
        rc = sqlite3_bind_text(s, index, v.data, v.len, SQLITE_STATIC);
        break;
    case TagBlob:
        rc = sqlite3_bind_blob(s, index, v.data, v.len, SQLITE_STATIC);
        break;
    }
    if (rc != SQLITE_OK) throwSqlite(sqlite3_db_handle(s), rc);
}

// ---- identifiers --------------------------------------------------------

QString quoteIdentifier(const QString& name) {
    // An inner quote is doubled as SQL requires, so a"b becomes "a""b".
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

namespace {
bool identStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool identPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The keys of both tables must be case-folded, since "Débito" is looked up as "débito". A match in
// extra wins over names. An unknown name comes back unchanged, leaving SQLite to report it as the
// caller spelled it.
QString lookup(const QString& name, const QHash<QString, QString>& names,
               const QHash<QString, QString>* extra) {
    const QString key = name.toCaseFolded();
    if (extra) {
        auto it = extra->constFind(key);
        if (it != extra->constEnd()) return *it;
    }
    auto it = names.constFind(key);
    return it != names.constEnd() ? *it : name;
}
} // namespace

// Scans the SQL once from left to right, copying literals, comments and numbers untouched and
// replacing only names. If the schema has "débito", then [Débito] becomes "débito" in double
// quotes and a bare Débito becomes a bare débito.
QString mendIdentifiers(const QString& sql, const QHash<QString, QString>& names,
                        const QHash<QString, QString>* extra) {
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') { // string literal, '' inside
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == u'\'' && !(j + 1 < n && sql[j + 1] == u'\'')))
                j += (sql[j] == u'\'') ? 2 : 1;
            // For an unclosed literal j ends at n; mid stops at the end of the text and i = n + 1
            // ends the scan, so SQLite sees the literal as written.
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote or backtick stands for one such character inside the name. A
                    // bracketed name has no such escape and ends at the first "]".
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql[j++];
            }
            out += quoteIdentifier(lookup(name, names, extra));
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // Comments are copied whole so that the apostrophe in "-- don't" is not taken for the
            // start of a literal.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (identStart(c)) {
            qsizetype j = i + 1;
            while (j < n && identPart(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            // SQL keywords are ASCII and thus pass through unchanged. SQLite ignores case only for
            // ASCII letters, so a name with an accented letter needs the lookup.
            bool ascii = true;
            for (QChar w : word)
                if (w.unicode() >= 128) ascii = false;
            // ASCII names already compare without case in SQLite.
            out += ascii ? word : lookup(word, names, extra);
            i = j;
        } else if (c.isDigit()) { // numbers such as 1e5 are not names
            qsizetype j = i + 1;
            while (j < n && (identPart(sql[j]) || sql[j] == u'.'))
                ++j;
            out += sql.mid(i, j - i);
            i = j;
        } else {
            // Operators, blanks and "?" marks are kept one for one, so the parameters keep their
            // number and order.
            out += c;
            ++i;
        }
    }
    return out;
}

// Collects case-folded words without consulting the schema, so keywords and function names are
// included: "Banco = ? and [Data X] > 5" gives banco, and, data x. Text inside string literals is
// skipped.
QSet<QString> identifiersIn(const QString& sql) {
    QSet<QString> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == u'\'' && !(j + 1 < n && sql[j + 1] == u'\'')))
                j += (sql[j] == u'\'') ? 2 : 1;
            i = j + 1;
        } else if (c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            const qsizetype j = sql.indexOf(close, i + 1);
            // An unclosed name runs to the end of the text.
            const qsizetype end = j < 0 ? n : j;
            out.insert(sql.mid(i + 1, end - i - 1).toCaseFolded());
            i = end + 1;
        } else if (identStart(c)) {
            qsizetype j = i + 1;
            while (j < n && identPart(sql[j]))
                ++j;
            out.insert(sql.mid(i, j - i).toCaseFolded());
            i = j;
        } else if (c.isDigit()) {
            // Taking the number whole keeps "1e5" from adding a false name "e5" to the set.
            qsizetype j = i + 1;
            while (j < n && (identPart(sql[j]) || sql[j] == u'.'))
                ++j;
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

// ---- text rules ---------------------------------------------------------

void registerJetRules(sqlite3* db) {
    // addJetRules returns a result code, which is turned into a DbError here. This has to run
    // before a statement that uses the JET collation is prepared on the connection.
    const int rc = addJetRules(db);
    if (rc != SQLITE_OK) throwSqlite(db, rc, QStringLiteral("registering text rules"));
}

} // namespace talvex::db::detail
