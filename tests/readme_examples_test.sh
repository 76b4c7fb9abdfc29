#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's examples, taken from its fenced blocks and run as pasted,
# their output compared with what the README's comments say it is:
#   c           each ```c block: a program is built against lcUtil and run,
#               each printf's value is the number its comment gives; a block
#               without main() compiles. Each ```cpp block is built inside a
#               main() with the standard headers it uses, and run.
#   sqlite      each ```sql block that loads the extension runs in the sqlite3
#               shell (the .load line pointed at the built extension); the
#               last SELECT's rows are the names its comment lists.
#   postgresql  each ```sql block with CREATE EXTENSION lcutil runs in psql on
#               a private server (private_server.sh); the rows are the quoted
#               values of the last comment.
#
#   readme_examples_test.sh c README WORK CC CXX INCLUDE-DIR LIBRARY
#   readme_examples_test.sh sqlite README WORK SQLITE3 EXTENSION
#   readme_examples_test.sh postgresql README WORK BINDIR PKGLIBDIR SHAREDIR MODULE SQL-FILES
# Exit status 77: skipped (the reason on standard output).
set -euo pipefail

mode=$1 readme=$2 work=$3
shift 3
die() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"

# Writes each fenced block of language $1 to $work/block-N.$1; prints N's.
blocks() {
    awk -v lang="$1" -v dir="$work" '
        !inside && $0 == "```" lang { inside = 1; n++; file = dir "/block-" n "." lang; printf "" > file; next }
        inside && /^```/ { inside = 0; close(file); print n; next }
        inside { print > file }' "$readme"
}

# The text of a comment on the last line of file $1 that holds a SELECT.
select_comment() {
    local line
    line=$(awk '/SELECT/ { last = $0 } END { print last }' "$1")
    [[ "$line" == *"-- "* ]] || die "no comment on the SELECT of $1: $line"
    echo "${line#*-- }"
}

case $mode in
c)
    cc=$1 cxx=$2 include=$3 library=$4
    link=("$library")
    [[ "$library" != *.so* ]] || link+=("-Wl,-rpath,$(dirname "$library")")
    ran=0
    for n in $(blocks c); do
        block=$work/block-$n.c
        if grep -q 'int main' "$block"; then
            "$cc" -std=c99 -Wall -Werror -I"$include" -o "$work/c-$n" "$block" "${link[@]}"
            printed=$("$work/c-$n")
            # The first number of each printf line's comment.
            expected=$(sed -n 's/.*printf.*\/\*[^0-9+-]*\([+-]\{0,1\}[0-9][0-9]*\).*/\1/p' "$block" | sed 's/^+//')
            [[ -n "$expected" ]] || die "block $n: no printf with a commented value"
            [[ "$printed" == "$expected" ]] ||
                die "block $n prints:"$'\n'"$printed"$'\n'"its comments say:"$'\n'"$expected"
        else
            "$cc" -std=c99 -Wall -Werror -fsyntax-only -I"$include" "$block"
        fi
        ran=$((ran + 1))
    done
    for n in $(blocks cpp); do
        block=$work/block-$n.cpp
        {
            grep '^#include' "$block"
            printf '#include <map>\n#include <string>\n#include <string_view>\nint main() {\n'
            grep -v '^#include' "$block"
            printf 'return 0;\n}\n'
        } >"$work/cpp-$n.cpp"
        "$cxx" -std=c++17 -Wall -I"$include" -o "$work/cpp-$n" "$work/cpp-$n.cpp" "${link[@]}"
        "$work/cpp-$n"
        ran=$((ran + 1))
    done
    ((ran >= 3)) || die "only $ran C and C++ blocks in $readme"
    echo "the README's $ran C and C++ blocks build and print what they say"
    ;;
sqlite)
    shell=$1 extension=$2
    [[ -n "$shell" ]] || { echo "SKIPPED: no sqlite3 shell (Debian package sqlite3)"; exit 77; }
    ran=0
    for n in $(blocks sql); do
        block=$work/block-$n.sql
        grep -q '^\.load ' "$block" || continue
        sed "s|^\.load .*|.load $extension|" "$block" >"$work/sqlite-$n.sql"
        printed=$("$shell" -batch -bail :memory: <"$work/sqlite-$n.sql" 2>&1) || die "block $n fails: $printed"
        expected=$(select_comment "$block")
        [[ "$(tr '\n' ' ' <<<"$printed")" == "$expected " ]] ||
            die "block $n prints:"$'\n'"$printed"$'\n'"its comment says: $expected"
        ran=$((ran + 1))
    done
    ((ran > 0)) || die "no SQLite block in $readme"
    echo "the README's $ran SQLite block(s) print what they say"
    ;;
postgresql)
    bindir=$1 pkglibdir=$2 sharedir=$3 module=$4 sql_files=$5
    # shellcheck source=tests/postgresql/private_server.sh
    source "$(dirname "${BASH_SOURCE[0]}")/postgresql/private_server.sh"
    trap private_remove EXIT
    trap 'exit 143' TERM INT HUP
    private_install "$bindir" "$pkglibdir" "$sharedir" "$module" "$sql_files"
    server_start readme
    ran=0
    for n in $(blocks sql); do
        block=$work/block-$n.sql
        grep -q 'CREATE EXTENSION lcutil' "$block" || continue
        database=readme_$n
        psql=("$bindir/psql" -X -q -At -v ON_ERROR_STOP=1 -h "$private/readme/socket" -p "$port" -U lcutil)
        "${psql[@]}" -d postgres -c "CREATE DATABASE $database TEMPLATE template0" >/dev/null
        printed=$("${psql[@]}" -d "$database" -f "$block" 2>&1) || die "block $n fails: $printed"
        # The quoted values of the comment, one a line.
        expected=$(select_comment "$block" | grep -o "'[^']*'" | tr -d "'")
        [[ "$printed" == "$expected" ]] ||
            die "block $n prints:"$'\n'"$printed"$'\n'"its comment says:"$'\n'"$expected"
        ran=$((ran + 1))
    done
    ((ran > 0)) || die "no PostgreSQL block in $readme"
    echo "the README's $ran PostgreSQL block(s) print what they say"
    ;;
*) die "unknown mode $mode" ;;
esac
