#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The extension lcutil against a real PostgreSQL server that this script
# starts and stops itself (also after a failure), with nothing installed:
#  - a private copy of the server's folders (pg_config's bindir, pkglibdir
#    and sharedir, in their layout relative to each other) under WORK, with
#    the extension's files added: Debian's server finds its library and share
#    folders relative to its own binary, so it loads lcutil from there;
#  - a cluster in WORK on a Unix socket in WORK, run as the user "nobody"
#    when this runs as root (PostgreSQL refuses root), else as the caller;
#  - pg_regress runs the SQL tests of sql/ against expected/; then pg_dump and
#    pg_restore copy the test database, and the test "restored" checks it;
#  - the cluster is removed after a success, kept after a failure.
# The test "turkish" needs the locale tr_TR.UTF-8: it is generated with
# localedef into WORK (reached through LOCPATH) or, failing that, skipped.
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

skip_or_fail() {
    if [[ ${LCUTIL_POSTGRESQL_REQUIRED:-OFF} == ON ]]; then
        echo "FAIL: $1 (the PostgreSQL extension was asked for)" >&2
        exit 1
    fi
    echo "SKIPPED: $1"
    exit 77
}
for program in "$bindir/postgres" "$bindir/initdb" "$bindir/pg_ctl" "$bindir/psql" "$bindir/pg_dump" \
    "$bindir/pg_restore"; do
    [[ -x $program ]] || skip_or_fail "no $program (Debian package postgresql-15)"
done
[[ -x $pg_regress ]] || skip_or_fail "no $pg_regress (Debian package postgresql-server-dev-15)"

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# ---- the private server installation ----------------------------------------
root="$work/root"
mkdir -p "$root$bindir" "$root$pkglibdir" "$root$sharedir/extension"
# The programs that locate the folders from their own path are copied (a
# symbolic link would be resolved back to the system's folders).
for program in postgres initdb pg_ctl; do
    cp -p "$bindir/$program" "$root$bindir/"
done
link_entries() {  # link_entries FROM TO [EXCEPT]: links to FROM's entries in TO
    local entry
    for entry in "$1"/*; do
        [[ ${3:-} != "" && $(basename "$entry") == "$3" ]] && continue
        ln -s "$entry" "$2/"
    done
}
link_entries "$pkglibdir" "$root$pkglibdir"
link_entries "$sharedir" "$root$sharedir" extension
link_entries "$sharedir/extension" "$root$sharedir/extension"
ln -sf "$module" "$root$pkglibdir/lcutil.so"
IFS=';' read -r -a extension_files <<<"$sql_files"
for file in "${extension_files[@]}"; do
    ln -sf "$file" "$root$sharedir/extension/"
done
private_bin="$root$bindir"

# ---- the unprivileged user ------------------------------------------------------
server="$work/server"  # owned by the server's user: data folder, socket, log
mkdir -p "$server/socket"
as_server=()
if [[ $(id -u) -eq 0 ]]; then
    id nobody >/dev/null 2>&1 || skip_or_fail "running as root and there is no user nobody to run the server as"
    chown -R nobody "$server"
    as_server=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
    if ! "${as_server[@]}" test -x "$root$bindir/postgres"; then
        echo "FAIL: the user nobody cannot run $root$bindir/postgres: each folder above $work must be" \
            "searchable by others (chmod o+x)" >&2
        exit 1
    fi
fi
socket="$server/socket"
if ((${#socket} > 90)); then  # a socket path has at most 107 bytes
    socket=$(mktemp -d /tmp/lcutil-pg-XXXXXX)
    [[ ${#as_server[@]} -eq 0 ]] || chown nobody "$socket"
fi
port=5432

# ---- the Turkish locale -----------------------------------------------------------
tests=(lctext order)
locales="$work/locales"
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
started=0
status_file="$work/status"
cleanup() {
    local status=$?
    if ((started)); then
        "${as_server[@]}" "$private_bin/pg_ctl" -D "$server/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    [[ $socket == "$server/socket" ]] || rm -rf "$socket"
    # The cluster (some 170 MB) stays for a look only after a failure.
    ((status != 0)) || rm -rf "$server/data"
    if ((status != 0 && status != 77)); then
        echo "FAIL: exit status $status" >&2
        [[ -f $work/regress/regression.diffs ]] && cat "$work/regress/regression.diffs" >&2
        [[ -f $work/restored/regression.diffs ]] && cat "$work/restored/regression.diffs" >&2
        [[ -f $server/log ]] && { echo "--- end of the server log:" >&2; tail -n 40 "$server/log" >&2; }
    fi
}
trap cleanup EXIT

"${as_server[@]}" "$private_bin/initdb" -D "$server/data" -U lcutil --auth=trust -E UTF8 --no-locale --no-sync \
    >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
started=1
LOCPATH="$locales" "${as_server[@]}" "$private_bin/pg_ctl" -D "$server/data" -l "$server/log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$socket' -c port=$port -c fsync=off" \
    start >"$work/pg_ctl.log" 2>&1 || { cat "$work/pg_ctl.log" >&2; exit 1; }

export PGHOST="$socket" PGPORT=$port PGUSER=lcutil

# pg_regress's tests read their files from the output folder (PG_ABS_BUILDDIR).
regress="$work/regress"
mkdir -p "$regress"
cp "$data_file" "$regress/lines.txt"
"$sort_tool" "$regress/lines.txt" >"$regress/sorted.txt"
# The server's folder, for files the server writes and reads back.
export LCUTIL_SERVER_DIR="$server"

run_regress() {  # run_regress OUTPUT-DIR PG_REGRESS-OPTIONS... TESTS...
    local output=$1
    shift
    "$pg_regress" --inputdir="$test_dir" --outputdir="$output" --bindir="$bindir" \
        --host="$socket" --port=$port --user=lcutil "$@"
}

run_regress "$regress" --dbname=lcutil_regress "${tests[@]}"
[[ -n $turkish_reason ]] && echo "SKIPPED test turkish: $turkish_reason"

# pg_dump and pg_restore: the data and the indexes come through.
"$bindir/pg_dump" -Fc -d lcutil_regress -f "$work/lcutil_regress.dump"
"$bindir/psql" -X -q -d postgres -c 'CREATE DATABASE lcutil_restored TEMPLATE template0'
"$bindir/pg_restore" --exit-on-error -d lcutil_restored "$work/lcutil_regress.dump"
mkdir -p "$work/restored"
cp "$regress/sorted.txt" "$work/restored/"
run_regress "$work/restored" --use-existing --dbname=lcutil_restored restored
echo "all PostgreSQL tests passed"
