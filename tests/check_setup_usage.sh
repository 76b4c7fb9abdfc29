#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `./setup` without a command prints its usage, starting with what it does
# (not the file's license line), and exits 2; `./setup list GROUP` prints
# each group with the groups above it.
#
#   check_setup_usage.sh SETUP
set -euo pipefail

setup=$1
die() {
    echo "FAIL: $*" >&2
    exit 1
}

status=0
usage=$("$setup" 2>&1) || status=$?
((status == 2)) || die "./setup without a command exits $status, not 2"
[[ "$usage" == "Sets up "* ]] || die "the usage starts: ${usage%%$'\n'*}"
[[ "$usage" != *SPDX* && "$usage" == *"./setup list GROUP"* ]] || die "the usage is:"$'\n'"$usage"

# Each group holds the one before it, in order.
previous=""
for group in demo test package ci; do
    listed=$("$setup" list "$group")
    [[ "$listed" == "$previous"* ]] || die "group $group does not start with the groups above it"
    previous=$listed$'\n'
done
echo "./setup: usage and cumulative groups"
