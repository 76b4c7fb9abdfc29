#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A missing tool is named, with its Debian package: ./setup without
# dpkg-query, and the pkg-config consumer check without pkg-config, each run
# with a PATH that holds only the few commands they use before the check.
#
#   check_missing_tools.sh LCUTIL-SOURCE WORK-DIR
set -euo pipefail

source=$1 work=$2
die() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/bin"
for tool in rm mkdir dirname; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
bash=$(command -v bash)

# expect_failure WANTED COMMAND...: COMMAND fails and its output holds WANTED.
expect_failure() {
    local wanted=$1 output status=0
    shift
    output=$(PATH=$work/bin "$@" 2>&1) || status=$?
    ((status != 0)) || die "$* succeeded without its tool"
    [[ "$output" == *"$wanted"* ]] || die "$* does not say '$wanted'; it says:"$'\n'"$output"
    echo "$wanted"
}

expect_failure "dpkg-query is missing" "$bash" "$source/setup" install demo
expect_failure "pkg-config is missing (Debian package pkg-config)" \
    "$bash" "$source/tests/install/check_install.sh" pkg-config "$work/stage" "$work/pkg-config"
