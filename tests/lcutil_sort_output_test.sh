#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What lcutil-sort -o FILE does with each kind of FILE (a symbolic link, a
# hard link, a file of another user, a read-only file, a folder that may not
# be written, a long name, a fifo, /dev/stdout), and that no signal, file
# size limit or failure leaves a file behind or the old FILE changed.
# GNU sort's behaviour is the reference where it is the same.
# usage: lcutil_sort_output_test.sh PATH-TO-lcutil-sort
set -uo pipefail

tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
uid=$(id -u)

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Each case in a folder of its own.
fresh() {
    rm -rf "$work/case"
    mkdir "$work/case"
    printf 'b\nC\na\n' >"$work/case/file"
}
printf 'a\nb\nC\n' >"$work/sorted"

# run NAME EXPECTED-STATUS ARGS...: the status, nothing on standard output
# unless asked, stderr in $work/err.
run() {
    local name=$1 expected=$2 status
    shift 2
    "$tool" "$@" >"$work/stdout" 2>"$work/err"
    status=$?
    [[ $status -eq $expected ]] || fail "$name: exit status $status, expected $expected ($(cat "$work/err"))"
}

# no_debris NAME FOLDER...: only the files of the case.
no_debris() {
    local name=$1 found
    shift
    found=$(find "$@" -name '*lcutil-sort*')
    [[ -z "$found" ]] || fail "$name: left $found"
}

# ---- where FILE is replaced, and where it is written through ----------------

# A symbolic link: the file it names is sorted, the link stays a link; a
# dangling link creates the file it names.
fresh
mkdir "$work/case/elsewhere"
mv "$work/case/file" "$work/case/elsewhere/target"
ln -s elsewhere/target "$work/case/link"
run "-o LINK" 0 -o "$work/case/link" "$work/case/link"
[[ -L "$work/case/link" ]] || fail "-o LINK: the link was replaced"
cmp -s "$work/case/elsewhere/target" "$work/sorted" || fail "-o LINK: the target is not sorted"
ln -s elsewhere/new "$work/case/dangling"
run "-o DANGLING-LINK" 0 -o "$work/case/dangling" "$work/case/link"
[[ -L "$work/case/dangling" ]] || fail "-o DANGLING-LINK: the link was replaced"
cmp -s "$work/case/elsewhere/new" "$work/sorted" || fail "-o DANGLING-LINK: no sorted target"
no_debris "-o LINK" "$work/case"

# A hard link: written through, so both names see the sorted lines and the
# inode stays; the file may be an input, with -m too.
fresh
ln "$work/case/file" "$work/case/other-name"
inode=$(stat -c %i "$work/case/file")
run "-o HARD-LINK" 0 -o "$work/case/file" "$work/case/file"
cmp -s "$work/case/other-name" "$work/sorted" || fail "-o HARD-LINK: the other name is not sorted"
[[ "$(stat -c %i "$work/case/file")" == "$inode" ]] || fail "-o HARD-LINK: a new inode"
printf 'B\nd\n' >"$work/case/merge-in"
printf 'a\nc\n' >"$work/case/file"
run "-m -o HARD-LINK" 0 -m -o "$work/case/file" "$work/case/merge-in" "$work/case/file"
[[ "$(cat "$work/case/other-name")" == "$(printf 'a\nB\nc\nd')" ]] || fail "-m -o HARD-LINK: $(cat "$work/case/file")"
# A failed run does not touch it.
printf 'b\na\n' >"$work/case/file"
run "-o HARD-LINK, input missing" 2 -o "$work/case/file" "$work/case/file" "$work/case/missing"
[[ "$(cat "$work/case/other-name")" == "$(printf 'b\na')" ]] || fail "-o HARD-LINK, input missing: file changed"
no_debris "-o HARD-LINK" "$work/case"

# A name of 250 bytes: the temporary name does not fit beside it, a shorter
# one does; FILE is still replaced only at the end.
fresh
long=$work/case/$(printf 'n%.0s' $(seq 1 250))
cp "$work/case/file" "$long"
run "-o LONG-NAME" 0 -o "$long" "$long"
cmp -s "$long" "$work/sorted" || fail "-o LONG-NAME: not sorted"
run "-o LONG-NAME, input missing" 2 -o "$long" "$long" "$work/case/missing"
cmp -s "$long" "$work/sorted" || fail "-o LONG-NAME, input missing: file changed"
no_debris "-o LONG-NAME" "$work/case"

# A fifo is written as the sort goes.
fresh
mkfifo "$work/case/fifo"
cat "$work/case/fifo" >"$work/from-fifo" &
reader=$!
run "-o FIFO" 0 -o "$work/case/fifo" "$work/case/file"
wait "$reader"
cmp -s "$work/from-fifo" "$work/sorted" || fail "-o FIFO: $(cat "$work/from-fifo")"
# /proc/self/fd/1 names standard output: a file is written through (not
# replaced: the caller's descriptor still sees it), a pipe too.
run "-o /proc/self/fd/1 to a file" 0 -o /proc/self/fd/1 "$work/case/file"
cmp -s "$work/stdout" "$work/sorted" || fail "-o /proc/self/fd/1 to a file: $(cat "$work/stdout")"
"$tool" -o /proc/self/fd/1 "$work/case/file" 2>"$work/err" | cat >"$work/piped"
cmp -s "$work/piped" "$work/sorted" || fail "-o /proc/self/fd/1 to a pipe: $(cat "$work/piped") $(cat "$work/err")"

# A folder: GNU sort's error.
run "-o FOLDER" 2 -o "$work/case" "$work/case/file"
grep -q "open failed: '$work/case': Is a directory" "$work/err" || fail "-o FOLDER: $(cat "$work/err")"

# /dev/stdout and /dev/fd/1 (links into /proc) only in a mount namespace of
# its own, on a /dev that is a tmpfs there: the machine's /dev is never used.
# A file bound over another there too.
namespace=()
if unshare -m true 2>/dev/null; then
    namespace=(unshare -m)
elif unshare -r -m true 2>/dev/null; then
    namespace=(unshare -r -m)
fi
if ((${#namespace[@]})); then
    fresh
    # shellcheck disable=SC2016 # expanded by the inner shell
    "${namespace[@]}" bash -c '
        mount -t tmpfs lcutil-sort-test /dev || exit 3
        ln -s /proc/self/fd/1 /dev/stdout && ln -s /proc/self/fd /dev/fd || exit 3
        "$1" -o /dev/stdout "$2" >"$3/to-file" || exit 4
        "$1" -o /dev/fd/1 "$2" | cat >"$3/to-pipe" || exit 5
        [[ -L /dev/stdout && -L /dev/fd ]] || exit 6
        [[ -z "$(find /dev -mindepth 1 ! -name stdout ! -name fd)" ]] || exit 7
        # A file bound over another (a mount point) cannot be renamed over:
        # it is written through.
        cp "$2" "$3/bound-source" && : >"$3/bound" && mount --bind "$3/bound-source" "$3/bound" || exit 8
        "$1" -o "$3/bound" "$3/bound" || exit 9
        [[ -z "$(find "$3" -maxdepth 1 -name "*lcutil-sort*")" ]] || exit 10
    ' namespace "$tool" "$work/case/file" "$work" 2>"$work/err"
    status=$?
    if [[ $status -eq 3 ]]; then
        echo "SKIP: /dev/stdout: no tmpfs over /dev in a mount namespace ($(cat "$work/err"))"
    else
        [[ $status -eq 0 ]] || fail "-o /dev/stdout: step $status failed ($(cat "$work/err"))"
        cmp -s "$work/to-file" "$work/sorted" || fail "-o /dev/stdout to a file: $(cat "$work/to-file")"
        cmp -s "$work/to-pipe" "$work/sorted" || fail "-o /dev/fd/1 to a pipe: $(cat "$work/to-pipe")"
        cmp -s "$work/bound-source" "$work/sorted" || fail "-o a mount point: $(cat "$work/bound-source")"
    fi
else
    echo "SKIP: -o /dev/stdout: unshare -m is not permitted here"
fi

# ---- owners, modes and permissions --------------------------------------------

# The mode is kept; as root, a user's file stays the user's.
fresh
chmod 640 "$work/case/file"
run "-o keeps the mode" 0 -o "$work/case/file" "$work/case/file"
[[ "$(stat -c %a "$work/case/file")" == 640 ]] || fail "-o: mode $(stat -c %a "$work/case/file"), not 640"
if [[ $uid -eq 0 ]]; then
    chown 65534:65534 "$work/case/file"
    printf 'b\na\n' >"$work/case/file"
    run "root: -o a user's file" 0 -o "$work/case/file" "$work/case/file"
    [[ "$(stat -c %u:%g:%a "$work/case/file")" == 65534:65534:640 ]] ||
        fail "root: -o a user's file: now $(stat -c %u:%g:%a "$work/case/file"), not 65534:65534:640"
    [[ "$(cat "$work/case/file")" == "$(printf 'a\nb')" ]] || fail "root: -o a user's file: not sorted"
else
    echo "SKIP: the owner of a user's file sorted by root: not root"
fi

# A read-only file: as for GNU sort, root writes it (and it stays read-only)
# and a user may not (see the user's cases below).
fresh
chmod 444 "$work/case/file"
cp -p "$work/case/file" "$work/case/gnu"
LC_ALL=C sort -f -s -o "$work/case/gnu" "$work/case/gnu" 2>/dev/null
gnu_status=$?
run "-o READ-ONLY" "$gnu_status" -o "$work/case/file" "$work/case/file"
cmp -s "$work/case/file" "$work/case/gnu" || fail "-o READ-ONLY: not GNU sort's result"
if [[ $gnu_status -eq 0 ]]; then
    [[ "$(stat -c %a "$work/case/file")" == 444 ]] || fail "-o READ-ONLY: mode $(stat -c %a "$work/case/file")"
fi
no_debris "-o READ-ONLY" "$work/case"

# A writable file in a folder that may not be written: written through
# (only a user is refused the folder; root replaces the file as usual).
fresh
chmod 555 "$work/case"
run "-o in a read-only folder" 0 -o "$work/case/file" "$work/case/file"
cmp -s "$work/case/file" "$work/sorted" || fail "-o in a read-only folder: not sorted"
printf 'b\na\n' >"$work/case/file"
run "-o in a read-only folder, input missing" 2 -o "$work/case/file" "$work/case/file" "$work/case/missing"
[[ "$(cat "$work/case/file")" == "$(printf 'b\na')" ]] || fail "-o in a read-only folder, input missing: changed"
chmod 755 "$work/case"
no_debris "-o in a read-only folder" "$work/case"

# A user's cases, also when the suite runs as root: then as the user 65534,
# with a copy of the program, where that user can reach the files (not
# below a folder of mode 700).
user_case=$work/user
mkdir "$user_case"
as_user=()
if [[ $uid -eq 0 ]]; then
    mkdir "$work/program"
    chmod 755 "$work" "$user_case" "$work/program"
    cp "$tool" "$work/program/lcutil-sort"
    user_tool=$work/program/lcutil-sort
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    printf 'b\na\n' >"$user_case/probe"
    if ! "${as_user[@]}" "$user_tool" "$user_case/probe" >/dev/null 2>&1; then
        as_user=(skip)
    fi
else
    user_tool=$tool
fi
if [[ "${as_user[*]}" == skip ]]; then
    echo "SKIP: a user's -o cases as root: user 65534 cannot run the program on a file in $user_case"
else
    # user_run NAME EXPECTED-STATUS ARGS...
    user_run() {
        local name=$1 expected=$2 status
        shift 2
        "${as_user[@]}" "$user_tool" "$@" >"$work/stdout" 2>"$work/err"
        status=$?
        [[ $status -eq $expected ]] || fail "$name: exit status $status, expected $expected ($(cat "$work/err"))"
    }
    mine() {
        if [[ $uid -eq 0 ]]; then chown 65534:65534 "$@"; fi
    }
    # The user's own read-only file: refused before any input is opened.
    mkdir "$user_case/own"
    printf 'b\na\n' >"$user_case/own/file"
    chmod 444 "$user_case/own/file"
    mine "$user_case/own" "$user_case/own/file"
    user_run "user: -o READ-ONLY" 2 -o "$user_case/own/file" "$user_case/own/missing"
    grep -q "open failed: '$user_case/own/file': Permission denied" "$work/err" ||
        fail "user: -o READ-ONLY: $(cat "$work/err")"
    [[ "$(cat "$user_case/own/file")" == "$(printf 'b\na')" ]] || fail "user: -o READ-ONLY: file changed"
    # A writable file in a folder the user may not write: written through,
    # the inode kept; a new file there is refused before any work.
    mkdir "$user_case/closed"
    printf 'b\na\n' >"$user_case/closed/file"
    mine "$user_case/closed/file"
    chmod 555 "$user_case/closed"
    inode=$(stat -c %i "$user_case/closed/file")
    user_run "user: -o in a read-only folder" 0 -o "$user_case/closed/file" "$user_case/closed/file"
    [[ "$(cat "$user_case/closed/file")" == "$(printf 'a\nb')" ]] || fail "user: -o in a read-only folder: not sorted"
    [[ "$(stat -c %i "$user_case/closed/file")" == "$inode" ]] || fail "user: -o in a read-only folder: new inode"
    user_run "user: -o new in a read-only folder" 2 -o "$user_case/closed/new" "$user_case/own/missing"
    grep -q "open failed: '$user_case/closed/new': Permission denied" "$work/err" ||
        fail "user: -o new in a read-only folder: $(cat "$work/err")"
    chmod 755 "$user_case/closed"
    # Another user's file that the user may write (through its group): the
    # owner stays, so it is written through (as root only: it needs two users).
    if [[ $uid -eq 0 ]]; then
        mkdir "$user_case/shared"
        chmod 777 "$user_case/shared"
        printf 'b\na\n' >"$user_case/shared/file"
        chown 0:65534 "$user_case/shared/file"
        chmod 664 "$user_case/shared/file"
        as_user=(setpriv --reuid=65534 --regid=65534 --groups=65534)
        user_run "user: -o another user's file" 0 -o "$user_case/shared/file" "$user_case/shared/file"
        [[ "$(stat -c %u:%g:%a "$user_case/shared/file")" == 0:65534:664 ]] ||
            fail "user: -o another user's file: now $(stat -c %u:%g:%a "$user_case/shared/file")"
        [[ "$(cat "$user_case/shared/file")" == "$(printf 'a\nb')" ]] || fail "user: -o another user's file: not sorted"
    fi
    rm -f "$user_case/probe"
    no_debris "user" "$user_case"
fi

# ---- failures, limits and signals ------------------------------------------------

# Lines enough for several runs through -T with -S 64K.
for i in $(seq 1 20000); do
    printf 'line %05d of the input to sort\n' $(((i * 7919) % 20000))
done >"$work/big"
mkdir "$work/out-dir" "$work/tmp"
cp "$work/big" "$work/out-dir/keep"
# no_leftovers NAME: the old -o file whole, nothing else in its folder or -T.
no_leftovers() {
    local found
    found=$(find "$work/tmp" "$work/out-dir" -mindepth 1 ! -name keep)
    [[ -z "$found" ]] || fail "$1: left $found"
    cmp -s "$work/out-dir/keep" "$work/big" || fail "$1: the old -o file changed"
}

# A file size limit is a write error, not a silent death by SIGXFSZ.
(ulimit -f 100 && exec "$tool" -o "$work/out-dir/keep" "$work/big" "$work/big") >/dev/null 2>"$work/err"
status=$?
[[ $status -eq 2 ]] || fail "ulimit -f: exit status $status, expected 2"
grep -q "error writing '$work/out-dir/keep': File too large" "$work/err" || fail "ulimit -f: $(cat "$work/err")"
no_leftovers "ulimit -f"

# A signal while the input is still being read, held open through a fifo:
# the program dies of it (or of kill -9), and leaves nothing. The -o file
# is open from the start: its descriptor in /proc tells that the program
# has begun, and the input written to the fifo tells that it is reading.
mkfifo "$work/fifo"
# open_in PID FOLDER: whether PID has a file of FOLDER open.
open_in() {
    local link
    for link in /proc/"$1"/fd/*; do
        [[ "$(readlink "$link" 2>/dev/null)" == "$2"/* ]] && return 0
    done
    return 1
}
named_temp=0
if [[ -d /proc/self/fd ]]; then
    for signal in TERM INT HUP QUIT ALRM USR1 USR2 XCPU VTALRM PROF KILL; do
        if [[ $signal == KILL ]] && ((named_temp)); then
            echo "SKIP: kill -9: this file system has no files without a name (O_TMPFILE)"
            continue
        fi
        (trap - INT QUIT && ulimit -c 0 && exec "$tool" -S 64K -T "$work/tmp" -o "$work/out-dir/keep" \
            <"$work/fifo") 2>"$work/err" &
        pid=$!
        exec 3>"$work/fifo"
        cat "$work/big" >&3
        started=0
        for _ in $(seq 1 600); do
            if open_in "$pid" "$work/out-dir"; then
                started=1
                break
            fi
            sleep 0.05
        done
        ((started)) || fail "SIG$signal: no -o file open within 30 seconds"
        [[ -n "$(find "$work/out-dir" -name '.keep.lcutil-sort.*')" ]] && named_temp=1
        kill -s "$signal" "$pid"
        wait "$pid" 2>/dev/null # (not the shell's report of the signal)
        status=$?
        exec 3>&-
        expected=$((128 + $(kill -l "$signal")))
        [[ $status -eq $expected ]] || fail "SIG$signal: exit status $status, expected $expected ($(cat "$work/err"))"
        no_leftovers "SIG$signal"
    done
else
    echo "SKIP: signals: no /proc/PID/fd to see the program start"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all lcutil-sort -o checks passed"
