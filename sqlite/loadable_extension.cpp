// SPDX-License-Identifier: MIT
// The entry point of the loadable extension lcutil_sqlite. SQLite derives
// its name from the file name lcutil_sqlite.so, so `.load lcutil_sqlite` and
// sqlite3_load_extension(db, "lcutil_sqlite", NULL, &error) find it.

#include <sqlite3ext.h>

#include "lcUtil_sqlite.h"

SQLITE_EXTENSION_INIT1  // NOLINT: SQLite's definition of the routine table

    extern "C" __attribute__((visibility("default"))) int
    sqlite3_lcutilsqlite_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api) noexcept {
    SQLITE_EXTENSION_INIT2(api);
    const int rc = lcutil_sqlite_register(db);
    if (rc != SQLITE_OK && errorMessage != nullptr) {
        *errorMessage =
            sqlite3_mprintf("lcutil_sqlite: cannot register LCUTIL and lcutil_compare: %s", sqlite3_errstr(rc));
    }
    return rc;
}
