// Database: opening, creating and closing SQLite files for the cheque
// program, running plain statements, and the compaction copy.
//
// Open checks, in order: the file exists (else 3024); SQLite opens it
// (3051); the schema can be read (3049 not a database or damaged, 3356
// held exclusively by another program). Names of tables and columns are
// then collected for identifier mending.
#include "db/Database.h"

#include "Connection.h"
#include "RecordsetImpl.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace talvex::db {

using detail::Connection;
using detail::throwSqlite;

namespace {

void collectNames(Connection& c) {
    c.names.clear();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(
        c.db, "SELECT name FROM sqlite_master WHERE type IN ('table','view')", -1, &raw, nullptr);
    if (rc != SQLITE_OK) throwSqlite(c.db, rc);
    detail::Stmt tables(raw);
    QStringList tableNames;
    while (detail::step(c.db, tables.get()))
        tableNames << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
    for (const QString& t : tableNames) {
        c.names.insert(t.toCaseFolded(), t);
        const QByteArray q = ("PRAGMA table_info(" + detail::quoteIdentifier(t) + ")").toUtf8();
        rc = sqlite3_prepare_v2(c.db, q.constData(), -1, &raw, nullptr);
        if (rc != SQLITE_OK) throwSqlite(c.db, rc);
        detail::Stmt cols(raw);
        while (detail::step(c.db, cols.get())) {
            const QString name = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(cols.get(), 1)));
            if (!c.names.contains(name.toCaseFolded())) c.names.insert(name.toCaseFolded(), name);
        }
    }
}

std::shared_ptr<Connection> openConnection(const QString& path, int flags, int busyMs) {
    auto c = std::make_shared<Connection>();
    c->path = path;
    const QByteArray p = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(p.constData(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(c->db ? sqlite3_errmsg(c->db) : sqlite3_errstr(rc));
        throw DbError(erro::CannotOpen, QStringLiteral("Could not open '%1': %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, busyMs);
    c->busyTimeoutMs = busyMs;
    detail::registerJetRules(c->db);
    c->open = true;
    return c;
}

void requireFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw DbError(erro::DatabaseNotFound,
                      QStringLiteral("Could not find file '%1'.").arg(path));
}

void fsyncPath(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// WAL journal mode, kept in the file: snapshots hold a read transaction
// each while this connection writes. Every commit is synced to the log
// before it returns (synchronous FULL), so a crash loses no committed row.
// A file another program holds in the old journal mode stays in it, and
// its snapshots are copied as before.
void useWriteAheadLog(Connection& c, bool readOnly) {
    sqlite3_stmt* raw = nullptr;
    const char* sql = readOnly ? "PRAGMA journal_mode" : "PRAGMA journal_mode = WAL";
    if (sqlite3_prepare_v2(c.db, sql, -1, &raw, nullptr) != SQLITE_OK) return;
    detail::Stmt s(raw);
    if (sqlite3_step(s.get()) == SQLITE_ROW)
        c.wal = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)))
                    .compare("wal", Qt::CaseInsensitive) == 0;
    s.reset();
    if (c.wal && !readOnly)
        sqlite3_exec(c.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
}

} // namespace

Database Database::open(const QString& path, const OpenOptions& options) {
    requireFile(path);
    const int flags = options.read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    auto c = openConnection(path, flags, options.busy_timeout_ms);
    try {
        collectNames(*c);
    } catch (const DbError& e) {
        if (e.number() == erro::Locked)
            throw DbError(erro::Exclusive,
                          QStringLiteral("The database '%1' is opened exclusively by another "
                                         "program.")
                              .arg(path));
        if (e.number() == erro::Damaged)
            throw DbError(erro::Damaged,
                          QStringLiteral("'%1' is not a database or is damaged.").arg(path));
        throw;
    }
    useWriteAheadLog(*c, options.read_only);
    return Database(std::move(c));
}

Database Database::create(const QString& path, const QString& schemaSql) {
    if (QFileInfo::exists(path))
        throw DbError(erro::DatabaseExists,
                      QStringLiteral("Database '%1' already exists.").arg(path));
    auto c = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 1000);
    const QByteArray sql = ("BEGIN;\n" + schemaSql + "\nCOMMIT;").toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(c->db, sql.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        const int number = detail::mapResultCode(rc, msg.toUtf8().constData());
        c->close();
        QFile::remove(path);
        throw DbError(number, QStringLiteral("Creating '%1': %2").arg(path, msg));
    }
    collectNames(*c);
    useWriteAheadLog(*c, false);
    return Database(std::move(c));
}

bool Database::isOpen() const {
    return conn_ && conn_->open;
}

QString Database::path() const {
    return conn_ ? conn_->path : QString();
}

void Database::close() noexcept {
    if (conn_) conn_->close();
}

Connection& Database::live() const {
    if (!conn_) throw DbError(erro::ObjectNotSet, QStringLiteral("Object variable not set."));
    if (!conn_->open)
        throw DbError(erro::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    return *conn_;
}

Recordset Database::snapshot(const QString& sql, const QVariantList& params) const {
    live();
    return Recordset(detail::RecordsetImpl::openSnapshot(conn_, sql, params));
}

Recordset Database::dynaset(const QString& sql, const QVariantList& params) const {
    live();
    return Recordset(detail::RecordsetImpl::openDynaset(conn_, sql, params));
}

int Database::execute(const QString& sql, const QVariantList& params) const {
    Connection& c = live();
    detail::Stmt s = detail::prepare(c, sql);
    detail::bindAll(s.get(), params);
    while (detail::step(c.db, s.get())) {
    }
    return sqlite3_changes(c.db);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const {
    Connection& c = live();
    detail::Stmt s = detail::prepare(c, sql);
    detail::bindAll(s.get(), params);
    if (!detail::step(c.db, s.get())) return {};
    return detail::toVariant(detail::kindFromDecltype(sqlite3_column_decltype(s.get(), 0)),
                             sqlite3_column_value(s.get(), 0));
}

void requireExclusiveAccess(const QString& path, int busyMs) {
    requireFile(path);
    auto c = openConnection(path, SQLITE_OPEN_READWRITE, busyMs);
    char* err = nullptr;
    // Leaving WAL mode needs the file to itself (no other connection, even
    // an idle one) and moves the log's rows into the file, so nothing is
    // left beside it; then the exclusive lock as in the old journal mode.
    const int rc = sqlite3_exec(c->db,
                                "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE; "
                                "SELECT count(*) FROM sqlite_master;",
                                nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        const int number = detail::mapResultCode(rc, sqlite3_errmsg(c->db));
        const QString msg = QString::fromUtf8(sqlite3_errmsg(c->db));
        sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw DbError(number, QStringLiteral("'%1': %2").arg(path, msg));
    }
    sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void compactDatabase(const QString& source, const QString& destination) {
    requireFile(source);
    if (QFileInfo::exists(destination))
        throw DbError(erro::DatabaseExists,
                      QStringLiteral("Database '%1' already exists.").arg(destination));
    auto c = openConnection(source, SQLITE_OPEN_READONLY, 1000);
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(c->db, "VACUUM INTO ?", -1, &raw, nullptr);
    if (rc != SQLITE_OK) throwSqlite(c->db, rc, QStringLiteral("compacting"));
    detail::Stmt s(raw);
    const QByteArray dst = QFile::encodeName(destination);
    sqlite3_bind_text(s.get(), 1, dst.constData(), int(dst.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(c->db));
        const int number = detail::mapResultCode(rc, sqlite3_errmsg(c->db));
        throw DbError(number, QStringLiteral("Compacting '%1': %2").arg(source, msg));
    }
    s.reset();
    c->close();
    fsyncPath(destination);
    fsyncPath(QFileInfo(destination).absolutePath());
}

QStringList checkIntegrity(const QString& path) {
    requireFile(path);
    // Read-write, so that a hot journal left by a writer that died is rolled
    // back first, under the database lock, exactly as SQLite does for any
    // writer (a live writer's transaction is waited for, never touched). A
    // sound database with no such journal is only read.
    auto c = openConnection(path, SQLITE_OPEN_READWRITE, 5000);
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(c->db, "PRAGMA integrity_check", -1, &raw, nullptr);
    if (rc != SQLITE_OK) throwSqlite(c->db, rc, QStringLiteral("checking"));
    detail::Stmt s(raw);
    QStringList problems;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const QString line = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        if (line != QLatin1String("ok")) problems << line;
    }
    if (rc != SQLITE_DONE) throwSqlite(c->db, rc, QStringLiteral("checking"));
    // A journal still there with its header belongs to a writer at work or
    // could not be rolled back: "ok" is never said over it.
    QFile journal(path + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly) && journal.read(8).count('\0') != 8 && journal.size() > 0)
        problems << QStringLiteral("journal still present (a writer at work, or one that could "
                                   "not be rolled back): ") +
                        journal.fileName();
    return problems;
}

} // namespace talvex::db
