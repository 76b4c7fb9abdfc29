#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lcutil-sort past 2^32 bytes: a line of 4.05 GiB among short lines (with
# and without keys, at the default buffer and with -S smaller than the
# line), a line just under 2^32 bytes followed by a million short lines, a
# key 2^32 bytes into a line (sort, -m, -m -u, -C, -c) and a file of 4.5 GB
# in many lines. About 4 minutes on two cores.
# Each output is compared with GNU sort's (LC_ALL=C sort -f -s, same
# arguments) through a digest of the stream: the inputs come from a
# generator, and no file of gigabytes is written but the sorts' own
# temporary files. The cases run one at a time and need about 13 GiB of
# memory; where less is available, or GNU sort is missing, the test is
# skipped (exit 77) and says why. A 32-bit program (its address space is
# too small for these lines) is run on a 600 MiB line, which it must give
# whole, and a 2.5 GiB line instead: it either gives the whole line or exits
# 2 with "out of memory" and no output.
# usage: lcutil_sort_huge_test.sh PATH-TO-lcutil-sort PATH-TO-huge_lines
set -uo pipefail

tool=$1
lines=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
long=4351590400  # 4.05 GiB
under=4290000000 # just under 2^32
wide=4294967296  # 2^32

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$tool" --version >/dev/null 2>&1; then
    echo "SKIP: $tool does not run natively here"
    exit 77
fi

available_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
tmp=${TMPDIR:-/tmp}
free_tmp_kib=$(df -Pk "$tmp" | awk 'NR == 2 { print $4 }')

# A 32-bit build: a line of 600 MiB comes out whole; a longer line than its
# address space allows ends in a clean exit 2, in a sort, -m and -c alike;
# never a short line.
if [[ "$(od -An -tx1 -j4 -N1 "$tool" | tr -d ' ')" == 01 ]]; then
    size=629145600 # 600 MiB
    for args in "" "-m" "-t, -k1,1"; do
        result=$("$lines" make fill a "$size" text '\n' | {
            # shellcheck disable=SC2086 # the options are meant to split into words
            "$tool" $args 2>"$work/err"
            echo $? >"$work/status"
        } | "$lines" digest)
        status=$(cat "$work/status")
        [[ $status -eq 0 && "$result" == "$((size + 1)) "* ]] ||
            fail "32-bit [$args]: a line of $size bytes: exit $status, $result ($(cat "$work/err"))"
    done
    size=2684354560 # 2.5 GiB
    for args in "" "-m" "-c" "-t, -k1,1"; do
        result=$("$lines" make fill a "$size" text '\n' | {
            # shellcheck disable=SC2086 # the options are meant to split into words
            "$tool" $args 2>"$work/err"
            echo $? >"$work/status"
        } | "$lines" digest)
        status=$(cat "$work/status")
        if [[ $status -eq 2 ]]; then
            grep -q "out of memory" "$work/err" || fail "32-bit [$args]: exit 2 without 'out of memory': $(cat "$work/err")"
            [[ "$result" == "0 "* || "$args" == "-c" ]] || fail "32-bit [$args]: output on a failure: $result"
        elif [[ $status -ne 0 ]]; then
            fail "32-bit [$args]: exit status $status: $(cat "$work/err")"
        elif [[ "$args" != "-c" && "$result" != "$((size + 1)) "* ]]; then
            fail "32-bit [$args]: a line of $size bytes came out as $result"
        fi
        echo "32-bit [$args]: exit $status: $(cat "$work/err")"
    done
    ((failures == 0)) || exit 1
    echo "all 32-bit checks passed"
    exit 0
fi

if [[ "$(sort --version 2>/dev/null)" != *"GNU coreutils"* ]]; then
    echo "SKIP: no GNU sort to compare with"
    exit 77
fi
if ((available_kib < 13 * 1024 * 1024)); then
    echo "SKIP: $((available_kib / 1024)) MiB of memory available, these cases need 13 GiB"
    exit 77
fi

# digest_of WHO INPUT ARGS...: "BYTES HASH STATUS" of the output of
# `huge_lines make INPUT` through lcutil-sort (WHO=ours) or GNU sort.
digest_of() {
    local who=$1 input=$2 result status
    shift 2
    local -a input_args
    read -ra input_args <<<"$input"
    local -a sort=("$tool")
    [[ $who == ours ]] || sort=(env LC_ALL=C sort -f -s)
    result=$("$lines" make "${input_args[@]}" | {
        "${sort[@]}" "$@" 2>"$work/err-$who"
        echo $? >"$work/status-$who"
    } | "$lines" digest)
    status=$(cat "$work/status-$who")
    echo "$result $status"
}

# compare NAME INPUT GNU-ARGS -- ARGS...: each lcutil-sort run (one per
# argument set after --, separated by --) against one GNU sort run; the
# buffer size (-S) changes no output.
compare() {
    local name=$1 input=$2 expected got start
    shift 2
    local -a gnu_args=() args=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        gnu_args+=("$1")
        shift
    done
    start=$SECONDS
    expected=$(digest_of gnu "$input" "${gnu_args[@]}")
    echo "$name: GNU sort: $expected ($((SECONDS - start)) s)"
    while [[ $# -gt 0 ]]; do
        shift # the --
        args=()
        while [[ $# -gt 0 && $1 != -- ]]; do
            args+=("$1")
            shift
        done
        start=$SECONDS
        got=$(digest_of ours "$input" "${args[@]}")
        echo "$name [${args[*]}]: $got ($((SECONDS - start)) s)"
        [[ "$got" == "$expected" ]] || fail "$name [${args[*]}]: $got, GNU sort: $expected ($(cat "$work/err-ours"))"
    done
}

# A line of 4.05 GiB among short lines: sorted runs before and after it,
# with and without keys. The lines have no comma, so -t, -k1,1 orders them
# as whole lines, and GNU sort's one run of it stands for all four.
compare "4.05 GiB line" "lines 20000 16 1 fill a $long text \n lines 20000 16 2" -t, -k1,1 -- -t, -k1,1 \
    -- -t, -k1,1 -S 2100M -- -- -S 2100M
# A line just under 2^32 bytes and a million short lines after it.
compare "line under 2^32, short lines" "fill a $under text \n lines 1000000 16 3" -- -S 1G
# A key 2^32 bytes into a line: the long line is 2^32 b's and ",z", whose
# key z a 32-bit span would take for the b at 1 (equal to ",b"'s, so that
# ",b" would sort after it, -u would drop one, and ",c" would come out of
# order).
compare "key at 2^32" "fill b $wide text ,z\n text ,b\n" -t, -k2,2 -- -t, -k2,2
printf ',b\n' >"$work/b"
compare "key at 2^32, -m" "fill b $wide text ,z\n" -t, -k2,2 -m - "$work/b" -- -t, -k2,2 -m - "$work/b"
compare "key at 2^32, -m -u" "fill b $wide text ,z\n" -t, -k2,2 -m -u - "$work/b" -- -t, -k2,2 -m -u - "$work/b"
compare "key at 2^32, sorted, -C" "text ,c\n fill b $wide text ,z\n" -t, -k2,2 -C -- -t, -k2,2 -C
# -c on unsorted lines: exit 1, the disorder reported at line 2.
"$lines" make fill b "$wide" text ',z\n,a\n' | "$tool" -t, -k2,2 -c >/dev/null 2>"$work/err"
status=$?
[[ $status -eq 1 ]] || fail "key at 2^32, -c: exit status $status, expected 1"
grep -q -- "-:2: disorder: ,a$" "$work/err" || fail "key at 2^32, -c: $(cat "$work/err")"
# 4.5 GB in 1.1 million lines: sorted runs in TMPDIR (both sorts, in turn).
if ((free_tmp_kib >= 12 * 1024 * 1024)); then
    compare "4.5 GB file" "lines 1100000 4095 5" --
else
    echo "SKIP: 4.5 GB file: $((free_tmp_kib / 1024)) MiB free in $tmp, the sorts' runs need 12 GiB"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks past 2^32 passed"
