#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package of the extension: its name, what it depends on, and
# that it holds the module, the control file and the SQL scripts where the
# server looks for them (pg_config's folders), and nothing else but its
# Debian documents and lintian overrides.
# usage: check_package.sh PACKAGE-DIR MAJOR PKGLIBDIR SHAREDIR
set -euo pipefail
packages=$1 major=$2 pkglibdir=$3 sharedir=$4
die() {
    echo "FAIL: $*" >&2
    exit 1
}
shopt -s nullglob
debs=("$packages"/postgresql-"$major"-lcutil_*.deb)
((${#debs[@]} == 1)) || die "expected one postgresql-$major-lcutil package in $packages"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
[[ $depends == *"postgresql-$major"* ]] || die "Depends lacks postgresql-$major: $depends"
[[ $(dpkg-deb -f "${debs[0]}" Section) == database ]] || die "section is not database"
files=$(dpkg-deb -c "${debs[0]}" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)
expected=$(printf '%s\n' ".$pkglibdir/lcutil.so" ".$sharedir/extension/lcutil--1.0.sql" ".$sharedir/extension/lcutil--1.0--1.1.sql" \
    ".$sharedir/extension/lcutil--1.1--1.2.sql" \
    ".$sharedir/extension/lcutil.control" "./usr/share/doc/postgresql-$major-lcutil/changelog.gz" \
    "./usr/share/doc/postgresql-$major-lcutil/copyright" \
    "./usr/share/lintian/overrides/postgresql-$major-lcutil" | LC_ALL=C sort)
[[ $files == "$expected" ]] || die "the package holds:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected"
echo "postgresql-$major-lcutil: $depends; ${files//$'\n'/ }"
