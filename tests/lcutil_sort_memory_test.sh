#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lcutil-sort when memory runs out while its threads sort: under every
# address-space limit tried, a run either succeeds with the right output or
# says "out of memory" and exits 2, with the old -o file whole and no file
# left behind; it never aborts. Memory runs out at a different step under
# each limit, so the limits are searched down to 8 KiB where the outcome
# changes: that is where a thread is started or a worker grows its work list
# with the last bytes of the address space. The search runs for whole lines
# and again for two keys, whose records and key groups are sorted apart.
# usage: lcutil_sort_memory_test.sh PATH-TO-lcutil-sort
# Exits 77 (a skip) where the program cannot run under a small limit at all
# (a sanitizer build reserves more address space than the limits allow).
set -uo pipefail

tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Probes run in command substitutions: failures are counted in a file.
fail() {
    echo "FAIL: $*" >&2
    echo "$*" >>"$work/failures"
}

if ! (ulimit -v 200000 && exec "$tool" --version) >/dev/null 2>&1; then
    echo "SKIP: lcutil-sort cannot start under ulimit -v 200000 (a sanitizer build?)"
    exit 77
fi

# 300000 case variants of one 20-letter line: every 8-byte key is shared by
# many lines, so each worker's list of groups to sort again grows.
awk 'BEGIN {
    srand(11)
    for (i = 0; i < 300000; i++) {
        line = ""
        for (j = 1; j <= 20; j++) {
            c = substr("abcdefghijklmnopqrst", j, 1)
            line = line (rand() < 0.5 ? toupper(c) : c)
        }
        print line
    }
}' >"$work/input"
mkdir "$work/out-dir" "$work/tmp"

# probe LIMIT-KIB [OPTION...]: prints 0 (sorted) or 2 (out of memory);
# anything else fails.
probe() {
    local limit=$1 status found
    shift
    echo old >"$work/out-dir/out"
    (ulimit -v "$limit" && ulimit -c 0 && exec "$tool" --parallel=8 "$@" -T "$work/tmp" -o "$work/out-dir/out" \
        "$work/input") >"$work/stdout" 2>"$work/err"
    status=$?
    found=$(find "$work/tmp" "$work/out-dir" -mindepth 1 ! -name out)
    if [[ -n "$found" ]]; then
        fail "ulimit -v $limit: left $found"
        rm -f "$work/tmp"/* "$work/out-dir"/.??*
    fi
    [[ -s "$work/stdout" ]] && fail "ulimit -v $limit: wrote to standard output"
    case $status in
        0)
            cmp -s "$work/out-dir/out" "$work/expected" || fail "ulimit -v $limit: exit 0, wrong output"
            [[ -s "$work/err" ]] && fail "ulimit -v $limit: exit 0 with $(cat "$work/err")"
            ;;
        2)
            grep -q "^lcutil-sort: out of memory$" "$work/err" || fail "ulimit -v $limit: $(cat "$work/err")"
            [[ "$(cat "$work/out-dir/out")" == old ]] || fail "ulimit -v $limit: exit 2, the old file changed"
            ;;
        *)
            fail "ulimit -v $limit: exit status $status ($(head -c 300 "$work/err"))"
            status=2
            ;;
    esac
    echo "$status"
}

# search STEP-KIB [OPTION...]: every STEP from 6 MiB to 40 MiB, then between
# neighbours of different outcomes by halves.
search() {
    local step=$1 limit status previous_limit= previous_status= changes=0 low low_status high middle
    shift
    "$tool" --parallel=1 "$@" "$work/input" >"$work/expected" || fail "$* without a limit: exit status $?"
    for ((limit = 6144; limit <= 40960; limit += step)); do
        status=$(probe "$limit" "$@")
        if [[ -n "$previous_status" && "$status" != "$previous_status" ]]; then
            changes=$((changes + 1))
            low=$previous_limit low_status=$previous_status high=$limit
            while ((high - low > 8)); do
                middle=$(((low + high) / 2))
                if [[ "$(probe "$middle" "$@")" == "$low_status" ]]; then
                    low=$middle
                else
                    high=$middle
                fi
            done
        fi
        previous_limit=$limit previous_status=$status
    done
    ((changes > 0)) || fail "$* no limit from 6 to 40 MiB changed the outcome: the search tried nothing near the edge"
}

search 2048
# The keyed run shares the steps up to the sort; a coarser grid, the same
# search by halves at each change.
search 4096 -k1.3,1.14 -k1,1r

if [[ -s "$work/failures" ]]; then
    echo "$(wc -l <"$work/failures") check(s) failed" >&2
    exit 1
fi
echo "all lcutil-sort memory checks passed"
