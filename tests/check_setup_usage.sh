#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `./setup` without a command prints its usage, starting with what it does
# (not the file's license line), and exits 2; `./setup list GROUP` prints
# each group with the groups above it; `./setup group PRESET` knows every
# workflow preset and no other name.
#
#   check_setup_usage.sh SETUP CMAKE
set -euo pipefail

setup=$1 cmake=$2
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
# Every workflow preset has a group; an unknown name is refused.
listed=$(cd "$(dirname "$setup")" && "$cmake" --list-presets=workflow)
mapfile -t presets < <(sed -n 's/^  "\([^"]*\)".*/\1/p' <<<"$listed")
((${#presets[@]} > 1)) || die "cmake lists no workflow presets:"$'\n'"$listed"
for preset in "${presets[@]}"; do
    group=$("$setup" group "$preset") || die "./setup group $preset fails"
    [[ "$group" =~ ^(demo|test|package|ci)$ ]] || die "./setup group $preset prints '$group'"
done
status=0
"$setup" group no-such-preset 2>/dev/null || status=$?
((status == 2)) || die "./setup group no-such-preset exits $status, not 2"
echo "./setup: usage, cumulative groups, the group of each of ${#presets[@]} workflow presets"
