#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The extension lcutil against a real PostgreSQL server that this script
# starts and stops itself, with nothing installed (private_server.sh says
# how: a copy of the server's folders with the extension's files added, in a
# folder of the test's own under /tmp that the server's user can reach, run
# as the user "nobody" when this runs as root):
#  - pg_regress runs the SQL tests of sql/ against expected/; then pg_dump and
#    pg_restore copy the test database, and the test "restored" checks it;
#  - a backend is killed (kill -9) in the middle of an insert into tables
#    with trigram indexes; after the server's recovery the test
#    "trigram_crash" checks them;
#  - the private folder, cluster included, is removed on every exit; after
#    a failure pg_regress's results and differences and the server's log
#    are kept in WORK.
# The test "turkish" needs the locale tr_TR.UTF-8: it is generated with
# localedef into the private folder (reached through LOCPATH) or, failing
# that, skipped.
#
# usage: run_server_tests.sh BINDIR PKGLIBDIR SHAREDIR PGXS MODULE SQL-FILES
#            LCUTIL-SORT DATA-FILE TEST-DIR WORK
#   SQL-FILES: the control file and SQL scripts, separated by ';'
# Exit status 77: skipped (the reason on standard output).
set -euo pipefail
umask 022

bindir=$1 pkglibdir=$2 sharedir=$3 pgxs=$4 module=$5 sql_files=$6
sort_tool=$7 data_file=$8 test_dir=$9 work=${10}
pg_regress="$(dirname "$pgxs")/../test/regress/pg_regress"
# shellcheck source=tests/postgresql/private_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_server.sh"

for program in "$bindir/pg_dump" "$bindir/pg_restore"; do
    [[ -x $program ]] || skip_or_fail "no $program (Debian package postgresql-15)"
done
[[ -x $pg_regress ]] || skip_or_fail "no $pg_regress (Debian package postgresql-server-dev-15)"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

cleanup() {
    local status=$?
    if ((status != 0 && status != 77)); then
        echo "FAIL: exit status $status" >&2
        local run
        for run in regress restored crash; do
            [[ -f $private/$run/regression.diffs ]] && cat "$private/$run/regression.diffs" >&2
            [[ -d $private/$run/results ]] && cp -r "$private/$run" "$work/"
        done
        [[ -f $private/main/log ]] && { echo "--- end of the server log:" >&2; tail -n 40 "$private/main/log" >&2; }
        private_remove "$work"
    else
        private_remove
    fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

private_install "$bindir" "$pkglibdir" "$sharedir" "$module" "$sql_files"

# ---- the Turkish locale -----------------------------------------------------------
tests=(lctext order prefix infix upgrade functions upgrades trigram)
locales="$private/locales"
mkdir -p "$locales"
turkish_reason=""
if ! command -v localedef >/dev/null 2>&1; then
    turkish_reason="localedef not found (Debian package libc-bin)"
elif [[ -z ${I18NPATH:-} && ! -e /usr/share/i18n/locales/tr_TR ]]; then
    turkish_reason="no /usr/share/i18n/locales/tr_TR (Debian package locales)"
else
    # localedef may warn and exit 1 while still writing a usable locale:
    # success is judged by the locale's files.
    localedef -i tr_TR -f UTF-8 "$locales/tr_TR.UTF-8" >/dev/null 2>&1 || true
    if [[ -e $locales/tr_TR.UTF-8/LC_CTYPE ]]; then
        tests+=(turkish)
    else
        turkish_reason="localedef could not build tr_TR.UTF-8"
    fi
fi

# ---- the server --------------------------------------------------------------------
LOCPATH="$locales" server_start main
socket="$private/main/socket"

export PGHOST="$socket" PGPORT=$port PGUSER=lcutil

# pg_regress's tests read their files from the output folder (PG_ABS_BUILDDIR).
regress="$private/regress"
mkdir -p "$regress"
cp "$data_file" "$regress/lines.txt"
cp "$test_dir/trigram_check.sql" "$regress/"
"$sort_tool" "$regress/lines.txt" >"$regress/sorted.txt"
# The server's folder, for files the server writes and reads back.
export LCUTIL_SERVER_DIR="$private/main"

run_regress() {  # run_regress OUTPUT-DIR PG_REGRESS-OPTIONS... TESTS...
    local output=$1
    shift
    "$pg_regress" --inputdir="$test_dir" --outputdir="$output" --bindir="$bindir" \
        --host="$socket" --port=$port --user=lcutil "$@"
}

run_regress "$regress" --dbname=lcutil_regress "${tests[@]}"
[[ -n $turkish_reason ]] && echo "SKIPPED test turkish: $turkish_reason"

# pg_dump and pg_restore: the data and the indexes come through.
"$bindir/pg_dump" -Fc -d lcutil_regress -f "$private/lcutil_regress.dump"
"$bindir/psql" -X -q -d postgres -c 'CREATE DATABASE lcutil_restored TEMPLATE template0'
"$bindir/pg_restore" --exit-on-error -d lcutil_restored "$private/lcutil_regress.dump"
mkdir -p "$private/restored"
cp "$regress/sorted.txt" "$private/restored/"
run_regress "$private/restored" --use-existing --dbname=lcutil_restored restored

# ---- a crash in the middle of an insert into trigram indexes ---------------------
psql_regress=("$bindir/psql" -X -q -v ON_ERROR_STOP=1 -d lcutil_regress)
"${psql_regress[@]}" -c 'CHECKPOINT' \
    -c 'INSERT INTO trgm_crash_fast SELECT id, line FROM trgm_lines' \
    -c 'INSERT INTO trgm_crash_slow SELECT id, line FROM trgm_lines'
committed_size=$("${psql_regress[@]}" -A -t -c "SELECT pg_relation_size('trgm_crash_slow')")
# Far more rows than are written before the kill.
"${psql_regress[@]}" -c "WITH f AS (INSERT INTO trgm_crash_fast
      SELECT 100000 * g + id, line || g FROM trgm_lines, generate_series(1, 2000) g RETURNING id, v)
    INSERT INTO trgm_crash_slow SELECT id, v FROM f" >"$private/crash_insert.log" 2>&1 &
insert_job=$!
# The backend, once the insert has written a few MB past the committed rows.
backend=""
for ((try = 0; try < 600; try++)); do
    kill -0 "$insert_job" 2>/dev/null || { cat "$private/crash_insert.log" >&2; echo "FAIL: the insert ended" >&2; exit 1; }
    backend=$("${psql_regress[@]}" -A -t -c "SELECT pid FROM pg_stat_activity
        WHERE query LIKE 'WITH f AS (INSERT INTO trgm_crash_fast%' AND state = 'active'
          AND pg_relation_size('trgm_crash_slow') > $committed_size + 1024 * 1024")
    [[ -n $backend ]] && break
    sleep 0.1
done
[[ -n $backend ]] || { echo "FAIL: the insert wrote nothing in a minute" >&2; exit 1; }
kill -9 "$backend"
wait "$insert_job" || true
# The server restarts after its recovery.
for ((try = 0; try < 600; try++)); do
    "$bindir/psql" -X -q -d lcutil_regress -c 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.1
done
mkdir -p "$private/crash"
run_regress "$private/crash" --use-existing --dbname=lcutil_regress trigram_crash
echo "all PostgreSQL tests passed"
