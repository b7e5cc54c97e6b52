// talvexjet: the cheque program's text rules (collation JET, the old
// engine's LIKE) as a loadable SQLite extension, so the sqlite3 shell can
// check and query talvex64.mdb by its indexes:
//   sqlite3 talvex64.mdb ".load /path/to/talvexjet" "PRAGMA integrity_check;"
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "JetRules.h"

extern "C" __attribute__((visibility("default"))) int
sqlite3_talvexjet_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    const int rc = talvex::db::detail::addJetRules(db);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("talvexjet: cannot register the text rules (%d)", rc);
    return rc;
}
