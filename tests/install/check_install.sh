#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks lcUtil as its users get it: installed into a prefix, found by CMake
# or pkg-config, built from source with add_subdirectory, its exported
# symbols, and its Debian packages unpacked.
#
#   check_install.sh install        BUILD-DIR STAGE     (DESTDIR=STAGE cmake --install)
#   check_install.sh find-package   STAGE PREFIX WORK-DIR
#   check_install.sh pkg-config     STAGE WORK-DIR
#   check_install.sh add-subdirectory LCUTIL-SOURCE WORK-DIR
#   check_install.sh build-type     LCUTIL-SOURCE WORK-DIR
#   check_install.sh exports        LIBRARY-FILE
#   check_install.sh deb            BUILD-DIR WORK-DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cc=${CC:-cc}
cxx=${CXX:-c++}

die() {
    echo "FAIL: $*" >&2
    exit 1
}

# Stops, naming the tool and its Debian package, when tool $1 is missing.
need() {
    command -v "$1" >/dev/null || die "$1 is missing (Debian package $2)"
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

# Builds the C and the C++ consumer with pkg-config against the staged tree
# $1, as if it were installed at its configured prefix, and runs them.
build_with_pkg_config() {
    local stage=$1 work=$2 pcdir flags version major minor patch
    need pkg-config pkg-config
    pcdir=$(pkgconfig_dir "$stage")
    flags=$(PKG_CONFIG_SYSROOT_DIR=$stage PKG_CONFIG_LIBDIR=$pcdir pkg-config --cflags --libs lcUtil)
    version=$(PKG_CONFIG_LIBDIR=$pcdir pkg-config --modversion lcUtil)
    echo "pkg-config --cflags --libs lcUtil: $flags; --modversion: $version"
    IFS=. read -r major minor patch <<<"$version"
    # shellcheck disable=SC2086 # the flags are meant to split into words
    "$cc" -std=c99 -Wall -Werror -o "$work/consumer" "$here/consumer_c/main.c" $flags \
        -DLCUTIL_EXPECTED_MAJOR="$major" -DLCUTIL_EXPECTED_MINOR="$minor" -DLCUTIL_EXPECTED_PATCH="$patch"
    LD_LIBRARY_PATH=$(dirname "$pcdir") DYLD_LIBRARY_PATH=$(dirname "$pcdir") "$work/consumer"
    # shellcheck disable=SC2086
    "$cxx" -std=c++17 -Wall -Werror -o "$work/consumer_cxx" "$here/consumer_cxx/main.cpp" $flags
    LD_LIBRARY_PATH=$(dirname "$pcdir") DYLD_LIBRARY_PATH=$(dirname "$pcdir") "$work/consumer_cxx"

    # A shared library outside the linker's path: the program does not start
    # without LD_LIBRARY_PATH, and does with the rpath docs/install.md gives.
    local libdir
    libdir=$stage$(PKG_CONFIG_LIBDIR=$pcdir pkg-config --variable=libdir lcUtil)
    if [[ -e "$libdir/liblcUtil.so" && "$(uname -s)" == Linux ]]; then
        # (unless this machine has the library installed at that prefix)
        if [[ ! -e "${libdir#"$stage"}/liblcUtil.so.1" ]] && env -u LD_LIBRARY_PATH "$work/consumer" >/dev/null 2>&1; then
            die "a program linked against $libdir starts without LD_LIBRARY_PATH or an rpath"
        fi
        # shellcheck disable=SC2086
        "$cc" -std=c99 -Wall -Werror -o "$work/consumer_rpath" "$here/consumer_c/main.c" $flags \
            -Wl,-rpath,"$libdir" \
            -DLCUTIL_EXPECTED_MAJOR="$major" -DLCUTIL_EXPECTED_MINOR="$minor" -DLCUTIL_EXPECTED_PATCH="$patch"
        env -u LD_LIBRARY_PATH "$work/consumer_rpath"
        echo "a shared library in a prefix: not found without LD_LIBRARY_PATH, found through the rpath"
    fi
}

case ${1:-} in
install)
    fresh_dir "$3"
    DESTDIR=$3 cmake --install "$2"
    ;;
find-package)
    fresh_dir "$4"
    for consumer in consumer_c consumer_cxx; do
        cmake -S "$here/$consumer" -B "$4/$consumer" -G Ninja -DCMAKE_PREFIX_PATH="$2$3" -DCMAKE_BUILD_TYPE=Release
        cmake --build "$4/$consumer"
        "$4/$consumer/consumer"
    done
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
    targets=$(cmake --build "$3" --target help)
    if grep -Eq 'lcutil_tests|lcutil-sort' <<<"$targets"; then
        die "add_subdirectory also builds lcUtil's tests or examples"
    fi
    ;;
build-type)
    # Configured without a build type, lcUtil on its own builds Release; a
    # project that adds it keeps its own (here none).
    fresh_dir "$3"
    cmake -S "$2" -B "$3/top-level" -G Ninja -DLCUTIL_BUILD_TESTS=OFF -DLCUTIL_BUILD_EXAMPLES=OFF \
        -DLCUTIL_BUILD_SORT=OFF -DLCUTIL_INSTALL=OFF -DLCUTIL_BUILD_SQLITE=OFF -DLCUTIL_BUILD_POSTGRESQL=OFF
    cmake -S "$here/consumer_subdir" -B "$3/subproject" -G Ninja -DLCUTIL_SOURCE_DIR="$2"
    top=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$3/top-level/CMakeCache.txt")
    sub=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$3/subproject/CMakeCache.txt")
    [[ "$top" == Release ]] || die "lcUtil on its own, without a build type, builds '$top'"
    [[ -z "$sub" ]] || die "add_subdirectory(lcUtil) set the including project's build type to '$sub'"
    echo "build type: Release by default at the top level, the including project's own below it"
    ;;
exports)
    library=$2
    need nm binutils
    need readelf binutils
    case $library in
    *.so*)
        exported=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | LC_ALL=C sort)
        expected=$'_VokCompareISOLatin1@@LCUTIL_1\n_VokNCompareISOLatin1@@LCUTIL_1'
        [[ "$exported" == "$expected" ]] || die "exported symbols are:"$'\n'"$exported"
        soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
        [[ "$soname" == liblcUtil.so.1 ]] || die "SONAME is '$soname'"
        echo "exports: the two entry points under LCUTIL_1; SONAME $soname"
        ;;
    *.a)
        # nm's own failure must not read as "nothing undefined".
        symbols=$(nm -u "$library")
        undefined=$(grep -E '^ *[UwvV] ' <<<"$symbols" || true)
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
    # Each package has a synopsis of its own (apt search shows them).
    synopses=""
    for deb in "$work"/packages/*.deb; do
        description=$(dpkg-deb -f "$deb" Description)
        synopses+="${description%%$'\n'*}"$'\n'
    done
    duplicates=$(sort <<<"$synopses" | uniq -d)
    [[ -z "$duplicates" ]] || die "packages share the synopsis:"$'\n'"$duplicates"
    version=$(dpkg-deb -f "${runtime[0]}" Version)
    # Each package on its own, and both together as they are installed.
    dpkg-deb -x "${runtime[0]}" "$work/runtime"
    dpkg-deb -x "${dev[0]}" "$work/dev"
    for deb in "${runtime[0]}" "${dev[0]}"; do
        dpkg-deb -x "$deb" "$work/root"
    done
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || "$cc" -print-multiarch)
    lib=$work/root/usr/lib/$multiarch
    # The runtime package holds the library, its SONAME link and its Debian
    # documents, nothing else: no development link, header or CMake files.
    runtime_files=$(cd "$work/runtime" && find . ! -type d | LC_ALL=C sort)
    expected=$'./usr/lib/'"$multiarch"$'/liblcUtil.so.1\n./usr/lib/'"$multiarch/liblcUtil.so.$version"$'\n'
    expected+=$'./usr/share/doc/liblcutil1/changelog.gz\n./usr/share/doc/liblcutil1/copyright\n'
    expected+='./usr/share/lintian/overrides/liblcutil1'
    [[ "$runtime_files" == "$expected" ]] || die "the runtime package holds:"$'\n'"$runtime_files"
    [[ -f "$work/dev/usr/include/lcUtil.h" ]] || die "development package lacks the header"
    [[ -L "$work/dev/usr/lib/$multiarch/liblcUtil.so" ]] || die "development package lacks the link liblcUtil.so"
    for file in usr/include/lcUtil.h usr/include/lcUtil.hpp usr/include/lcutil/fold_vector.hpp \
        "usr/lib/$multiarch/liblcUtil.so.$version" \
        "usr/lib/$multiarch/pkgconfig/lcUtil.pc" \
        "usr/lib/$multiarch/cmake/lcUtil/lcUtilConfig.cmake" \
        "usr/lib/$multiarch/cmake/lcUtil/lcUtilConfigVersion.cmake" \
        usr/share/man/man3/_VokCompareISOLatin1.3.gz \
        usr/share/man/man3/_VokNCompareISOLatin1.3.gz \
        usr/share/doc/liblcutil1/copyright usr/share/doc/liblcutil1/changelog.gz \
        usr/share/doc/liblcutil-dev/copyright usr/share/doc/liblcutil-dev/changelog.gz \
        usr/share/lintian/overrides/liblcutil1; do
        [[ -f "$work/root/$file" ]] || die "missing /$file"
    done
    gzip -t "$work"/root/usr/share/man/man3/*.gz "$work"/root/usr/share/doc/*/changelog.gz ||
        die "a compressed file is damaged"
    [[ "$(readlink "$lib/liblcUtil.so.1")" == liblcUtil.so.$version ]] || die "no SONAME link liblcUtil.so.1"
    # Each listing is captured first: grep -q would end a pipe early.
    dev_depends=$(dpkg-deb -f "${dev[0]}" Depends)
    runtime_shlibs=$(dpkg-deb -I "${runtime[0]}" shlibs)
    [[ "$dev_depends" == *"liblcutil1 (= "* ]] || die "liblcutil-dev depends on '$dev_depends', not on liblcutil1"
    [[ "$runtime_shlibs" == "liblcUtil 1 liblcutil1"* ]] || die "no shlibs entry for the SONAME: $runtime_shlibs"
    mkdir -p "$work/control"
    dpkg-deb -e "${runtime[0]}" "$work/control"
    [[ "$(cat "$work/control/triggers")" == "activate-noawait ldconfig" ]] || die "no ldconfig trigger"
    for script in preinst postinst prerm postrm; do
        [[ ! -e "$work/control/$script" ]] || die "liblcutil1 has a $script script"
    done
    "$0" exports "$lib/liblcUtil.so.$version"
    mkdir -p "$work/build"
    build_with_pkg_config "$work/root" "$work/build"
    page=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man3/_VokCompareISOLatin1.3.gz") ||
        die "man -l failed on the installed manual page"
    [[ "$page" == *"deciding position"* ]] || die "the installed manual page does not render"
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
    sed -n '3,12p' "$0" >&2
    exit 2
    ;;
esac
