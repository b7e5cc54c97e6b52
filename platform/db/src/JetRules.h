// The old engine's text rules as SQLite sees them: the collation JET and
// the function like(pattern, text). One source, JetRules.cpp, serves both
// the program's connections and the loadable extension for the sqlite3
// shell (built with TALVEX_SQLITE_EXTENSION, calling SQLite through the
// extension's routine table).
#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace talvex::db {

// A LIKE pattern compiled once per statement (JetText.cpp).
struct JetPattern;
std::shared_ptr<JetPattern> jetCompilePattern(const QString& pattern);
bool jetMatchCompiled(const JetPattern& p, const QString& text);

namespace detail {

// Registers collation JET and like() with two and three arguments on a
// connection; SQLite's result code.
int addJetRules(sqlite3* db);

} // namespace detail
} // namespace talvex::db
