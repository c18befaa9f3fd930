// A loadable SQLite extension with the record store's two collations, for
// the stock sqlite3 shell: ".load libt4ecollations" makes PRAGMA
// integrity_check and ORDER BY on key columns work on the program's files.
// It reaches SQLite only through the extension's function table, so it
// runs in whatever SQLite loads it.
#include "core/store/collationorder.h"

#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT1

// The entry point SQLite looks for first when .load names no other.
extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3 *db, char **errorMessage,
                                                                             const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    using namespace t4e::collation;
    int rc = sqlite3_create_collation(db, kExactName, SQLITE_UTF8, nullptr, sqliteExact);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation(db, kNoCaseName, SQLITE_UTF8, nullptr, sqliteNoCase);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("the T4E collations could not be registered (%d)", rc);
    return rc;
}
