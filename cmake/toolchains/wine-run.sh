#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine, quietly and without wine's debugger (a
# crash is a failure), in the wine prefix given.
# usage: wine-run.sh WINE-PREFIX PROGRAM [ARGUMENT...]
#        wine-run.sh WINE-PREFIX          (only makes the prefix and server ready)
#
# One wine server serves every program run this way, and stays up for a
# minute after the last one ends: a program started while a server shuts
# down fails to connect. The first run makes the prefix, then starts the
# server and wine's own services detached from its output, so that they
# hold no test's pipes. Lock file: WINE-PREFIX.lock.
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
shift
# A step that fails says so: its own output is discarded.
fail() {
    echo "wine-run.sh: $1 failed (status $2) in $WINEPREFIX" >&2
    exit 1
}
(
    flock 9 || fail "locking $WINEPREFIX.lock" $?
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine wineboot --init </dev/null >/dev/null 2>&1 9>&- || fail "making the prefix" $?
        wineserver --wait 9>&- || fail "waiting for the first server" $?
    fi
    if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
        wine wineboot </dev/null >/dev/null 2>&1 9>&- || fail "starting wine's services" $?
    fi
) 9>"$WINEPREFIX.lock" || exit 1
# Wine's loader process can fail in the host's ld.so as it exits ("Inconsistency
# detected by ld.so: dl-fini.c"), after the program has run, on a loaded machine:
# that failure is the emulator's, so the program runs once more. The program's
# standard error reaches ours after it ends.
if [ $# -gt 0 ]; then
    errors=$(mktemp)
    for attempt in 1 2; do
        status=0
        wine "$@" 2>"$errors" || status=$?
        if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ] || ! grep -q '^Inconsistency detected by ld.so' "$errors"; then
            break
        fi
        echo "wine-run.sh: wine's loader failed as it exited; running $1 again" >&2
    done
    cat "$errors" >&2
    rm -f "$errors"
    exit "$status"
fi
