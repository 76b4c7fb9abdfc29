#!/usr/bin/env bash
# Checks lcUtil as its users get it: installed into a prefix, found by CMake
# or pkg-config, built from source with add_subdirectory, its exported
# symbols, and its Debian packages unpacked.
#
#   check_install.sh install        BUILD-DIR STAGE     (DESTDIR=STAGE cmake --install)
#   check_install.sh find-package   STAGE PREFIX WORK-DIR
#   check_install.sh pkg-config     STAGE WORK-DIR
#   check_install.sh add-subdirectory LCUTIL-SOURCE WORK-DIR
#   check_install.sh exports        LIBRARY-FILE
#   check_install.sh deb            BUILD-DIR WORK-DIR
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

# The folder that holds lcUtil.pc below a prefix.
pkgconfig_dir() {
    local pc
    pc=$(find "$1" -name lcUtil.pc -print -quit)
    [[ -n "$pc" ]] || die "no lcUtil.pc below $1"
    dirname "$pc"
}

# Builds the C consumer with pkg-config against the staged tree $1, as if it
# were installed at its configured prefix, and runs it.
build_with_pkg_config() {
    local stage=$1 work=$2 pcdir flags
    pcdir=$(pkgconfig_dir "$stage")
    flags=$(PKG_CONFIG_SYSROOT_DIR=$stage PKG_CONFIG_LIBDIR=$pcdir pkg-config --cflags --libs lcUtil)
    echo "pkg-config --cflags --libs lcUtil: $flags"
    # shellcheck disable=SC2086 # the flags are meant to split into words
    "$cc" -std=c99 -Wall -Werror -o "$work/consumer" "$here/consumer_c/main.c" $flags
    LD_LIBRARY_PATH=$(dirname "$pcdir") DYLD_LIBRARY_PATH=$(dirname "$pcdir") "$work/consumer"
}

case ${1:-} in
install)
    fresh_dir "$3"
    DESTDIR=$3 cmake --install "$2"
    ;;
find-package)
    fresh_dir "$4"
    cmake -S "$here/consumer_c" -B "$4" -G Ninja -DCMAKE_PREFIX_PATH="$2$3" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$4"
    "$4/consumer"
    ;;
pkg-config)
    fresh_dir "$3"
    build_with_pkg_config "$2" "$3"
    ;;
add-subdirectory)
    fresh_dir "$3"
    cmake -S "$here/consumer_subdir" -B "$3" -G Ninja -DLCUTIL_SOURCE_DIR="$2" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$3"
    "$3/consumer"
    # As a subproject lcUtil builds neither its tests nor its examples.
    if cmake --build "$3" --target help | grep -Eq 'lcutil_tests|lcutil-sort'; then
        die "add_subdirectory also builds lcUtil's tests or examples"
    fi
    ;;
exports)
    library=$2
    case $library in
    *.so*)
        exported=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sort)
        expected=$'_VokCompareISOLatin1@@LCUTIL_1\n_VokNCompareISOLatin1@@LCUTIL_1'
        [[ "$exported" == "$expected" ]] || die "exported symbols are:"$'\n'"$exported"
        soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
        [[ "$soname" == liblcUtil.so.1 ]] || die "SONAME is '$soname'"
        echo "exports: the two entry points under LCUTIL_1; SONAME $soname"
        ;;
    *.a)
        undefined=$(nm -u "$library" | grep -E '^ *[UwvV] ' || true)
        [[ -z "$undefined" ]] || die "the static library refers to:"$'\n'"$undefined"
        echo "static library: nothing undefined"
        ;;
    *) die "unknown library kind: $library" ;;
    esac
    ;;
deb)
    build=$2 work=$3
    fresh_dir "$work"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages"
    shopt -s nullglob
    runtime=("$work"/packages/liblcutil1_*.deb)
    dev=("$work"/packages/liblcutil-dev_*.deb)
    ((${#runtime[@]} == 1 && ${#dev[@]} == 1)) || die "expected liblcutil1 and liblcutil-dev packages"
    for deb in "${runtime[0]}" "${dev[0]}"; do
        dpkg-deb -x "$deb" "$work/root"
    done
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || "$cc" -print-multiarch)
    lib=$work/root/usr/lib/$multiarch
    for file in usr/include/lcUtil.h \
        "usr/lib/$multiarch/liblcUtil.so.1.0.0" \
        "usr/lib/$multiarch/pkgconfig/lcUtil.pc" \
        "usr/lib/$multiarch/cmake/lcUtil/lcUtilConfig.cmake" \
        "usr/lib/$multiarch/cmake/lcUtil/lcUtilConfigVersion.cmake" \
        usr/share/man/man3/_VokCompareISOLatin1.3 \
        usr/share/man/man3/_VokNCompareISOLatin1.3; do
        [[ -f "$work/root/$file" ]] || die "missing /$file"
    done
    [[ "$(readlink "$lib/liblcUtil.so.1")" == liblcUtil.so.1.0.0 ]] || die "no SONAME link liblcUtil.so.1"
    [[ -L "$lib/liblcUtil.so" ]] || die "no development link liblcUtil.so"
    dpkg-deb -c "${runtime[0]}" | grep -q 'liblcUtil.so$' && die "runtime package holds the development link"
    dpkg-deb -c "${dev[0]}" | grep -q 'include/lcUtil.h' || die "development package lacks the header"
    dpkg-deb -f "${dev[0]}" Depends | grep -q 'liblcutil1 (= ' || die "liblcutil-dev does not depend on liblcutil1"
    dpkg-deb -I "${runtime[0]}" shlibs | grep -q '^liblcUtil 1 liblcutil1' || die "no shlibs entry for the SONAME"
    "$0" exports "$lib/liblcUtil.so.1.0.0"
    mkdir -p "$work/build"
    build_with_pkg_config "$work/root" "$work/build"
    MANWIDTH=80 man -l "$work/root/usr/share/man/man3/_VokCompareISOLatin1.3" | grep -q 'deciding position' ||
        die "the installed manual page does not render"
    echo "deb: $(basename "${runtime[0]}") and $(basename "${dev[0]}") are complete"
    ;;
dylib-exports)
    # check_install.sh dylib-exports LIBRARY-FILE (macOS)
    symbols=$(nm -gUj "$2")
    exported=$(sort <<<"$symbols")
    expected=$'__VokCompareISOLatin1\n__VokNCompareISOLatin1'
    [[ "$exported" == "$expected" ]] || die "exported symbols are:"$'\n'"$exported"
    echo "exports: the two entry points"
    ;;
dll-exports)
    # check_install.sh dll-exports DLL IMPORT-LIBRARY OBJDUMP NM
    dll=$2 implib=$3 objdump=$4 nm=$5
    expected=$'_VokCompareISOLatin1\n_VokNCompareISOLatin1'
    headers=$("$objdump" -p "$dll")
    exported=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' <<<"$headers" | sort)
    [[ "$exported" == "$expected" ]] || die "$dll exports:"$'\n'"$exported"
    symbols=$("$nm" "$implib")
    imports=$(sed -n 's/^.* I __imp_//p' <<<"$symbols" | sort)
    [[ "$imports" == "$expected" ]] || die "$implib imports:"$'\n'"$imports"
    echo "dll-exports: $(basename "$dll") exports the two entry points, $(basename "$implib") imports them"
    ;;
cross-find-package)
    # check_install.sh cross-find-package STAGE PREFIX WORK-DIR TOOLCHAIN-FILE EMULATOR...
    # The consumer is cross-built and run under EMULATOR, with lcUtil's DLL
    # (if any) copied beside it as a Windows installer would place it.
    stage=$2 prefix=$3 work=$4 toolchain=$5
    shift 5
    fresh_dir "$work"
    config=$(find "$stage$prefix" -name lcUtilConfig.cmake -print -quit)
    [[ -n "$config" ]] || die "no lcUtilConfig.cmake below $stage$prefix"
    cmake -S "$here/consumer_c" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DlcUtil_DIR="$(dirname "$config")" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$work"
    find "$stage$prefix" -name '*.dll' -exec cp {} "$work" \;
    "$@" "$work/consumer.exe"
    ;;
cross-add-subdirectory)
    # check_install.sh cross-add-subdirectory LCUTIL-SOURCE WORK-DIR TOOLCHAIN-FILE EMULATOR...
    # lcUtil as a subproject is a static library.
    source=$2 work=$3 toolchain=$4
    shift 4
    fresh_dir "$work"
    cmake -S "$here/consumer_subdir" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DLCUTIL_SOURCE_DIR="$source" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$work"
    [[ -f "$work/lcUtil/src/liblcUtil.a" ]] || die "the subproject did not build the static library"
    "$@" "$work/consumer.exe"
    ;;
*)
    sed -n '2,12p' "$0" >&2
    exit 2
    ;;
esac
