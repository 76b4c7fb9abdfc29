#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs Debian's lintian on every .deb in PACKAGE-DIR: any error or warning
# fails; info tags are shown too. Overrides shipped in a package (each with
# its reason) are honoured. Exits 77 (a skip) when lintian is not installed.
#
#   check_lintian.sh PACKAGE-DIR
set -euo pipefail

command -v lintian >/dev/null || {
    echo "SKIP: lintian not found (Debian package lintian)"
    exit 77
}
shopt -s nullglob
debs=("$1"/*.deb)
((${#debs[@]} > 0)) || {
    echo "FAIL: no .deb in $1" >&2
    exit 1
}
status=0
lintian --fail-on error,warning --display-info "${debs[@]}" || status=$?
if ((status != 0)); then
    echo "FAIL: lintian reports errors or warnings (exit status $status)" >&2
    exit 1
fi
echo "lintian: no errors or warnings in ${debs[*]##*/}"
