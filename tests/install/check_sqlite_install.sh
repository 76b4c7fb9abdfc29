#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the SQLite part as its users get it: the extension's exports, the
# staged installation (the sqlite3 shell loading the extension; C programs
# built with find_package(lcUtil COMPONENTS sqlite) and with pkg-config), and
# the Debian packages unpacked.
#
#   check_sqlite_install.sh binaries EXTENSION-FILE ARCHIVE-FILE
#   check_sqlite_install.sh staged   SQLITE3 STAGE PREFIX WORK-DIR
#   check_sqlite_install.sh deb      SQLITE3 BUILD-DIR WORK-DIR
#   check_sqlite_install.sh missing-component BUILD-DIR PREFIX WORK-DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cc=${CC:-cc}

die() {
    echo "FAIL: $*" >&2
    exit 1
}

fresh_dir() {
    rm -rf "$1"
    mkdir -p "$1"
}

# The one file named $2 below $1.
find_one() {
    local found
    found=$(find "$1" -name "$2" -print)
    [[ -n "$found" && "$found" != *$'\n'* ]] || die "expected one $2 below $1, found: ${found:-none}"
    echo "$found"
}

# Loads the extension below the tree $2 into the shell $1 and checks the
# README's example; the tree's own liblcUtil is used when there is one.
load_in_shell() {
    local sqlite=$1 root=$2 extension output
    extension=$(find_one "$root" lcutil_sqlite.so)
    output=$(LD_LIBRARY_PATH=$(dirname "$(dirname "$extension")") "$sqlite" -bail :memory: 2>&1 <<SQL
.load "${extension%.so}"
CREATE TABLE files(name TEXT COLLATE LCUTIL);
INSERT INTO files VALUES ('readme'), ('_build'), ('Makefile'), ('[draft]'), ('README.md'), ('zlib');
SELECT name FROM files ORDER BY name;
SELECT lcutil_compare('ab', 'A');
SQL
    ) || die "the shell cannot use $extension: $output"
    [[ "$output" == $'Makefile\nreadme\nREADME.md\nzlib\n[draft]\n_build\n98' ]] || die "the shell printed: $output"
    echo "sqlite3 shell: .load ${extension#"$root"} works"
}

# Builds the C consumer with pkg-config against the tree $1, as if it were
# installed at its configured prefix, and runs it.
build_with_pkg_config() {
    local root=$1 work=$2 pc path flags extension
    pc=$(find_one "$root" lcUtil-sqlite.pc)
    path=$(dirname "$pc"):$(pkg-config --variable pc_path pkg-config)
    flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$path pkg-config --cflags --libs lcUtil-sqlite)
    echo "pkg-config --cflags --libs lcUtil-sqlite: $flags"
    extension=$(PKG_CONFIG_LIBDIR=$path pkg-config --variable=extension lcUtil-sqlite)
    [[ -f "$root$extension.so" ]] || die "pkg-config --variable=extension names $extension, not the extension"
    # shellcheck disable=SC2086 # the flags are meant to split into words
    "$cc" -std=c99 -Wall -Werror -o "$work/consumer" "$here/consumer_sqlite/main.c" $flags
    LD_LIBRARY_PATH=$(dirname "$(dirname "$pc")") "$work/consumer"
}

case ${1:-} in
binaries)
    extension=$2 archive=$3
    exported=$(nm -D --defined-only "$extension" | awk '$2 != "A" { print $3 }')
    [[ "$exported" == sqlite3_lcutilsqlite_init ]] || die "the extension exports:"$'\n'"$exported"
    needed=$(readelf -d "$extension" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    if grep -Eq 'libstdc\+\+|libsqlite3' <<<"$needed"; then
        die "the extension needs:"$'\n'"$needed"
    fi
    runtime=$(nm -u "$archive" | grep -E ' (_Z|__cxa_|__gxx_)' || true)
    [[ -z "$runtime" ]] || die "lcUtil::sqlite needs the C++ runtime:"$'\n'"$runtime"
    echo "extension: exports only sqlite3_lcutilsqlite_init, needs ${needed//$'\n'/ }; lcUtil::sqlite: plain C"
    ;;
staged)
    sqlite=$2 stage=$3 prefix=$4 work=$5
    fresh_dir "$work"
    load_in_shell "$sqlite" "$stage"
    cmake -S "$here/consumer_sqlite" -B "$work/find-package" -G Ninja -DCMAKE_PREFIX_PATH="$stage$prefix" \
        -DCMAKE_BUILD_TYPE=Release
    cmake --build "$work/find-package"
    LD_LIBRARY_PATH=$(dirname "$(find_one "$stage" lcUtil-sqlite.pc)")/.. "$work/find-package/consumer"
    mkdir -p "$work/pkg-config"
    build_with_pkg_config "$stage" "$work/pkg-config"
    ;;
missing-component)
    build=$2 prefix=$3 work=$4
    fresh_dir "$work"
    for component in Runtime Development; do
        DESTDIR=$work/stage cmake --install "$build" --component "$component" >/dev/null
    done
    status=0
    output=$(cmake -S "$here/consumer_sqlite" -B "$work/find-package" -G Ninja \
        -DCMAKE_PREFIX_PATH="$work/stage$prefix" 2>&1) || status=$?
    ((status != 0)) || die "find_package(lcUtil COMPONENTS sqlite) succeeded without the component"
    flat=$(tr -s ' \n' ' ' <<<"$output")
    [[ "$flat" == *"has no component sqlite (lcUtil::sqlite)"*"liblcutil-sqlite-dev"* ]] ||
        die "without the component, CMake said:"$'\n'"$output"
    echo "find_package(lcUtil COMPONENTS sqlite) without it names the component and its package"
    ;;
deb)
    sqlite=$2 build=$3 work=$4
    fresh_dir "$work"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" ||
        die "cpack failed: $(cat "$work/cpack.log")"
    shopt -s nullglob
    module=("$work"/packages/libsqlite3-mod-lcutil_*.deb)
    dev=("$work"/packages/liblcutil-sqlite-dev_*.deb)
    ((${#module[@]} == 1 && ${#dev[@]} == 1)) || die "expected libsqlite3-mod-lcutil and liblcutil-sqlite-dev"
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || "$cc" -print-multiarch)
    # Exactly these files, besides the package's documentation.
    files=$(dpkg-deb -c "${module[0]}" | awk '$1 !~ /^d/ { print $6 }' | grep -v '^\./usr/share/doc/' || true)
    [[ "$files" == "./usr/lib/$multiarch/sqlite3/lcutil_sqlite.so" ]] || die "libsqlite3-mod-lcutil holds:"$'\n'"$files"
    files=$(dpkg-deb -c "${dev[0]}" | awk '$1 !~ /^d/ { print $6 }' | grep -v '^\./usr/share/doc/' | sort || true)
    expected="./usr/include/lcUtil_sqlite.h
./usr/lib/$multiarch/cmake/lcUtil/lcUtilSqliteTargets-release.cmake
./usr/lib/$multiarch/cmake/lcUtil/lcUtilSqliteTargets.cmake
./usr/lib/$multiarch/liblcUtil_sqlite.a
./usr/lib/$multiarch/pkgconfig/lcUtil-sqlite.pc"
    [[ "$files" == "$expected" ]] || die "liblcutil-sqlite-dev holds:"$'\n'"$files"
    depends=$(dpkg-deb -f "${module[0]}" Depends)
    [[ "$depends" == *"liblcutil1 (>= "* ]] || die "libsqlite3-mod-lcutil depends on: $depends"
    suggests=$(dpkg-deb -f "${module[0]}" Suggests)
    [[ "$suggests" == sqlite3 ]] || die "libsqlite3-mod-lcutil suggests '$suggests', not sqlite3"
    depends=$(dpkg-deb -f "${dev[0]}" Depends)
    [[ "$depends" == *"liblcutil-dev (= "*"libsqlite3-dev"* ]] || die "liblcutil-sqlite-dev depends on: $depends"
    description=$(dpkg-deb -f "${module[0]}" Description)
    [[ "$description" == *"collation LCUTIL"* ]] || die "no extended description: $description"
    # A module without SONAME: no ldconfig call, no shlibs entry.
    control=$(dpkg-deb -I "${module[0]}")
    [[ "$control" != *postinst* && "$control" != *shlibs* ]] || die "libsqlite3-mod-lcutil: $control"
    # The extension from its package, with liblcutil1 beside it.
    runtime=("$work"/packages/liblcutil1_*.deb)
    ((${#runtime[@]} == 1)) || die "no liblcutil1 package"
    for deb in "${module[0]}" "${runtime[0]}"; do
        dpkg-deb -x "$deb" "$work/root"
    done
    load_in_shell "$sqlite" "$work/root"
    for deb in "$work"/packages/liblcutil-dev_*.deb "${dev[0]}"; do
        dpkg-deb -x "$deb" "$work/root"
    done
    mkdir -p "$work/build"
    build_with_pkg_config "$work/root" "$work/build"
    echo "deb: $(basename "${module[0]}") and $(basename "${dev[0]}") are complete"
    ;;
*)
    sed -n '3,11p' "$0" >&2
    exit 2
    ;;
esac
