#!/usr/bin/env python3
"""Writes a std-syntax x86 source of a given size from real compiler output.

The C files under bench/csrc/ are compiled with

    gcc -S -O2 -fno-asynchronous-unwind-tables -fno-pie -m32|-m64

(32-bit also with -msse2 -mfpmath=sse, see below) and the assembly is
rewritten only where the std syntax has no such form, or spells it apart:

- 64-bit sources start with `.code64`: -m64 selects the processor, the code
  mode is a statement of the source (GNU as --64 reads it the same way).
- A prefix written on the instruction's line (`rep movsq`, `rep bsfq`) goes on
  a line of its own: std prefixes are statements of their own.
- `.value` becomes `.short` (the std directive set has no `.value`; both
  write 2 bytes).
- `.section` loses the entity size and the M and S flags (`"aMS",@progbits,1`
  becomes `"a",@progbits`): the std `.section` has no entity-size field, and
  GNU as wants one with M.
- `.p2align N[,,max]` gets the fill 0xfc. Without a fill the std syntax pads
  with zeros, even in code, where the padding before a loop head is run; GNU
  as pads with nops of its choosing, and takes a 0x90 fill for the same.
  0xfc is `cld`, one byte that changes nothing (the ABI keeps the direction
  flag clear), written alike by both.
- `movq` between a 64-bit general register and an XMM register is written
  `movd` (the same instruction, and the same bytes with GNU as): ruvo's movq
  has no such rows.

And two choices of the compiler flags: -fno-pie, as the std syntax has no
relocation operators (`foo@PLT`, `foo@GOTPCREL`); for 32-bit, SSE floating
point, as ruvo refuses the x87 forms with %st as first of two operands
(`fmul %st, %st(1)`).

To reach the size asked for, the program is repeated: every copy renames
every symbol the file defines (functions, data, .L labels) by a suffix of its
own. Within a file, whole functions are taken, in order; each file taken
from ends with its data that follows the last function. Lines are counted as
statements: instructions and directives, not labels.
"""
import argparse
import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CSRC = os.path.join(HERE, "csrc")

CFLAGS = ["-S", "-O2", "-fno-asynchronous-unwind-tables", "-fno-pie", "-w"]
CFLAGS_BITS = {32: ["-m32", "-msse2", "-mfpmath=sse"], 64: ["-m64"]}

STRING = re.compile(r'"(?:[^"\\]|\\.)*"')
# A name in an operand: not a register (%), not a type or flag word (@).
NAME = re.compile(r"(?<![@%\w.$])[A-Za-z_.$][\w.$]*")
LABEL = re.compile(r"^([A-Za-z_.$][\w.$]*):\s*$")
DEFINING = re.compile(r"^\s*\.(set|comm|local|lcomm)\s+([A-Za-z_.$][\w.$]*)")
FUNC_TYPE = re.compile(r"^\s*\.type\s+([\w.$]+),\s*@function")
SIZE = re.compile(r"^\s*\.size\s+([\w.$]+),")
PREFIXED = re.compile(r"^(\s*)(rep|repe|repz|repne|repnz|lock)\s+([a-z].*)$")
MOVQ_XMM = re.compile(r"^(\s*)movq(\s+)(%r\w+, %xmm\d+|%xmm\d+, %r\w+)\s*$")
SECTION_ENTSIZE = re.compile(r'^(\s*\.section\s+[^,]+),"([a-zA-Z]*)",(@\w+),\d+\s*$')
P2ALIGN = re.compile(r"^(\s*\.p2align\s+\d+)(?:,\s*,\s*(\d+))?\s*$")
# A suffix goes where this byte stands in a template line.
MARK = "\x01"


def rewrite(line, bits):
    """The line in std syntax: one or more lines."""
    m = PREFIXED.match(line)
    if m:
        return [m.group(1) + m.group(2), m.group(1) + m.group(3)]
    if bits == 64:
        m = MOVQ_XMM.match(line)
        if m:
            return [m.group(1) + "movd" + m.group(2) + m.group(3)]
    m = SECTION_ENTSIZE.match(line)
    if m:
        flags = m.group(2).replace("M", "").replace("S", "")
        return ['%s,"%s",%s' % (m.group(1), flags, m.group(3))]
    m = P2ALIGN.match(line)
    if m:
        return [m.group(1) + ",0xfc" + ("," + m.group(2) if m.group(2) else "")]
    if line.lstrip().startswith(".value"):
        return [line.replace(".value", ".short", 1)]
    return [line]


def is_statement(line):
    s = line.strip()
    return bool(s) and not s.startswith("#") and not LABEL.match(s)


def mark_names(line, defined):
    """The line with MARK after each name the file defines (outside strings;
    a mnemonic or directive word is never one)."""
    m = LABEL.match(line)
    if m:
        return m.group(1) + (MARK if m.group(1) in defined else "") + ":"
    stripped = line.lstrip()
    lead = line[:len(line) - len(stripped)]
    word, _, rest = stripped.partition("\t") if "\t" in stripped else stripped.partition(" ")
    if not rest:
        return line
    sep = stripped[len(word)]
    out, pos = [], 0
    for s in STRING.finditer(rest):
        out.append(NAME.sub(lambda t: t.group(0) + MARK if t.group(0) in defined else t.group(0),
                            rest[pos:s.start()]))
        out.append(s.group(0))
        pos = s.end()
    out.append(NAME.sub(lambda t: t.group(0) + MARK if t.group(0) in defined else t.group(0), rest[pos:]))
    return lead + word + sep + "".join(out)


class Unit:
    """One C file's assembly: its functions as templates, and what follows
    the last of them."""

    def __init__(self, lines):
        defined = set()
        for line in lines:
            m = LABEL.match(line) or DEFINING.match(line)
            if m:
                defined.add(m.group(m.lastindex))
        functions = set()
        self.pieces = []  # (template text, statements)
        cur, count = [], 0
        for line in lines:
            cur.append(mark_names(line, defined))
            count += is_statement(line)
            m = FUNC_TYPE.match(line)
            if m:
                functions.add(m.group(1))
            m = SIZE.match(line)
            if m and m.group(1) in functions:
                self.pieces.append(("\n".join(cur) + "\n", count))
                cur, count = [], 0
        self.tail = ("\n".join(cur) + "\n", count)


def compile_units(bits, cache):
    os.makedirs(cache, exist_ok=True)
    units = []
    for src in sorted(glob.glob(os.path.join(CSRC, "*.c"))):
        out = os.path.join(cache, "%s-%d.s" % (os.path.splitext(os.path.basename(src))[0], bits))
        deps = [src] + glob.glob(os.path.join(CSRC, "*.h"))
        if not os.path.exists(out) or os.path.getmtime(out) < max(os.path.getmtime(d) for d in deps):
            subprocess.run(["gcc"] + CFLAGS + CFLAGS_BITS[bits] + ["-o", out, src], check=True)
        lines = []
        with open(out) as f:
            for line in f:
                lines += rewrite(line.rstrip("\n"), bits)
        units.append(Unit(lines))
    return units


def gen(out, statements, bits, cache):
    units = compile_units(bits, cache)
    w = out.write
    count = 0
    if bits == 64:
        w("\t.code64\n")
        count += 1
    copy = 0
    while count < statements:
        for i, unit in enumerate(units):
            if count >= statements:
                break
            suffix = "_%d" % (copy * len(units) + i)
            for text, n in unit.pieces:
                if count >= statements:
                    break
                w(text.replace(MARK, suffix))
                count += n
            w(unit.tail[0].replace(MARK, suffix))
            count += unit.tail[1]
        copy += 1
    return count


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-n", "--lines", type=int, default=1000000, help="statements (at least)")
    ap.add_argument("-b", "--bits", type=int, choices=[32, 64], default=32)
    ap.add_argument("-o", "--output", default="-")
    ap.add_argument("--cache", help="where the compiler output is kept (default: next to the output)")
    a = ap.parse_args()
    cache = a.cache or os.path.join(os.path.dirname(os.path.abspath(a.output)) if a.output != "-"
                                    else os.getcwd(), "ccode-asm")
    out = sys.stdout if a.output == "-" else open(a.output, "w", buffering=1 << 20)
    gen(out, a.lines, a.bits, cache)
    if out is not sys.stdout:
        out.close()


if __name__ == "__main__":
    main()
