#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lcutil-sort's field keys (-t, -k, -b) against GNU sort: `LC_ALL=C sort -f -s`
# with the same options is the oracle, over a table of key forms on the
# shipped data and a generated table; then GNU sort's edge rules as small
# fixtures with their expected output, keys with -u -c -m -z -S --parallel
# --prefix, and the errors of bad key options.
# usage: lcutil_sort_keys_test.sh PATH-TO-lcutil-sort DATA-FOLDER NAMES-FILE
set -uo pipefail

tool=$1
data=$2
names=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
export LC_ALL=C

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect NAME EXPECTED-FILE ARGS...: exit 0 and exactly that output.
expect() {
    local name=$1 expected=$2 status
    shift 2
    "$tool" "$@" >"$work/out" 2>"$work/err"
    status=$?
    if [[ $status -ne 0 ]]; then
        fail "$name: exit status $status ($(cat "$work/err"))"
    elif ! cmp -s "$work/out" "$expected"; then
        fail "$name: unexpected output"
        diff "$expected" "$work/out" >"$work/diff"
        sed -n '1,20p' "$work/diff" | cat -v >&2
    fi
}

# expect_text NAME TEXT ARGS...: TEXT (printf %b) as the output.
expect_text() {
    local name=$1
    printf '%b' "$2" >"$work/expected"
    shift 2
    expect "$name" "$work/expected" "$@"
}

# input TEXT: a new file of TEXT (printf %b) in the work folder, its name
# on standard output (a file, not a pipe: the buffer then fits the input).
input() {
    local file
    file=$(mktemp "$work/input.XXXXXX")
    printf '%b' "$1" >"$file"
    echo "$file"
}

# The tool always folds a-z, every key included; GNU sort folds a key only
# with f when the key has letters of its own (then -f does not reach it).
gnu_args() {
    local arg
    gnu=()
    for arg in "$@"; do
        if [[ $arg == -k* && $arg =~ [a-zA-Z].*[a-zA-Z] ]]; then
            arg+=f
        fi
        gnu+=("$arg")
    done
}

# as_gnu NAME FILE ARGS...: the output of `sort -f -s ARGS FILE`.
as_gnu() {
    local name=$1 file=$2
    shift 2
    gnu_args "$@"
    if ! sort -f -s "${gnu[@]}" "$file" >"$work/gnu" 2>"$work/err"; then
        fail "$name: GNU sort failed: $(cat "$work/err")"
        return
    fi
    expect "$name" "$work/gnu" "$@" "$file"
}

if ! printf 'b a\na b\n' | sort -f -s -t ' ' -k2,2bf >/dev/null 2>&1; then
    echo "SKIP: no GNU sort with -k here"
    exit 0
fi

# A table in the shape of a file list, from the shipped paths: name, folder,
# size, owner, with a-z case flipped on every other row, blanks before and
# after fields, empty fields, separators at the ends, tabs.
awk -F/ '{
    name = $NF; folder = NF > 1 ? $(NF - 1) : "";
    if (NR % 2) { name = toupper(name) } else { folder = toupper(folder) }
    owner = substr("rootRootadminAdmin_svc", 1 + NR % 5 * 4, 4 + NR % 3);
    lead = substr("   ", 1, NR % 3); mid = NR % 4 == 0 ? "\t" : " ";
    size = (NR * 7919) % 100003;
    if (NR % 11 == 0) { folder = "" }
    if (NR % 17 == 0) { name = "" }
    line = lead name "," mid folder "," size mid "," owner;
    if (NR % 13 == 0) { line = line "," }
    if (NR % 19 == 0) { line = "," line }
    print line
}' "$data/collation_lines.txt" >"$work/table"

# Key forms: fields and characters, POS2 before POS1, past the end, to the
# end of the line, several keys, b and r per key and for all.
forms=(
    "-k1" "-k2" "-k2,2" "-k3,3 -k1,1" "-k2,2r -k1" "-k4,4 -k2,2 -k1r" "-k1.2" "-k1.2,1.4" "-k2.3,2.3"
    "-k2,2.2" "-k2.2b,2.5" "-k2b,2b" "-k2,2b" "-k3,1" "-k9" "-k5,5" "-k1.50" "-k2.1,2.99" "-k2.2,3.1"
    "-b -k2,2" "-b -k2.2,3.1" "-r -k2,2" "-r -k2,2b" "-r -k2,2 -k1,1f" "-k2,2f -r" "-b" "-b -r"
    "-k1,1 -k3,3 -k2,2r" "-k1.1,1.1 -k1.2"
)
separators=("" "-t," "-t " "-t/")
for separator in "${separators[@]}"; do
    for form in "${forms[@]}"; do
        # shellcheck disable=SC2086 # the forms are meant to split into words
        set -- $form
        [[ -n $separator ]] && set -- "$separator" "$@"
        as_gnu "table [$*]" "$work/table" "$@"
        [[ $separator == "-t/" ]] && as_gnu "paths [$*]" "$data/collation_lines.txt" "$@"
    done
done
for form in "-k1.2" "-b -k1.2,1.3" "-t a -k2" "-t e -k2,2 -k1r"; do
    # shellcheck disable=SC2086
    as_gnu "names [$form]" "$names" $form
done

# The edge rules, each with its expected output. Without -t a field starts
# with its blanks: "  c" is before " b"; -b skips them.
expect_text "field keeps its blanks" 'a  c\na b\n' -k2 "$(input 'a b\na  c\n')"
expect_text "-b skips them" 'a b\na  c\n' -b -k2 "$(input 'a b\na  c\n')"
expect_text "b in the key skips them" 'a b\na  c\n' -k2b "$(input 'a b\na  c\n')"
# A key past the end is empty: first, in input order.
expect_text "key past the end" 'c\na\nb x\n' -k2 "$(input 'b x\nc\na\n')"
# POS2 before POS1: every key empty, input order.
expect_text "POS2 before POS1" 'b,a\na,b\n' -t, -k2,1 "$(input 'b,a\na,b\n')"
# .C past the field goes on into the next field (to the end of the line).
expect_text ".C past the field" 'ab,a\nab,b\nabc\n' -t, -k1.3 "$(input 'abc\nab,b\nab,a\n')"
expect_text ".C of POS2 past the field" 'ab,a\nab,b\n' -t, -k1,1.4 "$(input 'ab,b\nab,a\n')"
# -k2: from field 2 to the end of the line, separators included.
expect_text "-k2 to the end" 'x,a\nx,a,b\nx,A,c\n' -t, -k2 "$(input 'x,A,c\nx,a,b\nx,a\n')"
# A separator at the line's end makes an empty last field.
expect_text "separator at the end" 'b,\na,x\n' -t, -k2,2 "$(input 'a,x\nb,\n')"
expect_text "empty field between" 'b,,z\na,b,a\n' -t, -k2,2 "$(input 'a,b,a\nb,,z\n')"
# Keys compare in turn, each reversed by itself; equal keys keep input order.
expect_text "keys in turn" 'a,2,x\nb,1,z\nB,1,y\nA,1,w\n' -t, -k2,2r -k3,3r "$(input 'B,1,y\nA,1,w\nb,1,z\na,2,x\n')"
expect_text "stable, no whole-line tie-break" 'b,1\nA,1\na,1\n' -t, -k2,2 "$(input 'b,1\nA,1\na,1\n')"
# A key with letters of its own takes neither -r nor -b.
expect_text "-r -k2,2b" 'x a\nx b\n' -r -k2,2b "$(input 'x b\nx a\n')"
expect_text "-r -k2,2" 'x b\nx a\n' -r -k2,2 "$(input 'x a\nx b\n')"
# -t '\0' and a tab as the separator; -z: newline is a blank.
expect_text "-t '\\\\0'" 'b\0a\na\0b\n' -t '\0' -k2 "$(input 'a\0b\nb\0a\n')"
expect_text "tab separator" 'x y\ta\nx\tb\n' -t "$(printf '\t')" -k2 "$(input 'x\tb\nx y\ta\n')"
expect_text "-z: newline separates fields" 'y\na\0x\nb\0' -z -k2 "$(input 'x\nb\0y\na\0')"
# --prefix cuts the line before the keys are found.
expect_text "--prefix with keys" 'ab,z\nab,a\n' --prefix=3 -t, -k2 "$(input 'ab,z\nab,a\n')"
# The long forms.
expect_text "--key --field-separator" 'b,a\na,b\n' --field-separator=, --key=2,2 "$(input 'a,b\nb,a\n')"
expect_text "--ignore-leading-blanks" 'x a\nx  b\n' --ignore-leading-blanks -k2 "$(input 'x  b\nx a\n')"

# A larger table (about 73000 rows): threads sort parts and merge them, -S
# 64K merges runs through temporary files; -u keeps the first of each run of
# lines equal on the keys.
for copy in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18; do
    if ((copy % 2)); then cat "$work/table"; else tr 'a-z' 'A-Z' <"$work/table"; fi
done >"$work/big"
mkdir "$work/tmp"
for keys in "-k3 -k1,1" "-b -t, -k2,2r -k1.3,1.5" "-t, -k3,3" "-b"; do
    for extra in "" "-u -S 64K" "-r --parallel=1"; do
        # shellcheck disable=SC2086
        as_gnu "big [$keys $extra]" "$work/big" $keys $extra -T "$work/tmp"
    done
done
keys="-t, -k2,2 -k4,4r"
for extra in "--parallel=1" "--parallel=3" "-S 64K" "-u" "-u -S 64K --parallel=2" "-r"; do
    # shellcheck disable=SC2086
    as_gnu "big [$keys $extra]" "$work/big" $keys $extra -T "$work/tmp"
done
{
    # -z: the same lines ending in zero bytes.
    # shellcheck disable=SC2086
    gnu_args $keys
    tr '\n' '\0' <"$work/big" >"$work/big-z"
    sort -f -s -z "${gnu[@]}" "$work/big-z" >"$work/gnu-z"
    # shellcheck disable=SC2086
    expect "big -z [$keys]" "$work/gnu-z" -z -S 64K -T "$work/tmp" $keys "$work/big-z"
    # -c and -C with the keys: the sorted output passes, the input does not;
    # -c -u finds equal keys.
    # shellcheck disable=SC2086
    "$tool" $keys "$work/big" >"$work/sorted"
    # shellcheck disable=SC2086
    "$tool" -c $keys "$work/sorted" >"$work/out" 2>"$work/err" || fail "-c [$keys]: $(cat "$work/err")"
    # shellcheck disable=SC2086
    "$tool" -C $keys "$work/big" >"$work/out" 2>"$work/err"
    [[ $? -eq 1 && ! -s "$work/err" ]] || fail "-C [$keys]: not a quiet disorder"
    # shellcheck disable=SC2086
    "$tool" -c -u $keys "$work/sorted" >"$work/out" 2>"$work/err"
    [[ $? -eq 1 ]] || fail "-c -u [$keys]: no disorder"
    grep -q "disorder: " "$work/err" || fail "-c -u [$keys]: $(cat "$work/err")"
    # -m: the sorted parts of the input, in order, merge to the sorted input.
    split -l 9000 -a 1 "$work/big" "$work/part-"
    for part in "$work"/part-?; do
        # shellcheck disable=SC2086
        "$tool" $keys "$part" >"$part.sorted"
    done
    # shellcheck disable=SC2086
    expect "-m [$keys]" "$work/sorted" -m $keys "$work"/part-?.sorted
    # shellcheck disable=SC2086
    "$tool" -u $keys "$work/big" >"$work/unique"
    # shellcheck disable=SC2086
    expect "-m -u [$keys]" "$work/unique" -m -u $keys "$work"/part-?.sorted
    rm -f "$work"/part-*
}
leftover=$(find "$work/tmp" -mindepth 1)
[[ -z "$leftover" ]] || fail "temporary files left in -T: $leftover"

# Bad keys: GNU sort's messages; its other ordering letters in a key are
# errors as they are outside one.
expect_error() {
    local name=$1 message=$2 status
    shift 2
    "$tool" "$@" </dev/null >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 2 ]] || fail "$name: exit status $status, expected 2"
    [[ -s "$work/out" ]] && fail "$name: wrote output on error"
    grep -Fxq -- "lcutil-sort: $message" "$work/err" || fail "$name: stderr is $(cat "$work/err")"
}
expect_error "-k2.0" "character offset is zero: invalid field specification '2.0'" -k2.0
expect_error "-k0" "field number is zero: invalid field specification '0'" -k0
expect_error "-k1,0" "field number is zero: invalid field specification '1,0'" -k 1,0
expect_error "-k a" "invalid number at field start: invalid count at start of 'a'" -k a
expect_error "-k-1" "invalid number at field start: invalid count at start of '-1'" -k-1
expect_error "-k2.a" "invalid number after '.': invalid count at start of 'a'" -k2.a
expect_error "-k1,a" "invalid number after ',': invalid count at start of 'a'" -k1,a
expect_error "-k2x" "stray character in field spec: invalid field specification '2x'" -k2x
expect_error "-k2s" "stray character in field spec: invalid field specification '2s'" -k2s
expect_error "-t ''" "empty tab" -t ''
expect_error "-t ab" "multi-character tab 'ab'" -t ab
expect_error "-t a -t b" "incompatible tabs" -t a -t b
for letter in n d g h i M R V; do
    "$tool" "-$letter" </dev/null >"$work/out" 2>"$work/option-error"
    expect_error "-k2$letter" "$(sed 's/^lcutil-sort: //' "$work/option-error")" "-k2$letter"
    expect_error "-k1,2$letter" "$(sed 's/^lcutil-sort: //' "$work/option-error")" "-k1,2$letter"
done

"$tool" --help >"$work/out" 2>&1 || fail "--help: non-zero exit"
for option in "--key=POS1" "--field-separator=SEP" "--ignore-leading-blanks"; do
    grep -q -- "$option" "$work/out" || fail "--help does not name $option"
done

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all lcutil-sort key checks passed"
