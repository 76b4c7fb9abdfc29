#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the source release with CPack, checks that it holds exactly the files
# git tracks (in a git checkout) and that its MANIFEST lists them, then
# unpacks it into a fresh folder, configures an optimized build, builds the
# unit tests and runs them. The unpacked release, with a user's file planted
# beside its own, makes a release again: the same files, the user's left out.
#
#   check_source_release.sh BUILD-DIR SOURCE-DIR VERSION WORK-DIR
set -euo pipefail

build=$1 source=$2 version=$3 work=$4
die() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackSourceConfig.cmake" -B "$work/packages"
tarball=$work/packages/lcUtil-$version.tar.gz
[[ -f "$tarball" ]] || die "no $tarball"

# The files of release $1, one path a line, sorted.
files_of() {
    tar -tzf "$1" | grep -v '/$' | sed "s|^lcUtil-$version/||" | LC_ALL=C sort
}
packaged=$(files_of "$tarball")
manifest=$(tar -xzOf "$tarball" "lcUtil-$version/MANIFEST" | LC_ALL=C sort)
[[ "$manifest" == "$(grep -vx MANIFEST <<<"$packaged")" ]] ||
    die "MANIFEST does not list the release's files:"$'\n'"$(diff <(echo "$manifest") <(echo "$packaged") || true)"
if command -v git >/dev/null && [[ -e "$source/.git" ]]; then
    tracked=$(cd "$source" && git -c core.quotePath=off ls-files --cached |
        while IFS= read -r path; do if [[ -e "$path" ]]; then printf '%s\n' "$path"; fi; done | LC_ALL=C sort)
    expected=$(printf '%s\nMANIFEST\n' "$tracked" | grep -vx '' | LC_ALL=C sort -u)
    [[ "$packaged" == "$expected" ]] ||
        die "the release differs from the tracked files:"$'\n'"$(diff <(echo "$expected") <(echo "$packaged") || true)"
    echo "source release: the $(wc -l <<<"$packaged") tracked files and their MANIFEST"
else
    echo "source release: $(wc -l <<<"$packaged") files and their MANIFEST (not a git checkout, so not compared with git)"
fi

tar -xzf "$tarball" -C "$work"
tree=$work/lcUtil-$version
# A user's files beside the release's own do not fail its SPDX check.
if command -v python3 >/dev/null; then
    printf 'notes\n' >"$tree/my-notes"
    printf 'echo hello\n' >"$tree/try.sh"
    python3 "$tree/tools/add-spdx" --check "$tree" || die "the SPDX check fails in the unpacked release"
    rm "$tree/my-notes" "$tree/try.sh"
fi
cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLCUTIL_BUILD_SORT=OFF -DLCUTIL_INSTALL=OFF
cmake --build "$work/build" --target lcutil_tests
"$work/build/tests/lcutil_tests" --gtest_brief=1
ctest --test-dir "$work/build" --output-on-failure -R '^version_macros$'

# A release made from the unpacked release holds the same files: first by
# its MANIFEST, with a user's file beside them; then, its MANIFEST gone (a
# tree exported without git), by walking the tree, where a build folder of
# any name is left out.
cmake -S "$tree" -B "$tree/b" -G Ninja -DLCUTIL_BUILD_TESTS=OFF -DLCUTIL_BUILD_EXAMPLES=OFF \
    -DLCUTIL_BUILD_SORT=OFF -DLCUTIL_BUILD_SQLITE=OFF -DLCUTIL_BUILD_POSTGRESQL=OFF >"$work/again.log"
printf 'notes\n' >"$tree/my-notes"
for step in by-manifest by-walk; do
    if [[ $step == by-walk ]]; then
        rm "$tree/MANIFEST" "$tree/my-notes"
    fi
    cpack --config "$tree/b/CPackSourceConfig.cmake" -B "$work/$step" >>"$work/again.log"
    again=$(files_of "$work/$step/lcUtil-$version.tar.gz")
    [[ "$again" == "$packaged" ]] ||
        die "the release made from the unpacked release ($step) differs:"$'\n'"$(diff <(echo "$packaged") <(echo "$again") || true)"
done
echo "source release: lcUtil-$version.tar.gz builds, passes its unit tests and makes the same release again"
