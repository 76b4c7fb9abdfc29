#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lcutil-sort's exit status on its command line, against GNU sort's
# (LC_ALL=C sort -f -s with the same arguments) where GNU sort is installed,
# else against the statuses in the table: combinations GNU sort refuses,
# with its words for the refusals scripts look for; the obsolete key form
# +POS1 [-POS2], with its output, where and when GNU sort reads it (by
# _POSIX2_VERSION and POSIXLY_CORRECT); and GNU sort's options that
# lcutil-sort does not implement, which exit 2 naming the option.
# usage: lcutil_sort_status_test.sh PATH-TO-lcutil-sort
set -uo pipefail

tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
gnu=false
if [[ "$(sort --version 2>/dev/null)" == *"GNU coreutils"* ]]; then
    gnu=true
else
    echo "NOTE: no GNU sort here: statuses are checked against the table"
fi

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

printf 'b\na\n' >in
printf 'a\nb\n' >s
printf 'x b a\ny a b\nz c c\nw  b\n' >f

# The first line of an error message without the program's name and the
# hint at --help.
message() {
    head -n 1 "$1" | sed -e 's/^[^:]*: //' -e 's/ (try --help)$//'
}

# row STATUS KIND [NAME=VALUE...] -- ARGS...: ARGS exit with STATUS (GNU
# sort's where installed). KIND: "status" only; "message": also GNU sort's
# words (the first line); "output": also GNU sort's output; "ours": an
# option lcutil-sort does not implement, exit 2 with a message naming
# OPTION in NAME=VALUE form as unsupported=OPTION.
row() {
    local status=$1 kind=$2 expected named=""
    shift 2
    local -a environment=()
    while [[ $1 != -- ]]; do
        if [[ $1 == unsupported=* ]]; then
            named=${1#unsupported=}
        else
            environment+=("$1")
        fi
        shift
    done
    shift
    rm -f x y out
    env "${environment[@]}" "$tool" "$@" >ours.out 2>ours.err </dev/null
    local got=$?
    expected=$status
    if [[ $kind == ours ]]; then
        expected=2
        grep -q -- "$named" ours.err || fail "[$*]: the message does not name $named: $(cat ours.err)"
    elif $gnu; then
        rm -f x y out
        env "${environment[@]}" LC_ALL=C sort -f -s "$@" >gnu.out 2>gnu.err </dev/null
        expected=$?
        ((expected == status)) || fail "[$*]: the table says $status, GNU sort exits $expected"
        if [[ $kind == message && "$(message ours.err)" != "$(message gnu.err)" ]]; then
            fail "[$*]: '$(message ours.err)', GNU sort: '$(message gnu.err)'"
        fi
        if [[ $kind == output ]] && ! cmp -s ours.out gnu.out; then
            fail "[$*]: output differs from GNU sort's"
            diff gnu.out ours.out >&2
        fi
    fi
    ((got == expected)) || fail "[${environment[*]} $*]: exit status $got, expected $expected ($(cat ours.err))"
}

# The combinations GNU sort refuses, and some it does not.
row 2 message -- -o x -o y in
row 0 status -- -o x -o x in
row 2 message -- -c -C in
row 2 message -- -cC s
row 2 message -- -c --check=quiet in
row 0 status -- -CC s
row 0 status -- -c -c s
row 1 status -- -c -m in
row 1 status -- -cm in
row 0 status -- -c -u s
row 2 message -- -c -o x s
row 2 message -- -C -o x s
row 2 message -- -c s s
row 2 message -- -C s s
row 1 message -- --check= s
row 0 status -- --check=q s
row 0 status -- --check=sil s
row 1 status -- --check=d in
row 1 message -- --check=foo s
row 1 message -- --sort=foo in
row 0 status -- --rev in
row 0 status -- --st in
row 0 status -- --p=2 in
row 2 message -- --s in
row 2 message -- -x in
row 2 message -- --foo in
row 2 message -- -o
row 2 message -- --output
row 2 message -- -y
row 2 message -- --reverse=1 in
row 2 message -- -k0 in
row 2 message -- -t ab in
row 2 message -- -S x in
row 2 status -- --parallel=0 in
row 2 status -- --parallel=x in
row 2 message -- --compress-program=a --compress-program=b in
row 2 message -- --random-source=a --random-source=b in
row 2 status -- --batch-size=1 in
row 2 status -- --files0-from=x in
row 0 status -- --help -x
row 2 message -- -x --help
row 0 status -- -n --help
row 0 status -- --version --foo
# -y (Solaris) is ignored, with a value that is all digits.
row 0 output -- -y in
row 0 output -- -y0 in
row 0 output -- -y 5 in

# The obsolete key form: +POS1 counts fields and characters from 0, -POS2
# ends the key.
row 0 output -- +1 -2 f
row 0 output -- +1 f
row 0 output -- +0 -1 f
row 0 output -- +0 -0 f
row 0 output -- +2 -1 f
row 0 output -- +1.1 -2.1 f
row 0 output -- +1b -2b f
row 0 output -- "+ 1" -2 f
row 0 output -- -r +1 f
row 0 output -- +1 -2 -- f
row 2 message -- +1 -2x f
row 2 message -- +1x -2 f
row 2 status -- -- +1 -2 f
row 0 output _POSIX2_VERSION=199209 -- +1 f
row 0 output _POSIX2_VERSION=200809 -- +1 f
row 2 status _POSIX2_VERSION=200112 -- +1 f
row 2 status _POSIX2_VERSION=200808 -- +1 f
row 0 output _POSIX2_VERSION=200112 -- +1 -2 f
row 0 output _POSIX2_VERSION=x -- +1 f
row 0 output POSIXLY_CORRECT=1 -- +1 -2 f
row 2 status POSIXLY_CORRECT=1 _POSIX2_VERSION=200112 -- +1 -2 f
# POSIXLY_CORRECT: what follows a file is a file, but -o FILE in the
# obsolete usage.
row 2 status POSIXLY_CORRECT=1 -- f -r
row 0 status POSIXLY_CORRECT=1 -- f -o out
row 2 status POSIXLY_CORRECT=1 _POSIX2_VERSION=200112 -- f -o out

# GNU sort's options that lcutil-sort does not implement.
row 2 ours unsupported=-n -- -n in
row 2 ours unsupported=--numeric-sort -- --numeric-sort in
row 2 ours unsupported=--random-sort -- --random-sort in
row 2 ours unsupported=--sort=n -- --sort=n in
row 2 ours unsupported=-n -- -k1n in
row 2 ours unsupported=-n -- +0n in
row 2 ours unsupported=--debug -- --debug in
row 2 ours unsupported=--batch-size -- --batch-size=2 in
row 2 ours unsupported=--compress-program -- --compress-program=gzip in
row 2 ours unsupported=--files0-from -- --files0-from=in
row 2 ours unsupported=--random-source -- --random-source=in in

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all exit-status checks passed"
