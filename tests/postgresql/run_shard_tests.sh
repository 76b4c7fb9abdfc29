#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lctext across servers: three PostgreSQL servers that this script starts
# and stops itself (private_server.sh says how), a coordinator and two
# shards, each its own cluster on a Unix socket in a folder of its own. Each
# shard gets a database with the extension and one table; pg_regress then
# runs the test "shards" on the coordinator, which hash-partitions a table
# on an lctext column across the shards with postgres_fdw and compares it
# with one local table. The private folder is removed on every exit; after
# a failure pg_regress's results and the servers' logs are kept in WORK.
#
# usage: run_shard_tests.sh BINDIR PKGLIBDIR SHAREDIR PGXS MODULE SQL-FILES
#            DATA-FILE TEST-DIR WORK
# Exit status 77: skipped (the reason on standard output).
set -euo pipefail
umask 022

bindir=$1 pkglibdir=$2 sharedir=$3 pgxs=$4 module=$5 sql_files=$6
data_file=$7 test_dir=$8 work=$9
pg_regress="$(dirname "$pgxs")/../test/regress/pg_regress"
# shellcheck source=tests/postgresql/private_server.sh
source "$(dirname "${BASH_SOURCE[0]}")/private_server.sh"

[[ -x $pg_regress ]] || skip_or_fail "no $pg_regress (Debian package postgresql-server-dev-15)"
[[ -e $pkglibdir/postgres_fdw.so ]] || skip_or_fail "no $pkglibdir/postgres_fdw.so (Debian package postgresql-15)"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

cleanup() {
    local status=$?
    if ((status != 0 && status != 77)); then
        echo "FAIL: exit status $status" >&2
        [[ -f $private/regress/regression.diffs ]] && cat "$private/regress/regression.diffs" >&2
        [[ -d $private/regress/results ]] && cp -r "$private/regress" "$work/"
        local name
        for name in coordinator shard_a shard_b; do
            [[ -f $private/$name/log ]] && { echo "--- end of the log of $name:" >&2; tail -n 20 "$private/$name/log" >&2; }
        done
        private_remove "$work"
    else
        private_remove
    fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

private_install "$bindir" "$pkglibdir" "$sharedir" "$module" "$sql_files"
for name in shard_a shard_b coordinator; do
    server_start "$name" max_prepared_transactions=0
done

for name in shard_a shard_b; do
    PGHOST="$private/$name/socket" PGPORT=$port PGUSER=lcutil "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -d postgres \
        -c 'CREATE DATABASE lcutil_shard TEMPLATE template0' \
        -c '\c lcutil_shard' \
        -c 'CREATE EXTENSION lcutil' \
        -c "CREATE TABLE items_$name (id bigint, k lctext, payload text)" >/dev/null
done

regress="$private/regress"
mkdir -p "$regress"
cp "$data_file" "$regress/lines.txt"
export LCUTIL_SHARD_A="$private/shard_a/socket" LCUTIL_SHARD_B="$private/shard_b/socket" LCUTIL_SHARD_PORT=$port
"$pg_regress" --inputdir="$test_dir" --outputdir="$regress" --bindir="$bindir" \
    --host="$private/coordinator/socket" --port=$port --user=lcutil --dbname=lcutil_coordinator shards
echo "the sharded PostgreSQL test passed"
