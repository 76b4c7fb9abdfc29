#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the lcutil-sort example: ordering, -n, standard input, zero bytes
# against sort(1), errors, running out of memory.
# usage: lcutil_sort_test.sh PATH-TO-lcutil-sort DATA-FOLDER [EMULATOR...]
# A cross-built program runs under EMULATOR (qemu-user, wine).
set -uo pipefail

data=$2
tool=("${@:3}" "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_output NAME EXPECTED-FILE ARGS...: exit 0 and exactly that output.
expect_output() {
    local name=$1 expected=$2 status
    shift 2
    "${tool[@]}" "$@" >"$work/out" 2>"$work/err"
    status=$?
    if [[ $status -ne 0 ]]; then
        fail "$name: exit status $status ($(cat "$work/err"))"
    elif ! cmp -s "$work/out" "$expected"; then
        fail "$name: unexpected output"
        diff "$expected" "$work/out" | cat -v >&2
    fi
}

# expect_error NAME PATTERN ARGS...: exit 2, no output, PATTERN (extended regex) on stderr.
expect_error() {
    local name=$1 pattern=$2 status
    shift 2
    "${tool[@]}" "$@" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    [[ $status -eq 2 ]] || fail "$name: exit status $status, expected 2"
    [[ -s "$work/out" ]] && fail "$name: wrote output on error"
    grep -Eq -- "$pattern" "$work/err" || fail "$name: stderr lacks '$pattern': $(cat "$work/err")"
}

# Whole lines: letters fold up, so '_' and '[' follow the letters; equal lines
# keep their order; Latin-1 bytes follow ASCII and do not fold together.
expect_output "whole lines" "$data/sort_expected.txt" "$data/sort_input.txt"
expect_output "standard input" "$data/sort_expected.txt" <"$data/sort_input.txt"
expect_output "dash is standard input" "$data/sort_expected.txt" - <"$data/sort_input.txt"

# -n 1: by the first byte only, stable within each group.
expect_output "-n 1" "$data/sort_expected_n1.txt" -n 1 "$data/sort_input.txt"
expect_output "-n1 attached" "$data/sort_expected_n1.txt" -n1 "$data/sort_input.txt"
expect_output "-n 0 keeps input order" "$data/sort_input.txt" -n 0 "$data/sort_input.txt"
expect_output "-n 4294967295" "$data/sort_expected.txt" -n 4294967295 "$data/sort_input.txt"

# Two files are sorted together; a last line without a newline gets one.
printf 'b\nA' >"$work/one"
printf 'a\nC\n' >"$work/two"
printf 'A\na\nb\nC\n' >"$work/expected"
expect_output "two files" "$work/expected" "$work/one" "$work/two"

# A zero byte is an ordinary byte, below every other: lines are compared
# over their whole length, a line that starts another first. (The file is
# not named "nul": that is a device on Windows.)
printf 'ab\0zz\nAB\0aa\naa\nab\0\nab\n' >"$work/zero-byte"
printf 'aa\nab\nab\0\nAB\0aa\nab\0zz\n' >"$work/expected"
expect_output "zero byte" "$work/expected" "$work/zero-byte"

# The same order as `LC_ALL=C sort -f -s`: in the C locale sort -f folds a-z
# to upper case only, so _ [ ` sort after the letters there too; it compares
# bytes as unsigned, zero bytes included, a prefix first; -s keeps equal lines
# in input order, as lcutil-sort does. Every line of up to two bytes over the
# bytes that matter, in an unsorted order, and the sample file.
: >"$work/mixed"
for first in '\377' '\311' '\351' '\177' '`' '_' '[' 'z' 'Z' 'b' 'A' 'a' '\000' ''; do
    for second in '' '\000' 'a' 'A' 'b' 'Z' 'z' '[' '_' '`' '\177' '\351' '\311' '\377'; do
        printf '%b%b\n' "$first" "$second" >>"$work/mixed"
    done
done
cat "$data/sort_input.txt" >>"$work/mixed"
if LC_ALL=C sort -f -s "$work/mixed" >"$work/sorted" 2>"$work/err"; then
    expect_output "as LC_ALL=C sort -f -s" "$work/sorted" "$work/mixed"
    LC_ALL=C sort -f -s "$data/sort_input.txt" >"$work/sorted"
    cmp -s "$work/sorted" "$data/sort_expected.txt" || fail "sort -f -s orders the sample differently"
else
    echo "SKIP: as sort -f -s: this sort has no -f -s ($(cat "$work/err"))"
fi

# Empty input gives empty output.
: >"$work/empty"
expect_output "empty input" "$work/empty" "$work/empty"

"${tool[@]}" -h >"$work/out" 2>&1 || fail "-h: non-zero exit"
grep -q "usage: lcutil-sort" "$work/out" || fail "-h: no usage line"
grep -q "zero byte" "$work/out" || fail "-h: does not explain zero bytes"
grep -q "write error" "$work/out" || fail "-h: does not give the status of a write error"

expect_error "missing file" "$work/missing" "$data/sort_input.txt" "$work/missing"
# Linux opens a folder and fails to read it; Windows fails to open it.
expect_error "directory" "(error reading|cannot open) '$work'" "$work"
expect_error "unknown option" "unknown option '-x'" -x "$data/sort_input.txt"
expect_error "-n without COUNT" "needs a COUNT" -n
for bad in -1 4294967296 99999999999999999999 abc 1x "" " 1" +1; do
    expect_error "COUNT '$bad'" "invalid COUNT" -n "$bad" "$data/sort_input.txt"
done

# A write error is reported, not hidden, for the help too.
if [[ -w /dev/full ]]; then
    "${tool[@]}" "$data/sort_input.txt" >/dev/full 2>"$work/err"
    [[ $? -eq 2 ]] || fail "write error: exit status not 2"
    grep -q "error writing" "$work/err" || fail "write error: no message"
    "${tool[@]}" -h >/dev/full 2>"$work/err"
    status=$?
    [[ $status -eq 2 ]] || fail "-h write error: exit status $status, expected 2"
    grep -q "error writing" "$work/err" || fail "-h write error: no message"
else
    echo "SKIP: write errors: /dev/full is not writable here"
fi

# Out of memory: 16 million empty lines need more than 64 MiB of address
# space. The tool reports it and exits 2 without output, where an uncaught
# std::bad_alloc would abort. A sanitizer build cannot start under such a
# limit at all, which the first run finds out.
limit_kib=65536
if (ulimit -v "$limit_kib" && "${tool[@]}" -h) >/dev/null 2>&1; then
    truncate -s 16000000 "$work/zeros"
    tr '\0' '\n' <"$work/zeros" >"$work/newlines"
    (ulimit -v "$limit_kib" && exec "${tool[@]}" "$work/newlines") >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 2 ]] || fail "out of memory: exit status $status, expected 2 ($(cat "$work/err"))"
    [[ -s "$work/out" ]] && fail "out of memory: wrote output"
    grep -q "out of memory" "$work/err" || fail "out of memory: stderr lacks 'out of memory': $(cat "$work/err")"
else
    echo "SKIP: out of memory: lcutil-sort cannot start under ulimit -v $limit_kib (a sanitizer build?)"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all lcutil-sort checks passed"
