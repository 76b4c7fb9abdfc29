#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures lcUtil for one prefix, then reconfigures the same build folder
# for others, and installs each time: every library file, the CMake package,
# the pkg-config files and the SQLite extension must land in the one library
# folder CMAKE_INSTALL_LIBDIR names for that prefix, unless the user set a
# folder of their own, which must then be kept.
#
#   check_prefix_change.sh LCUTIL-SOURCE WORK-DIR
set -euo pipefail

source=$1 work=$2
build=$work/build

die() {
    echo "FAIL: $*" >&2
    exit 1
}

# The value of the cache entry $1 of the build folder.
cached() {
    local cache line
    cache=$(cat "$build/CMakeCache.txt")
    line=$(grep -E "^$1:[A-Z]+=" <<<"$cache" || true)
    echo "${line#*=}"
}

# The folders, relative to the prefix, that hold the named files below the
# staged prefix $1, one per file kind, and the folder it should be.
folders_of() {
    local root=$1 file dir
    for file in liblcUtil.so lcUtilConfig.cmake lcUtil.pc lcUtil-sqlite.pc lcutil_sqlite.so; do
        dir=$(find "$root" -name "$file" -printf '%h\n')
        [[ -n "$dir" ]] || continue # the SQLite part is optional
        [[ "$dir" != *$'\n'* ]] || die "more than one $file below $root:"$'\n'"$dir"
        dir=${dir#"$root"/}
        case $file in
        lcUtilConfig.cmake) dir=${dir%/cmake/lcUtil} ;;
        *.pc) dir=${dir%/pkgconfig} ;;
        lcutil_sqlite.so) dir=${dir%/sqlite3} ;;
        esac
        printf '%s %s\n' "$file" "$dir"
    done
}

# Configures for prefix $1 with the extra arguments, installs into a stage of
# its own, and checks that everything lies in one library folder.
install_for() {
    local prefix=$1 stage libdir listing wrong
    shift
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/configure.log" ||
        die "configure for $prefix failed: $(cat "$work/configure.log")"
    cmake --build "$build" >"$work/build.log" || die "build failed: $(cat "$work/build.log")"
    stage=$work/stage${prefix//\//-}
    rm -rf "$stage"
    DESTDIR=$stage cmake --install "$build" >"$work/install.log" || die "install failed: $(cat "$work/install.log")"
    libdir=$(cached CMAKE_INSTALL_LIBDIR)
    [[ -n "$libdir" ]] || die "no CMAKE_INSTALL_LIBDIR in the cache"
    listing=$(folders_of "$stage$prefix")
    [[ "$listing" == *"liblcUtil.so "* && "$listing" == *"lcUtil.pc "* ]] || die "incomplete install: $listing"
    wrong=$(awk -v libdir="$libdir" -v own="${OWN_PC_DIR:-}" \
        '!($1 ~ /\.pc$/ && own != "") && $2 != libdir' <<<"$listing")
    [[ -z "$wrong" ]] || die "prefix $prefix, library folder $libdir, but:"$'\n'"$wrong"
    echo "prefix $prefix: all in $libdir"$'\n'"$listing"
    STAGE=$stage$prefix
}

rm -rf "$work"
mkdir -p "$work"
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DLCUTIL_BUILD_TESTS=OFF -DLCUTIL_BUILD_SORT=OFF)

# /usr first (lib/<multiarch> on Debian), then a home prefix (lib), then
# back: each configure derives the folders again.
install_for /usr "${common[@]}"
install_for /opt/lcutil "${common[@]}"
install_for /usr

# A folder the user sets stays as set across a prefix change; the others
# still follow it.
OWN_PC_DIR=share/pkgconfig install_for /opt/lcutil -DLCUTIL_PKGCONFIG_DIR=share/pkgconfig
[[ -f "$STAGE/share/pkgconfig/lcUtil.pc" ]] || die "LCUTIL_PKGCONFIG_DIR=share/pkgconfig was not kept"
OWN_PC_DIR=share/pkgconfig install_for /usr
[[ -f "$STAGE/share/pkgconfig/lcUtil.pc" ]] || die "LCUTIL_PKGCONFIG_DIR=share/pkgconfig was lost on a prefix change"
echo "prefix changes: one library folder each time; a folder the user set is kept"
