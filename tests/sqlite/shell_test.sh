#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the sqlite3 shell with the extension loaded by `.load`: ORDER BY
# ... COLLATE LCUTIL, through the sorter and through an index, gives byte for
# byte what lcutil-sort gives on a data file; the index stays consistent; the
# README's example prints what the README shows; a shell without the
# extension reports SQLite's "no such collation sequence".
#
# usage: shell_test.sh SQLITE3 EXTENSION LCUTIL-SORT DATA-FILE
#   EXTENSION is the extension's path without ".so", as `.load` takes it.
#   LCUTIL_SHELL_PRELOAD: a sanitizer runtime the shell must load first
#   ("unavailable" when the build needs one and has none: the test skips).
set -uo pipefail

sqlite=$1 extension=$2 sort_tool=$3 data=$4
if [[ -z "$sqlite" ]]; then
    echo "SKIP: no sqlite3 shell (Debian package sqlite3)"
    exit 77
fi
if [[ "${LCUTIL_SHELL_PRELOAD:-}" == unavailable ]]; then
    echo "SKIP: the extension is built with a sanitizer the plain sqlite3 shell cannot host" \
        "(ThreadSanitizer, or a runtime library that was not found)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The shell, with the sanitizer runtime first when the extension needs it.
# The shell's own allocations are not this test's concern: no leak report.
shell() {
    if [[ -n "${LCUTIL_SHELL_PRELOAD:-}" ]]; then
        LD_PRELOAD=$LCUTIL_SHELL_PRELOAD ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "$sqlite" "$@"
    else
        "$sqlite" "$@"
    fi
}

db=$work/lines.db
"$sort_tool" "$data" >"$work/expected" || fail "lcutil-sort failed"

# Rows of equal values keep the file's order (rowid), as lcutil-sort keeps it.
shell -bail "$db" >"$work/log" 2>&1 <<SQL || fail "shell session failed: $(cat "$work/log")"
.load "$extension"
CREATE TABLE lines(x TEXT);
.mode ascii
.separator "\037" "\n"
.import "$data" lines
.mode list
.separator "|" "\n"
.output "$work/sorted"
SELECT x FROM lines ORDER BY x COLLATE LCUTIL, rowid;
CREATE INDEX lines_x ON lines(x COLLATE LCUTIL);
DELETE FROM lines WHERE rowid % 5 = 0;
INSERT INTO lines(rowid, x) SELECT rowid + 1000000, upper(x) FROM lines WHERE rowid % 3 = 0;
DELETE FROM lines WHERE rowid > 1000000;
.output "$work/plan"
EXPLAIN QUERY PLAN SELECT x FROM lines ORDER BY x COLLATE LCUTIL, rowid;
.output "$work/check"
PRAGMA integrity_check;
.output "$work/indexed"
SELECT x FROM lines ORDER BY x COLLATE LCUTIL, rowid;
.output stdout
SQL

cmp -s "$work/expected" "$work/sorted" ||
    fail "ORDER BY x COLLATE LCUTIL differs from lcutil-sort: $(cmp "$work/expected" "$work/sorted" 2>&1)"
[[ "$(wc -l <"$work/sorted")" -eq "$(wc -l <"$data")" ]] || fail "not every line was imported"
grep -q 'USING COVERING INDEX lines_x' "$work/plan" || fail "the index is not used: $(cat "$work/plan")"
grep -q 'TEMP B-TREE' "$work/plan" && fail "ORDER BY still sorts: $(cat "$work/plan")"
[[ "$(cat "$work/check")" == ok ]] || fail "integrity_check: $(cat "$work/check")"
# Every fifth line was deleted: the index gives lcutil-sort's order of the rest.
awk 'NR % 5 != 0' "$data" >"$work/kept"
"$sort_tool" "$work/kept" >"$work/expected-kept" || fail "lcutil-sort failed"
cmp -s "$work/expected-kept" "$work/indexed" || fail "the index's order differs from lcutil-sort"

# The README's example.
readme=$(shell -bail :memory: 2>&1 <<SQL
.load "$extension"
CREATE TABLE files(name TEXT COLLATE LCUTIL);
INSERT INTO files VALUES ('readme'), ('_build'), ('Makefile'), ('[draft]'), ('README.md'), ('zlib');
SELECT name FROM files ORDER BY name;
SQL
)
[[ "$readme" == $'Makefile\nreadme\nREADME.md\nzlib\n[draft]\n_build' ]] || fail "README example printed: $readme"

# Without the extension: SQLite's own error, for the query and for the index.
missing=$("$sqlite" -bail "$db" "SELECT x FROM lines ORDER BY x COLLATE LCUTIL LIMIT 1" 2>&1) &&
    fail "the query ran without the extension"
[[ "$missing" == *"no such collation sequence: LCUTIL"* ]] || fail "without the extension: $missing"
missing=$("$sqlite" -bail "$db" "INSERT INTO lines VALUES ('x')" 2>&1) && fail "the insert ran without the extension"
[[ "$missing" == *"no such collation sequence: LCUTIL"* ]] || fail "insert without the extension: $missing"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "sqlite3 shell: ORDER BY COLLATE LCUTIL matches lcutil-sort on $(wc -l <"$data") lines; index used and consistent"
