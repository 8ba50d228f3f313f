#!/usr/bin/env python3
"""Writes the sources of far-lines.s into the given directory: one 70,000-line
file per kind of line end (LF, CR LF, CR, a mix with LF CR pairs), and one
ending in a Ctrl-Z and one in a NUL, each with warnings far into the file,
in a macro and a repeat block defined there, and in an included file."""
import os
import sys

LINES = 70000
SPECIAL = {
    3: "\t.fail 600 # at 3",
    30000: '\t.include "inc.i"',
    40000: "\t.fail 600 # at 40000",
    50000: "\t.macro far_m",
    50001: "\tnop # m1",
    50002: "\t.fail 600 # m2",
    50003: "\t.endm",
    55000: "\t.fail 600 # at 55000",
    60000: "\tfar_m",
    62000: '\t.include "inc.i"',
    65000: "\t.rept 2",
    65001: "\tnop # r1",
    65002: "\t.fail 600 # r2",
    65003: "\t.endr",
    69999: "\t.fail 600 # at 69999",
    LINES: "\t.fail 600 # last",
}
INCLUDE = ["\tnop", "\tnop", "\t.fail 600 # inc 3", "\tnop"]


def lines_with(ends, count, text_of):
    out = []
    n = 1
    while n <= count:
        end = ends[n % len(ends)]
        # LF CR is two line ends: a line and the empty line after it.
        if end == "\n\r" and n + 1 <= count and n not in SPECIAL and n + 1 not in SPECIAL:
            out.append(text_of(n) + end)
            n += 2
            continue
        if end == "\n\r":
            end = "\n"
        out.append(text_of(n) + (end if n < count else ""))
        n += 1
    return "".join(out)


def main():
    d = sys.argv[1]
    variants = {"lf": ["\n"], "crlf": ["\r\n"], "cr": ["\r"], "mixed": ["\n", "\r\n", "\r", "\n\r"]}
    for name, ends in variants.items():
        body = lines_with(ends, LINES, lambda n: SPECIAL.get(n, "\tnop # %d" % n))
        with open(os.path.join(d, name + ".s"), "wb") as f:
            f.write(body.encode())
        os.makedirs(os.path.join(d, name), exist_ok=True)
    lf = lines_with(["\n"], LINES, lambda n: SPECIAL.get(n, "\tnop # %d" % n))
    with open(os.path.join(d, "ctrlz.s"), "wb") as f:
        f.write(lf.encode() + b"\x1a\tbogus\n")
    with open(os.path.join(d, "nul.s"), "wb") as f:
        f.write(lf.encode() + b"\0\tbogus\n\tbogus2\n")
    with open(os.path.join(d, "inc.i"), "wb") as f:
        f.write("\r\n".join(INCLUDE).encode() + b"\r\n")


if __name__ == "__main__":
    main()
