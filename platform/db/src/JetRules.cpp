// Collation JET and like() over SQLite; see JetRules.h. Compiled into the
// recordset layer and, with TALVEX_SQLITE_EXTENSION, into the extension.
#ifdef TALVEX_SQLITE_EXTENSION
#include <sqlite3ext.h>
// Makes SQLite order and match text by the folding rules of JetText. addJetRules installs the
// collation and both forms of like() on one connection, and the callbacks above it turn SQLite's
// values into the views and strings those rules take. A compiled pattern is carried from one call
// to the next as auxiliary data of the pattern argument.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include "JetRules.h"
#include "db/JetText.h"

#include <string_view>

namespace talvex::db::detail {

namespace {

// SQLite gives lengths in bytes and promises no terminator, so each view is built from pointer and
// length.
int collateJet(void*, int la, const void* a, int lb, const void* b) {
    return jetCompare(std::string_view(static_cast<const char*>(a), std::size_t(la)),
                      std::string_view(static_cast<const char*>(b), std::size_t(lb)));
}

void destroyPattern(void* p) {
    delete static_cast<std::shared_ptr<JetPattern>*>(p);
}

QString argText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// like(pattern, text): SQLite calls it for "text LIKE pattern".
void likeJet(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The three-argument form is registered so that an ESCAPE clause ends in this error, not in
    // SQLite's built-in matcher.
    if (argc != 2) {
        sqlite3_result_error(ctx, "LIKE ... ESCAPE is not supported", -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* cached = static_cast<std::shared_ptr<JetPattern>*>(sqlite3_get_auxdata(ctx, 0));
    std::shared_ptr<JetPattern> pattern;
    if (cached) {
        pattern = *cached;
    } else {
        pattern = jetCompilePattern(argText(argv[0]));
        // SQLite owns this heap copy and may destroy it at once; the local pointer keeps the
        // pattern alive for the match below.
        sqlite3_set_auxdata(ctx, 0, new std::shared_ptr<JetPattern>(pattern), destroyPattern);
    }
    sqlite3_result_int(ctx, jetMatchCompiled(*pattern, argText(argv[1])) ? 1 : 0);
}

} // namespace

int addJetRules(sqlite3* db) {
    int rc = sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, collateJet);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     likeJet, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     likeJet, nullptr, nullptr);
    return rc;
}

} // namespace talvex::db::detail
