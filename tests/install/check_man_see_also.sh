#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every page a SEE ALSO section of a package's manual pages names is one a
# user of that package has: a page of the package itself, or of a package it
# depends on, or of an Essential package; or else the section names the
# package that has it in the same clause, up to a semicolon ("strcmp (3) in
# the package manpages-dev;"). A page's
# package is one of the .debs beside it or, through dpkg -S, one installed on
# this machine; a page found in neither must be named with a package.
#
#   check_man_see_also.sh PACKAGES-DIR WORK-DIR
set -euo pipefail

packages=$1 work=$2
die() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
shopt -s nullglob
debs=("$packages"/*.deb)
((${#debs[@]} > 0)) || die "no .deb in $packages"
for deb in "${debs[@]}"; do
    dpkg-deb -x "$deb" "$work/$(dpkg-deb -f "$deb" Package)"
done

# The package of manual page $1 in section $2, or nothing.
owner_of() {
    local name=$1 section=$2 deb tree owner
    local -a found
    for deb in "${debs[@]}"; do
        tree=$work/$(dpkg-deb -f "$deb" Package)
        found=("$tree"/usr/share/man/man"$section"/"$name"."$section"*)
        if ((${#found[@]} > 0)); then
            dpkg-deb -f "$deb" Package
            return
        fi
    done
    owner=$(dpkg -S "/usr/share/man/man$section/$name.$section.gz" 2>/dev/null) || return 0
    echo "${owner%%:*}"
}

checked=0
for deb in "${debs[@]}"; do
    package=$(dpkg-deb -f "$deb" Package)
    depends=$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[,|]/ /g')
    for page in "$work/$package"/usr/share/man/man*/*; do
        [[ -L "$page" ]] && continue # a link to another page of the package
        case $page in
        *.gz) text=$(gzip -dc "$page") ;;
        *) text=$(cat "$page") ;;
        esac
        # The SEE ALSO section, one line, with troff's \- as -.
        see_also=$(awk '/^\.SH/ { inside = ($0 ~ /SEE ALSO/); next } inside' <<<"$text" |
            sed 's/\\-/-/g' | tr '\n' ' ')
        [[ -n "$see_also" ]] || continue
        # Each reference ".BR name (N)" and the words up to the next one.
        rest=$see_also
        while [[ "$rest" =~ \.BR\ ([^ ]+)\ \(([0-9])\)(.*) ]]; do
            name=${BASH_REMATCH[1]} section=${BASH_REMATCH[2]} rest=${BASH_REMATCH[3]}
            words=${rest%%;*} # the clause the reference is in
            owner=$(owner_of "$name" "$section")
            checked=$((checked + 1))
            if [[ "$owner" == "$package" || " $depends " == *" $owner "* ]]; then
                continue
            fi
            if [[ -n "$owner" && "$(dpkg-query -W -f='${Essential}' "$owner" 2>/dev/null || true)" == yes ]]; then
                continue
            fi
            if [[ -n "$owner" ]]; then
                [[ "$words" == *"in the package $owner"* ]] ||
                    die "${page##*/} of $package names $name($section), which is in $owner, a package" \
                        "$package does not depend on; name it: '$name ($section) in the package $owner'"
            else
                [[ "$words" =~ in\ the\ package\ [a-z0-9] ]] ||
                    die "${page##*/} of $package names $name($section), which no package here or on this" \
                        "machine has, without naming its package"
            fi
        done
    done
done
((checked > 0)) || die "no SEE ALSO reference in the manual pages of ${debs[*]}"
echo "SEE ALSO: $checked references, each of the package, a dependency or named with its package"
