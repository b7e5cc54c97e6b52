// Database: one open connection to an SQLite file through the C API, with
// the old desktop engine's text rules registered on it:
//   - collation JET: compares texts ignoring letter case and accents
//     ("É" = "é" = "e"); every text column of the schema is declared with
//     it, so =, <, BETWEEN, ORDER BY, MIN/MAX and DISTINCT follow it;
//   - LIKE is replaced by the old engine's pattern matcher: "*" any run,
//     "?" one character, "#" one digit, "[abc]", "[a-z]", "[!abc]", case
//     and accents ignored, Null never matches;
//   - identifiers that differ from a schema name only in letter case
//     ("Débito" for "débito") are mended before the statement is prepared,
//     and [bracketed] names become quoted ones.
// Values are always bound: every "?" of a statement takes the next value
// of the parameter list (see Recordset.h for the value kinds).
//
// A Database is a shared handle (copying it shares the connection, as the
// program's object variables do). close() closes the connection for every
// copy and makes every recordset opened on it report 3420.
//
// Usage:
//   Database bd = Database::open(resolveFileName({}, "talvex64.mdb"));
//   Recordset rs = bd.snapshot("Select * from Tabela1 where Banco = ?", {conta});
//   bd.execute("delete from contas where ID = ?", {id});
#pragma once

#include "db/DbError.h"
#include "db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace talvex::db {

namespace detail {
struct Connection;
}

struct OpenOptions {
    int busy_timeout_ms = 1000; // wait this long for another user's lock
    bool read_only = false;
};

class Database {
  public:
    Database() = default; // unset: every call but close() throws 91

    // Opens an existing database file; never creates one. A writable file
    // is put into WAL journal mode (see snapshot()).
    // 3024 missing file, 3049 not a database or damaged, 3356 held
    // exclusively by another program, 3051 no permission.
    static Database open(const QString& path, const OpenOptions& options = {});
    // Creates a new database file and runs `schemaSql` (several statements)
    // in one transaction. 3204 when the file exists already.
    static Database create(const QString& path, const QString& schemaSql);

    bool isOpen() const;
    QString path() const;
    // Idempotent; never throws.
    void close() noexcept;

    // Read-only view: a static copy of the rows at this moment. Over one
    // table's rows (the file in WAL mode, no transaction open here) only
    // the keys are read at open, inside a read transaction the view holds
    // on a connection of its own until it closes; the rows are read when
    // they become current, still as they were at open. Other statements
    // are copied whole at open.
    Recordset snapshot(const QString& sql, const QVariantList& params = {}) const;
    // Updatable view over one table: "Select ... from <table> [where ...]
    // [order by ...]". The keys of the rows are fixed at open; their values
    // are read live, and AddNew/Edit/Update/Delete write at once.
    Recordset dynaset(const QString& sql, const QVariantList& params = {}) const;

    // Runs one statement that returns no rows; the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {}) const;
    // Runs a statement and returns the first column of its first row
    // (invalid QVariant when there is none).
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;

    std::shared_ptr<detail::Connection> connection() const { return conn_; }

  private:
    explicit Database(std::shared_ptr<detail::Connection> c) : conn_(std::move(c)) {}
    detail::Connection& live() const; // 91 / 3420 when not usable
    std::shared_ptr<detail::Connection> conn_;
};

// Makes sure no other connection holds the database file: takes it out of
// WAL mode (which needs the file to itself and moves the log's rows into
// it), takes its exclusive lock for a moment (which also rolls back a
// journal left by a crash) and releases it. The next open puts it back
// into WAL mode. 3260 when another user holds a lock, 3024 when
// the file is missing, 3049 when it is not a database.
void requireExclusiveAccess(const QString& path, int busy_timeout_ms = 1000);

// Writes a compacted copy of the database `source` into the new file
// `destination` (VACUUM INTO) and flushes it to disk. `source` is opened
// read-only and never created; `destination` must not exist.
void compactDatabase(const QString& source, const QString& destination);

// The database engine's integrity check of the file `path`, with the text
// rules its indexes are ordered by: the problems it reports, none for a
// sound file. A hot journal a dead writer left is rolled back first (under
// the database lock, as SQLite does); otherwise nothing is written. A
// journal still present afterwards is reported. 3024 missing, 3049 not a
// database.
QStringList checkIntegrity(const QString& path);

} // namespace talvex::db
