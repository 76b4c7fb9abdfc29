#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/check-links on a small tree of pages: links to files, folders and
# headings that exist pass (GitHub's anchors: code spans, punctuation and a
# repeated heading); a missing file, a missing heading and a missing heading
# on the page itself each fail with their line, also for a link over a line
# break; links inside code are not checked, nor pages in a build folder of
# any name (one holding CMakeCache.txt). The findings go to stdout before
# the summary on stderr, also when both are one file and Python buffers
# (the test runs without PYTHONUNBUFFERED, as a user's shell does).
#
# usage: check_links_test.sh PYTHON3 CHECK-LINKS WORK-DIR
set -euo pipefail
python=$1 tool=$2 work=$3

fail() {
    echo "check_links_test: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work/good/docs" "$work/good/build/junk" "$work/good/cmake-build-debug/tests" "$work/bad/docs"

cat >"$work/good/README.md" <<'PAGE'
# Title

See [the API](docs/api.md#the-two-functions), [why](docs/api.md#why-not-strcasecmp),
[the second](docs/api.md#notes-1), [a folder](docs/), [top](#title),
![plot](docs/plot.png "a plot"), [web](https://example.org/missing.md) and
[mail](mailto:someone@example.org).

[ref]: docs/api.md#sqlite-the-collation-lcutil

```sh
cat [not a link](missing.md)
```

`[not a link either](missing.md)`, nor `this one over
[two lines](missing.md)`.
PAGE
cat >"$work/good/docs/api.md" <<'PAGE'
# API

## The two functions

## Why not `strcasecmp`

## SQLite: the collation `LCUTIL`

## Notes

## Notes

Back to the [front page](../README.md) and [from the top](/README.md#title).
PAGE
touch "$work/good/docs/plot.png"
echo '[broken](nowhere.md)' >"$work/good/build/junk/skipped.md"
touch "$work/good/cmake-build-debug/CMakeCache.txt"
echo '[broken](nowhere.md)' >"$work/good/cmake-build-debug/tests/skipped.md"

"$python" "$tool" "$work/good" >"$work/good.out" 2>&1 || fail "a good tree failed: $(cat "$work/good.out")"

cat >"$work/bad/README.md" <<'PAGE'
# Title

[fine](docs/page.md#a-heading)
[no file](docs/gone.md)
[no heading](docs/page.md#no-such-heading)
[no heading here](#elsewhere)
[repeat too far](docs/page.md#a-heading-1)
A link whose text goes on [over
two lines](docs/gone-too.md).
PAGE
printf '# Page\n\n## A heading\n' >"$work/bad/docs/page.md"

status=0
env -u PYTHONUNBUFFERED "$python" "$tool" "$work/bad" >"$work/bad.out" 2>&1 || status=$?
output=$(cat "$work/bad.out")
[[ $status -eq 1 ]] || fail "a tree with broken links gave status $status: $output"
expected=$'README.md:4: docs/gone.md: no file docs/gone.md
README.md:5: docs/page.md#no-such-heading: no heading with the anchor #no-such-heading
README.md:6: #elsewhere: no heading with the anchor #elsewhere
README.md:7: docs/page.md#a-heading-1: no heading with the anchor #a-heading-1
README.md:8: docs/gone-too.md: no file docs/gone-too.md
check-links: 5 broken link(s)'
[[ "$output" == "$expected" ]] || fail "unexpected report:
$output"
# Each stream on its own: the findings on stdout, the summary on stderr.
env -u PYTHONUNBUFFERED "$python" "$tool" "$work/bad" >"$work/bad.stdout" 2>"$work/bad.stderr" || true
[[ "$(cat "$work/bad.stdout")" == "${expected%$'\n'*}" ]] || fail "unexpected findings: $(cat "$work/bad.stdout")"
[[ "$(cat "$work/bad.stderr")" == "check-links: 5 broken link(s)" ]] || fail "unexpected summary: $(cat "$work/bad.stderr")"
echo "check_links_test: passed"
