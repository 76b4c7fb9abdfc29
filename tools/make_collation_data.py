#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes tests/data/collation_lines.txt: real-looking file paths and names
for the SQLite collation tests, the same bytes on every run.

Each line holds bytes 0x09 and 0x20-0xFF only: no zero byte, CR or LF, and
not 0x1E or 0x1F, which the sqlite3 shell's .import uses as separators. The
lines cover every length from 1 to 80 and a few long ones, every byte
0x80-0xFF, the neighbours of the letters ("@ [ \\ ] ^ _ `" and "{ | } ~"),
case variants of the same name and Latin-1 case pairs.

usage: tools/make_collation_data.py [OUTPUT]   (default: the file above)
"""
import pathlib
import random
import sys

ROOTS = ["/usr", "/usr/local", "/home/anna", "/home/Bob_Smith", "/srv/www", "/opt", "/var/lib",
         "/etc", "/mnt/Data", "~", ".", ".."]
DIRS = ["bin", "lib", "share", "include", "src", "Src", "SRC", "doc", "Docs", "build", "_build", "build_x86",
        "build-arm", "[tmp]", "^old", "`cache`", "@home", "tests", "Test", "python3.11", "node_modules",
        "Photos", "photos_2019", "Music", "Z_archive", "zz", "a\\b", "backup~", "{draft}", "pipe|name",
        "Caf\xe9", "CAF\xc9", "\xc9t\xe9", "\xe9t\xe9", "M\xfcnchen", "M\xdcNCHEN", "Stra\xdfe", "\xc5ngstr\xf6m",
        "na\xefve", "Se\xf1or", "\xd8resund", "\xe6sir"]
STEMS = ["readme", "README", "ReadMe", "main", "Main", "makefile", "Makefile", "config", "CONFIG", "index",
         "Index", "notes", "Notes_old", "notes_", "notes[1]", "notes[2]", "notes^2", "notes`", "notesA",
         "notesZ", "notes@", "notes{", "notes|x", "notes~", "a", "A", "b", "B", "z", "Z", "_", "[", "\\", "]",
         "^", "`", "@", "{", "~", "x_y", "x[y", "x\\y", "x]y", "x^y", "x`y", "xay", "xAy", "xzy", "xZy",
         "r\xe9sum\xe9", "R\xc9SUM\xc9", "R\xe9sum\xe9", "fa\xe7ade", "FA\xc7ADE", "\xfcber", "\xdcber",
         "Bj\xf6rk", "BJ\xd6RK", "cr\xe8me br\xfbl\xe9e", "ni\xf1o", "NI\xd1O", "\xa9 2024", "50\xb0C", "\xbd price"]
EXTS = ["", ".txt", ".TXT", ".c", ".C", ".cpp", ".h", ".hpp", ".py", ".md", ".MD", ".tar.gz", ".jpg", ".JPG",
        ".json", ".bak", "~", ".1", ".10", ".2", "_", "[0]"]
FIRST = ["Anna", "anna", "ANNA", "Bob", "bob", "Chlo\xe9", "CHLO\xc9", "\xc9lise", "\xe9lise", "Zo\xeb", "J\xfcrgen",
         "JURGEN", "Jurgen", "Mar\xeda", "Ren\xe9e", "\xd3scar", "\xf3scar", "Ingrid", "ingrid", "Yusuf", "O'Neil",
         "o'neil", "Mc_Donald", "McDonald", "Mc[Donald]"]
LAST = ["Smith", "SMITH", "smith", "M\xfcller", "MULLER", "Muller", "Garc\xeda", "GARC\xcdA", "Dubois", "du_Bois",
        "du^Bois", "du`Bois", "van der Berg", "Van_der_Berg", "\xc5berg", "\xe5berg", "Nakamura", "O'Brien",
        "\xd8stergaard", "\xf8stergaard", "Le Ca\xe9r", "Zeta", "zeta", "_Zeta", "[Zeta]"]


def path(rng):
    parts = [rng.choice(ROOTS)]
    for _ in range(rng.randrange(0, 5)):
        parts.append(rng.choice(DIRS))
    parts.append(rng.choice(STEMS) + rng.choice(EXTS))
    return "/".join(parts)


def name(rng):
    sep = rng.choice([" ", ", ", "_", "\t", " - "])
    first, last = rng.choice(FIRST), rng.choice(LAST)
    return last + sep + first if sep == ", " else first + sep + last


def pad_to(rng, line, length):
    """A path-like line of exactly `length` bytes that starts like `line`."""
    while len(line) < length:
        line += "/" + rng.choice(DIRS + STEMS)
    return line[:length]


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parent.parent / "tests" / "data" / "collation_lines.txt"
    rng = random.Random(20240612)
    lines = []
    lines += [path(rng) for _ in range(1800)]
    lines += [name(rng) for _ in range(700)]
    lines += STEMS + DIRS + FIRST + LAST
    # Every byte from 0x80 to 0xFF, alone, between letters and after the
    # neighbours of the letters.
    for byte in range(0x80, 0x100):
        c = chr(byte)
        lines += [c, "x" + c + "y", "X" + c, "_" + c, "file" + c + ".txt"]
    # Every length from 1 to 80, each twice, and a few long lines.
    for length in range(1, 81):
        for _ in range(2):
            lines.append(pad_to(rng, rng.choice(ROOTS), length))
    for length in (127, 128, 129, 255, 256, 257, 1000, 4095, 4096, 4097):
        lines.append(pad_to(rng, rng.choice(ROOTS), length))
    # Same text in another case, and lines that differ at a late position.
    for _ in range(150):
        line = path(rng)
        lines += [line.upper(), line.lower(), line.swapcase()]
        pos = rng.randrange(len(line))
        lines.append(line[:pos] + rng.choice("_[\\]^`@{}~Aaz\xe9\xc9") + line[pos + 1:])
    # upper() and lower() can leave Latin-1 (0xFF becomes U+0178): such a
    # character is written as "?". The bytes the tests avoid never occur.
    data = []
    for line in lines:
        encoded = line.encode("latin-1", errors="replace")
        assert all(b == 0x09 or 0x20 <= b <= 0xFF for b in encoded), line
        data.append(encoded)
    rng.shuffle(data)
    out.write_bytes(b"\n".join(data) + b"\n")
    print(f"{out}: {len(data)} lines")


if __name__ == "__main__":
    main()
