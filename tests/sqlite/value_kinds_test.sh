#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What docs/sqlite.md says of encodings, BLOBs and zero bytes, checked in the
# sqlite3 shell with the extension loaded: Latin-1 bytes stay apart in a
# UTF-8 database and collide in a UTF-16 one; BLOBs never fold; .dump cuts
# TEXT at a zero byte while .backup keeps every byte.
#
#   value_kinds_test.sh SQLITE3 EXTENSION WORK-DIR
set -euo pipefail

sqlite=$1 extension=$2 work=$3
if [[ -z "$sqlite" ]]; then
    echo "SKIP: no sqlite3 shell (Debian package sqlite3)"
    exit 77
fi
die() {
    echo "FAIL: $*" >&2
    exit 1
}
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Runs the SQL $2 against database $1 with the extension loaded and sets
# `output` to what the shell prints, errors included. (No function or group
# in a command substitution: valgrind's memcheck run would see bash leak.)
run() {
    printf '.load %s\n%s\n' "$extension" "$2" >"$1.sql"
    output=$("$sqlite" "$1" <"$1.sql" 2>&1) || true
}
table='CREATE TABLE t(x TEXT COLLATE LCUTIL UNIQUE);'

printf -v sql "%s\nINSERT INTO t VALUES ('\xe9');\nINSERT INTO t VALUES ('\xc9');\nSELECT hex(x) FROM t ORDER BY rowid;" "$table"
run utf8.db "$sql"
[[ "$output" == $'E9\nC9' ]] || die "UTF-8 database, \\xE9 and \\xC9: $output"

printf -v sql "PRAGMA encoding = 'UTF-16le';\n%s\nINSERT INTO t VALUES ('\xe9');\nINSERT INTO t VALUES ('\xc9');
INSERT INTO t VALUES ('\xc3\xa9'), ('\xc3\x89');\nSELECT hex(x) FROM t ORDER BY rowid;" "$table"
run utf16.db "$sql"
[[ "$output" == *"UNIQUE constraint failed"*$'\nFDFF\nE900\nC900' ]] ||
    die "UTF-16 database: expected \\xC9 to collide with \\xE9 as U+FFFD, and é, É to stay apart: $output"

run blob.db "CREATE TABLE b(x COLLATE LCUTIL UNIQUE);
INSERT INTO b VALUES (x'61'), (x'41'), ('a');
INSERT INTO b VALUES ('A');
SELECT typeof(x) || ' ' || hex(x) FROM b ORDER BY x;"
[[ "$output" == *"UNIQUE constraint failed"*$'\ntext 61\nblob 41\nblob 61' ]] ||
    die "BLOBs: expected x'61' and x'41' both kept, and 'A' to collide with 'a' only: $output"

run zero.db "$table
INSERT INTO t VALUES (CAST(x'610062' AS TEXT)), (CAST(x'610063' AS TEXT));
.backup copy.db
.dump"
cut="INSERT INTO t VALUES('a');"
[[ "$output" == *$'\n'"$cut"$'\n'"$cut"$'\n'* ]] || die ".dump: expected both values cut to 'a': $output"
run copy.db 'SELECT hex(x) FROM t ORDER BY rowid;'
[[ "$output" == $'610062\n610063' ]] || die ".backup: $output"
echo "UTF-8 keeps every byte, UTF-16 replaces Latin-1; BLOBs never fold; .dump cuts at zero bytes, .backup does not"
