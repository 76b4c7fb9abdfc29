#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package lcutil-sort that the debian_packages test built:
# its files, its dependencies (on the library package exactly when the
# program needs liblcUtil.so.1), its manual page, and the unpacked program
# sorting (with the unpacked library where it needs it).
#   check_sort_package.sh PACKAGE-DIR WORK-DIR DATA-DIR
set -euo pipefail

packages=$1 work=$2 data=$3

die() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
shopt -s nullglob
debs=("$packages"/lcutil-sort_*.deb)
runtime=("$packages"/liblcutil1_*.deb)
((${#debs[@]} == 1 && ${#runtime[@]} == 1)) || die "expected one lcutil-sort and one liblcutil1 package in $packages"
dpkg-deb -x "${debs[0]}" "$work/sort"
files=$(cd "$work/sort" && find . ! -type d | LC_ALL=C sort)
expected=$'./usr/bin/lcutil-sort\n./usr/share/doc/lcutil-sort/changelog.gz\n./usr/share/doc/lcutil-sort/copyright\n'
expected+='./usr/share/man/man1/lcutil-sort.1.gz'
[[ "$files" == "$expected" ]] || die "lcutil-sort holds:"$'\n'"$files"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
readelf -d "$work/sort/usr/bin/lcutil-sort" >"$work/dynamic" || die "readelf failed"
if grep -q 'NEEDED.*\[liblcUtil\.so\.1\]' "$work/dynamic"; then
    [[ "$depends" == *"liblcutil1 (>= "* ]] || die "lcutil-sort needs liblcUtil.so.1 but depends on '$depends'"
else
    [[ "$depends" != *liblcutil1* ]] || die "lcutil-sort needs no liblcUtil.so.1 but depends on '$depends'"
    [[ "$depends" == *libc6* ]] || die "lcutil-sort depends on '$depends', not on libc6"
fi
section=$(dpkg-deb -f "${debs[0]}" Section)
[[ "$section" == utils ]] || die "section '$section', not utils"
page=$(MANWIDTH=80 man -l "$work/sort/usr/share/man/man1/lcutil-sort.1.gz") || die "man -l failed"
[[ "$page" == *"LC_ALL=C sort -f -s"* ]] || die "the manual page does not render"

dpkg-deb -x "${runtime[0]}" "$work/sort"
library=$(dirname "$(find "$work/sort" -name 'liblcUtil.so.1' -print -quit)")
LD_LIBRARY_PATH=$library "$work/sort/usr/bin/lcutil-sort" "$data/sort_input.txt" >"$work/out"
cmp -s "$work/out" "$data/sort_expected.txt" || die "the packaged lcutil-sort sorts differently"
echo "lcutil-sort package: $(basename "${debs[0]}") is complete and sorts"
