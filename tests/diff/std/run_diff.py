#!/usr/bin/env python3
"""Differential test of the std data directives against GNU as.

Every row of the table is a small source (one or more statements) that is
assembled alone by ruvo_x86_std -Felf (32-bit, or -m64 for 64-bit) and by GNU
as --32/--64. The two objects are read back with readelf and compared: each
non-empty section's name, type, flags, alignment, size and bytes, its
relocations (offset, type, symbol, addend) and the named symbols (value,
size, type, binding, section). The fields that RELA records patch are not
compared: the record holds the addend, and the field's contents are unused. A row either side refuses counts as refused.
Rows listed in the known-differences table may differ (each with its
reason); every other row must give the same object contents or be refused
by both.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

MODES = ("32", "64")
# A row holds several statements separated by this mark.
STATEMENT_SEPARATOR = " ;; "
# Sections the assemblers make for their own bookkeeping.
IGNORED_SECTION_TYPES = {"NULL", "SYMTAB", "STRTAB", "REL", "RELA"}
IGNORED_SECTION_NAMES = {".note.GNU-stack", ".comment", ".stab", ".stabstr"}
IGNORED_SYMBOL_TYPES = {"SECTION", "FILE"}
# Width of the field that an x86-64 relocation type patches.
FIELD_BYTES = {
    "R_X86_64_8": 1, "R_X86_64_PC8": 1,
    "R_X86_64_16": 2, "R_X86_64_PC16": 2,
    "R_X86_64_32": 4, "R_X86_64_32S": 4, "R_X86_64_PC32": 4, "R_X86_64_PLT32": 4,
    "R_X86_64_GOT32": 4, "R_X86_64_GOTPCREL": 4,
    "R_X86_64_64": 8, "R_X86_64_PC64": 8,
}
SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def table_rows(path, fields):
    """Yields (line number, fields) of the non-comment lines of a table."""
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            # The source may hold tabs itself: it is everything between the
            # first field and the reason (the last field) of a 3-field row.
            parts = line.split("\t", 1)
            if fields == 3 and len(parts) == 2:
                parts = [parts[0]] + parts[1].rsplit("\t", 1)
            if len(parts) != fields:
                sys.exit("%s:%d: expected %d tab-separated fields" % (path, number, fields))
            yield number, [p.strip() for p in parts]


def read_table(path):
    """(mode, text) pairs in table order; a line is "MODES<TAB>TEXT"."""
    rows = []
    for number, (modes, text) in table_rows(path, 2):
        names = list(MODES) if modes == "all" else modes.split(",")
        for m in names:
            if m not in MODES:
                sys.exit("%s:%d: unknown mode %r" % (path, number, m))
            rows.append((m, text))
    return rows


def read_known(path):
    """{(mode, text): reason} of the intended differences."""
    known = {}
    if path and os.path.exists(path):
        for _, (mode, text, reason) in table_rows(path, 3):
            modes = list(MODES) if mode == "all" else mode.split(",")
            for m in modes:
                known[(m, text)] = reason
    return known


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return p.returncode, p.stdout, p.stderr


def parse_sections(text):
    """[(index, name, type, offset, size, flags, align)] from readelf -W -S."""
    sections = []
    for line in text.splitlines():
        m = re.match(r"\s*\[\s*(\d+)\]\s+(.*)$", line)
        if not m or m.group(1) == "0":
            continue
        t = m.group(2).split()
        if len(t) == 9:  # no flags
            t.insert(6, "")
        if len(t) != 10:
            continue
        name, kind, _, off, size, _, flags, _, _, align = t
        sections.append((int(m.group(1)), name, kind, int(off, 16), int(size, 16), flags,
                         int(align)))
    return sections


def parse_relocs(text):
    """[(section, offset, type, symbol, addend)] from readelf -W -r; the
    addend is None for REL records (it is in the section bytes)."""
    relocs, section, rela = [], None, False
    for line in text.splitlines():
        m = re.match(r"Relocation section '\.(rela?)(\S*)'", line)
        if m:
            rela, section = m.group(1) == "rela", m.group(2)
            continue
        t = line.split()
        if section is None or len(t) < 3 or not re.fullmatch(r"[0-9a-f]+", t[0]) \
                or not t[2].startswith("R_"):
            continue
        offset, kind, rest = int(t[0], 16), t[2], t[3:]
        addend = None
        if len(rest) >= 3 and rest[-2] in "+-":
            addend = int(rest[-1], 16) * (-1 if rest[-2] == "-" else 1)
            rest = rest[:-2]
        elif len(rest) == 1 and rela:  # RELA record without a symbol
            addend, rest = int(rest[0], 16), []
        symbol = rest[1] if len(rest) >= 2 else ""
        relocs.append((section, offset, kind, symbol, addend))
    return relocs


def parse_symbols(text, names):
    """Sorted [(name, value, size, type, bind, section)] of the named symbols."""
    symbols = []
    for line in text.splitlines():
        t = line.split()
        if len(t) != 8 or not re.fullmatch(r"\d+:", t[0]):
            continue
        _, value, size, kind, bind, _, ndx, name = t
        if kind in IGNORED_SYMBOL_TYPES:
            continue
        section = names.get(int(ndx), ndx) if ndx.isdigit() else ndx
        symbols.append((name, int(value, 16), size, kind, bind, section))
    return sorted(symbols)


def describe(obj, tools):
    """The comparable contents of an object file, one item per line."""
    rc, out, err = run([tools.readelf, "-W", "-S", "-r", "-s", obj])
    if rc:
        return "unreadable: " + err.strip()
    sections = parse_sections(out)
    names = {index: name for index, name, *_ in sections}
    relocs = sorted(parse_relocs(out))
    data = open(obj, "rb").read()
    lines = []
    # Section order in the file carries no meaning: compare them by name.
    for _, name, kind, off, size, flags, align in sorted(sections, key=lambda s: s[1]):
        if kind in IGNORED_SECTION_TYPES or name in IGNORED_SECTION_NAMES or size == 0:
            continue
        head = "section %s %s %s align %d size %d" % (name, kind, flags or "-", align, size)
        if kind == "NOBITS":
            lines.append(head)
            continue
        contents = data[off:off + size].hex(" ").split(" ")
        # A RELA record holds its addend itself (compared with the record);
        # the linker ignores what the field holds, so it is not compared.
        for section, offset, rtype, _, addend in relocs:
            if section == name and addend is not None:
                for k in range(offset, min(offset + FIELD_BYTES.get(rtype, 0), size)):
                    contents[k] = "xx"
        lines.append(head + ": " + " ".join(contents))
    for section, offset, kind, symbol, addend in relocs:
        lines.append("reloc %s+0x%x %s %s%s" % (
            section, offset, kind, symbol, "" if addend is None else " %+d" % addend))
    for name, value, size, kind, bind, section in parse_symbols(out, names):
        lines.append("symbol %s %s %s %s 0x%x size %s" % (name, bind, kind, section, value, size))
    return "\n".join(lines)


def assemble(job):
    """Assembles one row with both assemblers: (gnu, ruvo) descriptions."""
    index, mode, text, tools, work = job
    src = os.path.join(work, "row%d_%s.s" % (index, mode))
    with open(src, "w") as f:
        # Rows start in .data: the default section of the two assemblers
        # differs in its flags, which is not what these rows are about.
        f.write(".data\n")
        for statement in text.split(STATEMENT_SEPARATOR):
            f.write(statement + "\n")
    results = []
    for who in ("gnu", "ruvo"):
        obj = src[:-2] + "." + who + ".o"
        if who == "gnu":
            cmd = [tools.gnu_as, "--" + mode, "-o", obj, src]
        else:
            cmd = [tools.ruvo, "-quiet", "-Felf", "-o", obj] + (["-m64"] if mode == "64" else []) \
                + [src]
        rc, _, _ = run(cmd)
        results.append(describe(obj, tools) if rc == 0 and os.path.exists(obj) else "refused")
    return results


def ruvo_writes_elf(tools):
    """Whether the build assembles a data directive into an ELF object."""
    with tempfile.TemporaryDirectory() as work:
        src, obj = os.path.join(work, "probe.s"), os.path.join(work, "probe.o")
        with open(src, "w") as f:
            f.write(".byte 1\n")
        rc, _, _ = run([tools.ruvo, "-quiet", "-Felf", "-o", obj, src])
        return rc == 0 and os.path.exists(obj)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--ruvo", required=True)
    ap.add_argument("--table", default=os.path.join(here, "lines.txt"))
    ap.add_argument("--known", default=os.path.join(here, "known_differences.txt"))
    ap.add_argument("--as", dest="gnu_as", default="as")
    ap.add_argument("--readelf", default="readelf")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("-v", "--verbose", action="store_true")
    tools = ap.parse_args()
    if not ruvo_writes_elf(tools):
        print("skipped: ruvo_x86_std writes no ELF object yet")
        return SKIPPED
    rows = read_table(tools.table)
    known = read_known(tools.known)
    failures, same, known_seen = [], 0, set()
    with tempfile.TemporaryDirectory() as work:
        jobs = [(i, m, t, tools, work) for i, (m, t) in enumerate(rows)]
        with concurrent.futures.ThreadPoolExecutor(max(1, tools.jobs)) as pool:
            results = list(pool.map(assemble, jobs))
    for (mode, text), (gnu, ours) in zip(rows, results):
        if gnu == ours:
            same += 1
            if tools.verbose:
                print("same  %s  %s" % (mode, text))
            continue
        if (mode, text) in known:
            known_seen.add((mode, text))
            if tools.verbose:
                print("known %s  %s" % (mode, text))
            continue
        failures.append("%s  %s\n  ruvo:\n    %s\n  as:\n    %s" % (
            mode, text, ours.replace("\n", "\n    "), gnu.replace("\n", "\n    ")))
    for f in failures:
        print("DIFF  " + f)
    stale = [k for k in known if k not in known_seen and k in set(rows)]
    for mode, text in stale:
        print("note: known difference no longer differs: %s %s" % (mode, text))
    print("%d rows identical, %d known differences, %d differences" %
          (same, len(known_seen), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
