#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes about BYTES bytes of a file list to standard output: one row per
file installed by this machine's Debian packages (from /var/lib/dpkg/info),
as name, folder, size, owner (the package). The rows are repeated in a new
shuffled order each time, each row in one of four cases (as is, upper,
lower, swapped) at random: the keyed input of bench/sort-vs-gnu. The same
SEED gives the same bytes on the same machine.

  comma: name,folder,size,owner          (sort -t, -k2,2 ...)
  blank: owner  size  folder  name, in columns padded with blanks (sort -b -k3 ...)

usage: sort_table.py BYTES comma|blank [SEED]
"""

import glob
import os
import random
import sys


def real_rows():
    rows = []
    for listing in sorted(glob.glob("/var/lib/dpkg/info/*.list")):
        owner = os.path.basename(listing)[: -len(".list")].split(":")[0]
        with open(listing, "rb") as paths:
            for path in paths.read().splitlines():
                folder, _, name = path.rpartition(b"/")
                if not name:
                    continue
                try:
                    size = os.lstat(path).st_size
                except OSError:
                    size = 0
                rows.append((name, folder or b"/", size, owner.encode()))
    if not rows:
        sys.exit("sort_table.py: no package lists in /var/lib/dpkg/info")
    return rows


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in ("comma", "blank"):
        sys.exit(__doc__)
    total = int(sys.argv[1])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) == 4 else 1)
    rows = real_rows()
    if sys.argv[2] == "comma":
        lines = [b"%s,%s,%d,%s\n" % (name, folder, size, owner) for name, folder, size, owner in rows]
    else:
        width = max(len(owner) for _, _, _, owner in rows)
        lines = [b"%-*s %10d  %s  %s\n" % (width, owner, size, folder, name) for name, folder, size, owner in rows]
    variants = [(line, line.upper(), line.lower(), line.swapcase()) for line in lines]
    out = sys.stdout.buffer
    written = 0
    while written < total:
        rng.shuffle(variants)
        picks = rng.choices(range(4), k=len(variants))
        block = b"".join(variant[pick] for variant, pick in zip(variants, picks))
        if written + len(block) > total:
            block = block[: block.rfind(b"\n", 0, total - written) + 1]
            if not block:
                break
        out.write(block)
        written += len(block)
    return 0


if __name__ == "__main__":
    sys.exit(main())
