/* SPDX-License-Identifier: MIT */
/*
 * lcUtil inside SQLite: the collation LCUTIL and the SQL function
 * lcutil_compare, for applications that link this part in rather than load
 * the extension lcutil_sqlite.
 *
 * After lcutil_sqlite_register(db) the connection `db` has:
 *
 *   COLLATE LCUTIL          lcUtil's order on the bytes of each value, using
 *                           exactly the lengths SQLite passes: a zero byte is
 *                           an ordinary byte (the smallest), and a value that
 *                           is a prefix of a longer one orders first.
 *   lcutil_compare(a, b)    the value of _VokCompareISOLatin1(a, b);
 *   lcutil_compare(a, b, n) the value of _VokNCompareISOLatin1(a, b, n).
 *   lcutil_sort_key(x)      x with a-z turned to A-Z, every other byte as it
 *                           is: a BLOB for a BLOB, else TEXT; NULL for NULL.
 *                           Its BINARY order is the order of COLLATE LCUTIL,
 *                           for an index or an export to an engine that
 *                           sorts bytes.
 *
 * lcutil_compare reads each argument as the C functions would a
 * zero-terminated string: up to its first zero byte or its end, for TEXT and
 * BLOB alike (numbers as their text). Any NULL argument gives NULL. n must be
 * an INTEGER of at least 0; an n above 4294967295 acts as 4294967295, which
 * no SQLite value is long enough to tell apart. Anything else is an SQL
 * error with a message.
 */
#ifndef LCUTIL_SQLITE_H
#define LCUTIL_SQLITE_H

#ifdef __cplusplus
#define LCUTIL_SQLITE_NOEXCEPT noexcept
extern "C" {
#else
#define LCUTIL_SQLITE_NOEXCEPT
#endif

struct sqlite3;

/*
 * Registers the collation and the functions on `db`, replacing
 * any of the same names. Returns SQLITE_OK, or SQLite's error code from the
 * first registration that failed (SQLITE_MISUSE for a null `db`).
 */
int lcutil_sqlite_register(struct sqlite3* db) LCUTIL_SQLITE_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* LCUTIL_SQLITE_H */
