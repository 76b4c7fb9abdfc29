#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# LCUTIL_BUILD_SQLITE and LCUTIL_BUILD_POSTGRESQL left at AUTO are decided
# again at every configure: a part whose development files were missing at
# the first configure is built once they are there (here: SQLite hidden with
# CMAKE_DISABLE_FIND_PACKAGE_SQLite3, PostgreSQL through a pg_config that
# does not exist yet). A value the user gives is kept.
#
#   check_part_detection.sh SOURCE-DIR WORK-DIR GENERATOR PG_CONFIG|""
set -euo pipefail
source=$1 work=$2 generator=$3 pg_config=$4

fail() {
    echo "check_part_detection: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
build=$work/build
log=$work/configure.log
configure() {
    cmake -S "$source" -B "$build" -G "$generator" -DLCUTIL_BUILD_TESTS=OFF -DLCUTIL_BUILD_EXAMPLES=OFF \
        -DLCUTIL_BUILD_SORT=OFF -DLCUTIL_INSTALL=OFF "$@" >"$log" 2>&1 || fail "configure failed: $(cat "$log")"
}
# expect TARGET ON|OFF: TARGET is or is not among the build's targets (the
# list of Ninja's "TARGET: phony" or Make's "... TARGET").
expect() {
    local target=$1 value=$2 listed=no
    cmake --build "$build" --target help >"$work/targets" 2>&1 || fail "no target list: $(cat "$work/targets")"
    if grep -Eq "^(\.\.\. )?$target(:| |\$)" "$work/targets"; then
        listed=yes
    fi
    case $value in
    ON) [[ $listed == yes ]] || fail "$target is not built after: $(cat "$log")" ;;
    OFF) [[ $listed == no ]] || fail "$target is built after: $(cat "$log")" ;;
    esac
}

configure -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON -DLCUTIL_BUILD_POSTGRESQL=OFF
grep -q "LCUTIL_BUILD_SQLITE is AUTO: OFF" "$log" || fail "no word that SQLite was not found: $(cat "$log")"
expect lcutil_sqlite OFF
configure -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=OFF
grep -q "LCUTIL_BUILD_SQLITE is AUTO: ON" "$log" || fail "SQLite not found at the second configure: $(cat "$log")"
expect lcutil_sqlite ON
# The user's OFF stays OFF, also at the next configure.
configure -DLCUTIL_BUILD_SQLITE=OFF
configure
expect lcutil_sqlite OFF
echo "check_part_detection: SQLite, found at the second configure, is built; the user's OFF is kept"

[[ -n "$pg_config" ]] || exit 0
rm -rf "$build"
configure -DLCUTIL_BUILD_SQLITE=OFF -DLCUTIL_PG_CONFIG="$work/bin/pg_config"
grep -q "LCUTIL_BUILD_POSTGRESQL is AUTO: OFF" "$log" || fail "no word that PostgreSQL was not found: $(cat "$log")"
expect lcutil_postgresql OFF
mkdir -p "$work/bin"
ln -s "$pg_config" "$work/bin/pg_config"
configure
grep -q "LCUTIL_BUILD_POSTGRESQL is AUTO: ON" "$log" || fail "PostgreSQL not found at the second configure: $(cat "$log")"
expect lcutil_postgresql ON
echo "check_part_detection: PostgreSQL, found at the second configure, is built"
