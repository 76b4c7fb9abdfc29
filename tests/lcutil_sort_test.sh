#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives lcutil-sort: its order against sort(1), GNU sort's options, the
# external merge through temporary files, -o onto an input, errors, and
# what a failure or SIGTERM leaves behind (nothing but the old -o file).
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

# --prefix=1: by the first byte only, stable within each group.
expect_output "--prefix=1" "$data/sort_expected_n1.txt" --prefix=1 "$data/sort_input.txt"
expect_output "--prefix 1" "$data/sort_expected_n1.txt" --prefix 1 "$data/sort_input.txt"
expect_output "--prefix=0 keeps input order" "$data/sort_input.txt" --prefix=0 "$data/sort_input.txt"
expect_output "--prefix=4294967295" "$data/sort_expected.txt" --prefix=4294967295 "$data/sort_input.txt"
expect_output "--prefix=4294967296" "$data/sort_expected.txt" --prefix=4294967296 "$data/sort_input.txt"
expect_output "--prefix=18446744073709551615" "$data/sort_expected.txt" --prefix=18446744073709551615 "$data/sort_input.txt"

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

# A larger input: 18 copies of the collation lines, every other one in upper
# case, so that equal lines of different bytes show whether input order is
# kept. About 73000 lines: enough for two threads to sort parts and merge them.
for copy in $(seq 1 18); do
    if ((copy % 2)); then cat "$data/collation_lines.txt"; else tr 'a-z' 'A-Z' <"$data/collation_lines.txt"; fi
done >"$work/big"
"${tool[@]}" --parallel=1 "$work/big" >"$work/reference" || fail "one thread: exit status $?"
have_gnu_sort=0
if LC_ALL=C sort -f -s "$work/big" >"$work/gnu" 2>/dev/null; then
    have_gnu_sort=1
    cmp -s "$work/gnu" "$work/reference" || fail "one thread: not the order of sort -f -s"
fi
mkdir "$work/tmp"
# Threads, and the external merge: -S 64K makes about 37 sorted runs in
# temporary files, merged 16 at a time in two passes. The output is the same
# bytes, and -T is left empty.
for args in "" "--parallel=4" "-S 64K" "-S 64K --parallel=3" "--buffer-size=64K -s -f" "-S 1K"; do
    # shellcheck disable=SC2086 # the options are meant to split into words
    expect_output "big [$args]" "$work/reference" $args -T "$work/tmp" "$work/big"
done
leftover=$(find "$work/tmp" -mindepth 1)
[[ -z "$leftover" ]] || fail "temporary files left in -T: $leftover"
# -r and -u against GNU sort's meaning, in memory and through runs.
if ((have_gnu_sort)); then
    for args in "-r" "-u" "-r -u"; do
        # shellcheck disable=SC2086
        LC_ALL=C sort -f -s $args "$work/big" >"$work/gnu"
        # shellcheck disable=SC2086
        expect_output "big [$args]" "$work/gnu" $args "$work/big"
        # shellcheck disable=SC2086
        expect_output "big [$args -S 64K]" "$work/gnu" $args -S 64K -T "$work/tmp" "$work/big"
    done
else
    echo "SKIP: -r and -u against sort: no sort -f -s here"
fi

# -z: lines end in a zero byte (the big input has no zero bytes).
tr '\n' '\0' <"$work/big" >"$work/big-z"
tr '\n' '\0' <"$work/reference" >"$work/reference-z"
expect_output "-z" "$work/reference-z" -z "$work/big-z"
expect_output "-z -S 64K" "$work/reference-z" -z -S 64K -T "$work/tmp" "$work/big-z"

# -c reports the first disorder and exits 1; -C only exits 1; -u makes equal
# neighbours a disorder; an unreadable file is 2.
check_status() {
    local name=$1 expected=$2 status
    shift 2
    "${tool[@]}" "$@" >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq $expected ]] || fail "$name: exit status $status, expected $expected ($(cat "$work/err"))"
    [[ -s "$work/out" ]] && fail "$name: wrote to standard output"
}
check_status "-c sorted" 0 -c "$work/reference"
[[ -s "$work/err" ]] && fail "-c sorted: wrote $(cat "$work/err")"
check_status "-c unsorted" 1 -c "$work/big"
grep -Eq "^lcutil-sort: $work/big:[0-9]+: disorder: " "$work/err" || fail "-c unsorted: $(cat "$work/err")"
check_status "-C unsorted" 1 -C "$work/big"
[[ -s "$work/err" ]] && fail "-C unsorted: wrote $(cat "$work/err")"
check_status "--check=quiet" 1 --check=quiet "$work/big"
check_status "-c -u with equal lines" 1 -c -u "$work/reference"
"${tool[@]}" -u "$work/big" >"$work/unique"
check_status "-c -u unique" 0 -c -u "$work/unique"
check_status "-c from standard input" 0 -c <"$work/reference"
"${tool[@]}" -r "$work/big" >"$work/reversed"
check_status "-c -r reversed" 0 -c -r "$work/reversed"
check_status "-c missing" 2 -c "$work/missing"

# -m merges sorted inputs; 20 files are merged in two passes, and equal lines
# keep the order of the files.
split -l 3660 -a 2 "$work/big" "$work/part-"
parts=("$work"/part-??)
[[ ${#parts[@]} -eq 20 ]] || fail "split made ${#parts[@]} parts, not 20"
for part in "${parts[@]}"; do
    "${tool[@]}" "$part" >"$part.sorted"
done
expect_output "-m" "$work/reference" -m -T "$work/tmp" "${parts[@]/%/.sorted}"
expect_output "-m -u" "$work/unique" -m -u "${parts[@]/%/.sorted}"

# -o may name an input; the file keeps its mode.
cp "$work/big" "$work/in-place"
chmod 640 "$work/in-place"
expect_output "-o onto the input" /dev/null -o "$work/in-place" "$work/in-place"
cmp -s "$work/in-place" "$work/reference" || fail "-o onto the input: wrong file"
[[ "$(stat -c %a "$work/in-place")" == 640 ]] || fail "-o: mode $(stat -c %a "$work/in-place"), not 640"
cp "$work/big" "$work/in-place"
expect_output "-o onto the input, external" /dev/null -S 64K -T "$work/tmp" -o "$work/in-place" "$work/in-place"
cmp -s "$work/in-place" "$work/reference" || fail "-o onto the input, external: wrong file"

# A failed run leaves the old -o file whole and no temporary file anywhere:
# an unreadable input, and a full disk in -T (a file size limit stands in
# for it: each run is larger than 16 KiB).
no_leftovers() {
    local found
    found=$(find "$work/tmp" "$work/out-dir" -mindepth 1 ! -name keep)
    [[ -z "$found" ]] || fail "$1: left $found"
    cmp -s "$work/out-dir/keep" "$work/big" || fail "$1: the old -o file changed"
}
mkdir "$work/out-dir"
cp "$work/big" "$work/out-dir/keep"
expect_error "-o, input missing" "cannot open '$work/missing'" -o "$work/out-dir/keep" "$work/big" "$work/missing"
no_leftovers "-o, input missing"
(trap '' XFSZ && ulimit -f 16 && exec "${tool[@]}" -S 64K -T "$work/tmp" -o "$work/out-dir/keep" "$work/big") \
    >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 2 ]] || fail "full -T: exit status $status, expected 2"
grep -q "error writing a temporary file in '$work/tmp'" "$work/err" || fail "full -T: $(cat "$work/err")"
no_leftovers "full -T"

# SIGTERM while the input is still being read: the tool dies of the signal,
# its temporary files are gone and the old -o file is whole. The -o
# temporary file is open from the start (without a name, where the file
# system allows: its descriptor in /proc shows it), which tells that the
# tool runs; the input written to the fifo tells that it reads.
mkfifo "$work/fifo"
"${tool[@]}" -S 64K -T "$work/tmp" -o "$work/out-dir/keep" <"$work/fifo" 2>"$work/err" &
pid=$!
exec 3>"$work/fifo"
cat "$work/big" >&3
started=0
for _ in $(seq 1 200); do
    for link in /proc/"$pid"/fd/*; do
        [[ "$(readlink "$link" 2>/dev/null)" == "$work/out-dir/"* ]] && started=1
    done
    [[ -n "$(find "$work/out-dir" -name '.keep.lcutil-sort.*')" ]] && started=1
    ((started)) && break
    sleep 0.05
done
((started)) || fail "SIGTERM: no temporary -o file within 10 seconds"
kill -TERM "$pid"
exec 3>&-
wait "$pid"
status=$?
[[ $status -eq 143 ]] || fail "SIGTERM: exit status $status, expected 143 ($(cat "$work/err"))"
no_leftovers "SIGTERM"

# Empty input gives empty output.
: >"$work/empty"
expect_output "empty input" "$work/empty" "$work/empty"

"${tool[@]}" --help >"$work/out" 2>&1 || fail "--help: non-zero exit"
grep -q "usage: lcutil-sort" "$work/out" || fail "--help: no usage line"
grep -q "zero byte" "$work/out" || fail "--help: does not explain zero bytes"
grep -q "write error" "$work/out" || fail "--help: does not give the status of a write error"
"${tool[@]}" --version >"$work/out" 2>&1 || fail "--version: non-zero exit"
grep -Eq '^lcutil-sort \(lcUtil\) [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || fail "--version: $(cat "$work/out")"

expect_error "missing file" "$work/missing" "$data/sort_input.txt" "$work/missing"
# Linux opens a folder and fails to read it; Windows fails to open it.
expect_error "directory" "(error reading|cannot open) '$work'" "$work"
expect_error "unknown option" "invalid option -- 'x'" -x "$data/sort_input.txt"
expect_error "unknown long option" "unrecognized option '--bogus'" --bogus "$data/sort_input.txt"
# GNU sort's -n is a numeric sort: here an error that names --prefix, never a
# silent other meaning. Its other ordering options are errors too.
expect_error "-n is not numeric sort" "numeric sort.*--prefix=COUNT" -n 1 "$data/sort_input.txt"
for letter in g h M V R d i; do
    expect_error "-$letter" "option -$letter is .*GNU sort" "-$letter" "$data/sort_input.txt"
done
expect_error "--prefix without COUNT" "option '--prefix' requires an argument" --prefix
for bad in -1 18446744073709551616 99999999999999999999 abc 1x "" " 1" +1; do
    expect_error "COUNT '$bad'" "invalid COUNT" --prefix="$bad" "$data/sort_input.txt"
done
for bad in "" x 12Q -5 1p 1KB b %; do
    expect_error "-S '$bad'" "invalid (suffix in )?-S argument '$bad'" -S "$bad" "$data/sort_input.txt"
done
expect_error "-S too large" "^lcutil-sort: -S argument '16E' too large" -S 16E "$data/sort_input.txt"
expect_error "--buffer-size=''" "invalid --buffer-size argument ''" --buffer-size= "$data/sort_input.txt"
# GNU sort's SIZE forms: the same accepted and refused, with its messages.
if sort -S 1K /dev/null >/dev/null 2>&1; then
    for size in 0 0% 0b 1 K k M 1k 1m 1g 1G 1t 1T 1P 1E 15E 16E 1Z 1Y 1p 1e 1z 1R 50% 101% 1000% " 1" "+1" "-1" \
        1.5M 1kk 1bb 1b% "1 K" " K" +K Kb % 1%% 18014398509481983 18014398509481984 18446744073709551615b \
        18446744073709551616b 17179869184G 100000000000%; do
        sort -S "$size" /dev/null >/dev/null 2>"$work/gnu-err"
        gnu_status=$?
        "${tool[@]}" -S "$size" /dev/null >/dev/null 2>"$work/err"
        status=$?
        [[ $status -eq $gnu_status ]] || fail "-S '$size': exit status $status, GNU sort's $gnu_status"
        if ((gnu_status)) && [[ "$(sed 's/^[^:]*: //' "$work/err")" != "$(sed 's/^[^:]*: //' "$work/gnu-err")" ]]; then
            fail "-S '$size': $(cat "$work/err"), GNU sort: $(cat "$work/gnu-err")"
        fi
    done
else
    echo "SKIP: -S forms against GNU sort: no GNU sort here"
fi
# -S 0 is the least buffer, not the default: 100 KB of lines need sorted
# runs in -T, which a missing -T refuses, where the default buffer holds
# them. Given twice, the larger size counts, in either order.
head -c 100000 "$work/big" >"$work/100k"
"${tool[@]}" -S 1M "$work/100k" >"$work/expected"
for args in "-S 0" "-S 0%" "-S 0b" "-S 0 -S 0b"; do
    # shellcheck disable=SC2086 # the options are meant to split into words
    expect_error "$args" "cannot create a temporary file in '$work/no-such-dir'" $args -T "$work/no-such-dir" "$work/100k"
done
for args in "" "-S 0 -S 1M" "-S 1M -S 0" "-S 1M --buffer-size=0"; do
    # shellcheck disable=SC2086
    expect_output "[$args] in memory" "$work/expected" $args -T "$work/no-such-dir" "$work/100k"
done

# An empty value is an error and never takes the next argument's place.
printf 'z\ny\n' >"$work/victim"
expect_error "--output=''" "^lcutil-sort: open failed: '': No such file or directory" --output= "$work/victim"
expect_error "-o ''" "open failed: '': No such file or directory" -o '' "$work/victim"
[[ "$(cat "$work/victim")" == "$(printf 'z\ny')" ]] || fail "an empty -o changed the next argument's file"
expect_error "--temporary-directory=''" "cannot create a temporary file in '': No such file or directory" \
    --temporary-directory= "$work/victim"
expect_error "-T ''" "cannot create a temporary file in ''" -T '' "$work/victim"
# An empty --check value abbreviates every word: ambiguous, exit 1 as in GNU sort.
"${tool[@]}" --check= "$work/victim" >"$work/out" 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "--check='': exit status $status, expected 1"
grep -q "ambiguous argument '' for '--check'" "$work/err" || fail "--check='': $(cat "$work/err")"
for bad in 0 -1 x ""; do
    expect_error "--parallel=$bad" "invalid number of threads" --parallel="$bad" "$data/sort_input.txt"
done
expect_error "-c with two files" "extra operand" -c "$data/sort_input.txt" "$data/sort_input.txt"
expect_error "-c with -o" "options '-co' are incompatible" -c -o "$work/x" "$data/sort_input.txt"
expect_error "-T missing" "cannot create a temporary file in '$work/no-such-dir'" \
    -S 4K -T "$work/no-such-dir" "$data/collation_lines.txt"

# A write error is reported, not hidden, for the help too.
if [[ -w /dev/full ]]; then
    "${tool[@]}" "$data/sort_input.txt" >/dev/full 2>"$work/err"
    [[ $? -eq 2 ]] || fail "write error: exit status not 2"
    grep -q "error writing" "$work/err" || fail "write error: no message"
    "${tool[@]}" --help >/dev/full 2>"$work/err"
    status=$?
    [[ $status -eq 2 ]] || fail "-h write error: exit status $status, expected 2"
    grep -q "error writing" "$work/err" || fail "-h write error: no message"
else
    echo "SKIP: write errors: /dev/full is not writable here"
fi

# Bounded memory: 16 million empty lines need 256 MiB of line records, far
# more than a 64 MiB address space; the buffer follows the limit and the
# runs go through temporary files. A sanitizer build cannot start under such
# a limit at all, which the first run finds out.
limit_kib=65536
if (ulimit -v "$limit_kib" && "${tool[@]}" --help) >/dev/null 2>&1; then
    truncate -s 16000000 "$work/zeros"
    tr '\0' '\n' <"$work/zeros" >"$work/newlines"
    mkdir "$work/tmp-limit"
    (ulimit -v "$limit_kib" && exec "${tool[@]}" -T "$work/tmp-limit" "$work/newlines") >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 0 ]] || fail "under ulimit -v: exit status $status ($(cat "$work/err"))"
    cmp -s "$work/out" "$work/newlines" || fail "under ulimit -v: wrong output"
    rm -f "$work/zeros" "$work/newlines" "$work/out"
else
    echo "SKIP: bounded memory: lcutil-sort cannot start under ulimit -v $limit_kib (a sanitizer build?)"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all lcutil-sort checks passed"
