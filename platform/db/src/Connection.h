// Internal to the recordset layer: the shared connection record, statement
// ownership, the mapping of SQLite result codes to the program's error
// numbers, and the conversion of values between QVariant and SQLite.
// Nothing here is part of the public API.
#pragma once

#include "db/Currency.h"
#include "db/DbError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace talvex::db {

namespace detail {

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// A view that holds a reader connection of a Connection (see below); told
// to let it go when the database is closed.
struct ReaderUser {
    virtual void dropReader() noexcept = 0;

  protected:
    ~ReaderUser() = default;
};

struct Connection {
    sqlite3* db = nullptr;
    QString path;
    bool open = false;
    // The file is in WAL journal mode: a second connection can hold one
    // read transaction (a fixed picture of the file) while this one writes.
    bool wal = false;
    int busyTimeoutMs = 1000;
    // Case-folded schema name -> its spelling in the schema.
    QHash<QString, QString> names;

    ~Connection();
    void close() noexcept;

    // A second connection to the same file for a snapshot's read
    // transaction: an idle one again, or a new one. Refuses writes.
    // 3051 when it cannot be opened.
    sqlite3* takeReader(ReaderUser* user);
    // The view is done with `r`: its read transaction ends and it goes
    // back to the idle ones.
    void giveBackReader(sqlite3* r, ReaderUser* user) noexcept;

  private:
    struct ReaderUse {
        ReaderUser* user;
        sqlite3* reader;
    };
    std::vector<sqlite3*> idleReaders_;
    std::vector<ReaderUse> readerUsers_;
};

// Throws the DbError for an SQLite result code (extended codes on).
[[noreturn]] void throwSqlite(sqlite3* db, int rc, const QString& context = {});
int mapResultCode(int rc, const char* message);

// Prepares `sql` after mending identifiers against the schema's names.
Stmt prepare(Connection& c, const QString& sql,
             const QHash<QString, QString>* extraNames = nullptr);
// The same on another handle of the same file (a reader).
Stmt prepareOn(sqlite3* db, const Connection& c, const QString& sql,
               const QHash<QString, QString>* extraNames = nullptr);
// Runs statements that return nothing; throws on error.
void execSimple(sqlite3* db, const char* sql);
void bindAll(sqlite3_stmt* s, const QVariantList& params, int firstIndex = 1);
void bindValue(sqlite3_stmt* s, int index, const QVariant& v);
// Steps once; true for a row, false when done; throws on error.
bool step(sqlite3* db, sqlite3_stmt* s);

// How a column's values are read back, from its declared type.
enum class ColumnKind { Text, Date, Currency, YesNo, Integer, Raw };
ColumnKind kindFromDecltype(const char* decl);
// A stored value (as SQLite gives it) in the program's form.
QVariant toVariant(ColumnKind kind, sqlite3_value* v);

// Compact, owned copy of a row's values: per value a tag byte, then an
// 8-byte number or a 4-byte length and the bytes.
enum : unsigned char { TagNull = 0, TagInt = 1, TagReal = 2, TagText = 3, TagBlob = 4 };
void appendValue(std::string& out, sqlite3_value* v);
void appendColumn(std::string& out, sqlite3_stmt* s, int col);
// Reads the value at `pos` (advanced past it).
struct RawValue {
    unsigned char tag = TagNull;
    sqlite3_int64 i = 0;
    double r = 0;
    const char* data = nullptr;
    int len = 0;
};
RawValue readRaw(const std::string& buf, std::size_t& pos);
void appendRaw(std::string& out, const RawValue& v);
void bindRaw(sqlite3_stmt* s, int index, const RawValue& v); // SQLITE_STATIC for bytes
QVariant rawToVariant(ColumnKind kind, const RawValue& v);

// Identifier mending: names that differ from a known one only in letter
// case take the known spelling; [name] becomes "name".
QString mendIdentifiers(const QString& sql, const QHash<QString, QString>& names,
                        const QHash<QString, QString>* extra);

// The names a statement mentions outside its string literals (quoted and
// bracketed names unquoted), case-folded.
QSet<QString> identifiersIn(const QString& sql);

// Registers collation JET and like() on a connection.
void registerJetRules(sqlite3* db);

QString quoteIdentifier(const QString& name);

} // namespace detail
} // namespace talvex::db
