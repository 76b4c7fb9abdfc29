#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a connection without LCUTIL can do with a database that uses it: a
# database made with the extension loaded is opened by the plain sqlite3
# shell, and each statement below, run on a fresh copy, must fail with
# SQLite's "no such collation sequence: LCUTIL" (or "no such function") or
# work, as listed. docs/sqlite.md states the same list.
#
#   without_extension_test.sh SQLITE3 EXTENSION WORK-DIR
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

# Both indexes of t use LCUTIL, so the narrowest, the one SQLite counts rows
# through, does too.
"$sqlite" -bail made.db >/dev/null <<SQL || die "cannot make the database with $extension"
.load ${extension}
CREATE TABLE t(name TEXT COLLATE LCUTIL UNIQUE, size INTEGER, body TEXT);
INSERT INTO t VALUES ('readme', 1, 'one'), ('README.md', 2, 'two'), ('_build', 3, 'three');
CREATE INDEX t_body ON t(body COLLATE LCUTIL);
CREATE TABLE other(a TEXT);
SQL

# expected outcome | statement (one statement, or a shell command)
cases='fails|SELECT name FROM t ORDER BY name
fails|SELECT * FROM t WHERE name = '"'readme'"'
fails|SELECT DISTINCT name FROM t
fails|SELECT max(name) FROM t
fails|SELECT min(name) FROM t
fails|SELECT name FROM t GROUP BY name
fails|SELECT name < '"'b'"' FROM t
fails|SELECT count(*) FROM t
fails|INSERT INTO t VALUES ('"'new'"', 4, '"'four'"')
fails|UPDATE t SET name = '"'b'"' WHERE rowid = 1
fails|DELETE FROM t WHERE rowid = 1
fails|DELETE FROM t WHERE size = 2
fails|VACUUM
fails|VACUUM INTO '"'copy.db'"'
fails|CREATE TABLE c AS SELECT * FROM t
fails|CREATE INDEX t_name ON t(name)
fails|CREATE TABLE c(x TEXT COLLATE LCUTIL)
fails|ALTER TABLE t RENAME TO u
fails|PRAGMA integrity_check
fails|PRAGMA quick_check
fails|REINDEX
fails|ANALYZE
fails|SELECT lcutil_compare('"'a'"', '"'B'"')
works|SELECT * FROM t
works|SELECT name FROM t WHERE rowid = 2
works|SELECT name FROM t ORDER BY size
works|SELECT count(size) FROM t
works|UPDATE t SET size = 9 WHERE rowid = 1
works|DELETE FROM t
works|CREATE INDEX t_size ON t(size)
works|CREATE INDEX t_size ON t(size); SELECT count(*) FROM t
works|INSERT INTO other VALUES ('"'x'"')
works|.backup copy.db
works|.dump
works|ALTER TABLE t ADD COLUMN extra TEXT
works|DROP INDEX t_body
works|DROP TABLE t'

failures=0
while IFS='|' read -r expected statement; do
    cp made.db try.db
    rm -f copy.db
    status=0
    output=$("$sqlite" -bail try.db "$statement" 2>&1) || status=$?
    if ((status == 0)); then
        outcome=works
    elif [[ "$output" == *"no such collation sequence: LCUTIL"* || "$output" == *"no such function: lcutil_compare"* ]]; then
        outcome=fails
    else
        outcome="fails otherwise: $output"
    fi
    printf '%-6s %s\n' "$outcome" "$statement"
    if [[ "$outcome" != "$expected" ]]; then
        echo "  expected: $expected; the shell said: $output" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"
((failures == 0)) || die "$failures statements did not go as docs/sqlite.md says"
echo "without LCUTIL: the listed statements fail and the others work"
