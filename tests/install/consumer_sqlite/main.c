/* SPDX-License-Identifier: MIT */
/* A C consumer of an installed lcUtil::sqlite: registers the collation on a
 * connection and exits 0 when an ORDER BY and lcutil_compare are right. */
#include <lcUtil_sqlite.h>
#include <sqlite3.h>

#include <stdio.h>
#include <string.h>

int main(void) {
    static const char* const query =
        "SELECT (SELECT group_concat(column1, ' ') FROM"
        " (SELECT column1 FROM (VALUES ('b'), ('_a'), ('A')) ORDER BY column1 COLLATE LCUTIL)),"
        " lcutil_compare('ab', 'A')";
    sqlite3* db = NULL;
    sqlite3_stmt* statement = NULL;
    int ok = 0;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || lcutil_sqlite_register(db) != SQLITE_OK ||
        sqlite3_prepare_v2(db, query, -1, &statement, NULL) != SQLITE_OK) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    } else if (sqlite3_step(statement) == SQLITE_ROW) {
        const char* order = (const char*)sqlite3_column_text(statement, 0);
        const int compared = sqlite3_column_int(statement, 1);
        printf("ORDER BY COLLATE LCUTIL: %s; lcutil_compare('ab', 'A') = %d\n", order ? order : "NULL", compared);
        ok = order != NULL && strcmp(order, "A b _a") == 0 && compared == 98;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok ? 0 : 1;
}
