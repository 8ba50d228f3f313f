#!/usr/bin/env python3
"""Differential test of the z80-family encoder against peer assemblers.

Every line of lines.txt is assembled for each processor it names by
ruvo_z80_oldstyle (-Fbin) and by GNU as for the z80 (z80-unknown-coff-as,
-march=z80 with the undocumented forms, z180 or gbz80; bytes taken with
objcopy); 8080 and z80 lines also by pasmo, and 8080, z80 and gbz80 lines by
sdasz80 and sdasgb in their own syntax (linked with sdldz80 and sdldgb).
8080 lines are compared with the z80 bytes of the same line. Rabbit lines
(r2k, r3k, r4k) are assembled by sdasrab (.r2k, .r3k or .r4k; linked with
sdldz80), the one peer for them: GNU as has no Rabbit. A line either side
refuses counts as refused. The bytes of ruvo must equal those of GNU as (of
sdasrab for the Rabbits), and those of pasmo and sdas where they take the
line; lines in known_differences.txt may differ (each with its reason).

A line of the table is "CPUS<TAB>TEXT"; CPUS is a comma list of 8080, z80,
z180, gbz80, r2k, r3k, r4k. In TEXT, " | " separates source lines; a line ending in ":" is a
label. Sweeps write {NAME} for each value of a sweep below.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import difftools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# The 8080 selection takes the z80 mnemonics: its lines are compared with
# the same lines assembled for the z80.
CPUS = {"8080": ("-8080", "z80"), "z80": ("", "z80+xyhl+sli+infc"), "z180": ("-hd64180", "z180"),
        "gbz80": ("-gbz80", "gbz80"), "r2k": ("-rcm2000", None), "r3k": ("-rcm3000", None),
        "r4k": ("-rcm4000", None)}
# The sdasrab directive that selects each Rabbit.
RABBITS = {"r2k": ".r2k", "r3k": ".r3k", "r4k": ".r4k"}


def signed(v):
    return "%+d" % v


SWEEPS = {
    # every index offset, written as +d or -d after the register
    "d": [signed(v) for v in range(-128, 128)],
    # 8-bit immediates at their edges and a few inside
    "n": ["0", "1", "127", "128", "255", "-1", "-128", "0x7f", "0x80", "0xff"],
    # 16-bit immediates at their edges
    "nn": ["0", "1", "255", "256", "0x7fff", "0x8000", "0xffff", "-1", "-32768"],
    # every restart address
    "rst": ["0", "8", "0x10", "0x18", "0x20", "0x28", "0x30", "0x38"],
    # relative distances in bytes between the end of the branch and the label
    "back": [str(v) for v in (0, 1, 2, 64, 126)],
    "fwd": [str(v) for v in (0, 1, 64, 127)],
    "bit": [str(v) for v in range(8)],
    "r": ["b", "c", "d", "e", "h", "l", "(hl)", "a"],
    "ss": ["bc", "de", "ix", "sp"],
    # the Rabbit interrupt priorities and the restarts the Rabbit 2000 has
    "ip": ["0", "1", "2", "3"],
    "rst3": ["0x10", "0x18", "0x20", "0x28", "0x38"],
}


def expand(text):
    """Every text the sweeps in text make."""
    for name, values in SWEEPS.items():
        key = "{%s}" % name
        if key in text:
            out = []
            for v in values:
                out.extend(expand(text.replace(key, v)))
            return out
    return [text]


def read_table(path):
    rows = []
    for number, line in difftools.table_lines(path):
        if "\t" not in line:
            sys.exit("%s:%d: expected CPUS<TAB>TEXT" % (path, number))
        cpus, text = line.split("\t", 1)
        for cpu in cpus.strip().split(","):
            if cpu not in CPUS:
                sys.exit("%s:%d: unknown processor %r" % (path, number, cpu))
            for t in expand(text.strip()):
                rows.append((cpu, t))
    return rows


def read_known(path):
    known = {}
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 4:
                sys.exit("%s: expected CPU<TAB>PEER<TAB>TEXT<TAB>REASON: %r" % (path, line))
            known[(parts[0], parts[1], parts[2].strip())] = parts[3]
    return known


def source_text(text, indent=" "):
    out = []
    for part in text.split(" | "):
        part = part.strip()
        out.append(part if part.endswith(":") else indent + part)
    return "\n".join(out) + "\n"


REGISTER_WORDS = {
    "a", "b", "c", "d", "e", "h", "l", "i", "r", "f", "af", "af'", "bc", "de", "hl", "sp",
    "ix", "iy", "ixh", "ixl", "iyh", "iyl", "z", "nz", "nc", "po", "pe", "p", "m",
    # the Rabbits
    "a'", "b'", "c'", "d'", "e'", "h'", "l'", "bc'", "de'", "hl'", "ip", "xpc", "eir", "iir",
    "jk", "bcde", "jkhl", "lz", "lo", "gt", "gtu", "lt", "v",
}
PRIMED = {w for w in REGISTER_WORDS if w.endswith("'")}
# Operands that stand in the opcode or name an address: no "#" for sdas.
NO_IMMEDIATE = {"jp", "call", "jr", "djnz", "rst", "im", "bit", "set", "res", "ipset", "jre",
                "dwjnz"}
# The Rabbit prefix words, a statement of their own for sdas.
PREFIX_WORDS = {"altd", "ioi", "ioe"}
SDAS_DATA = {"defb": ".db", "defw": ".dw"}


def sdas_operand(text, mnemonic, first):
    t = text.strip()
    low = t.lower()
    if low in REGISTER_WORDS:
        return t
    if t.startswith("(") and t.endswith(")"):
        inner = t[1:-1].strip()
        for reg in ("ix", "iy", "sp", "hl"):
            if inner.lower().startswith(reg):
                rest = inner[2:].strip()
                if not rest:
                    # (sp) and (hl) are no offsets
                    return "0(%s)" % reg if reg in ("ix", "iy") else t
                if rest[1:].strip().lower() in REGISTER_WORDS:
                    return t  # (sp+hl) has no sdas spelling
                if rest[0] in "+-":
                    return "%s(%s)" % (rest.lstrip("+").strip() or "0", reg)
        return t
    if mnemonic in NO_IMMEDIATE or mnemonic in SDAS_DATA or \
            (mnemonic in ("out", "in") and first):
        return t
    return "#" + t


def sdas_text(text, cpu):
    """The line in the syntax of sdasz80/sdasgb/sdasrab, or None when it has
    no spelling there."""
    out = ["\t.area RUVO (ABS)", "\t.org 0"]
    if cpu in RABBITS:
        out.append("\t" + RABBITS[cpu])
    for part in text.split(" | "):
        part = part.strip()
        if part.endswith(":"):
            out.append(part)
            continue
        while part.split(None, 1)[0].lower() in PREFIX_WORDS:
            word, part = part.split(None, 1)
            out.append("\t" + word)
        words = part.split(None, 1)
        mnemonic = words[0].lower()
        if mnemonic == "defs":
            # a reservation is a gap in its output, not zeros
            count = int(words[1], 0)
            out.extend(["\t.db 0"] * count)
            continue
        ops = words[1].split(",") if len(words) > 1 else []
        if any('"' in o or "'" in o and o.strip().lower() not in PRIMED | {"af'"} for o in ops):
            return None
        new = [sdas_operand(o, mnemonic, i == 0) for i, o in enumerate(ops)]
        out.append("\t%s %s" % (SDAS_DATA.get(mnemonic, mnemonic), ",".join(new)))
    return "\n".join(out) + "\n"


def run(cmd, cwd):
    try:
        return difftools.run(cmd, cwd=cwd, timeout=60, text=False)[0] == 0
    except subprocess.TimeoutExpired:
        return False


def read_bytes(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def assemble(tools, cpu, text):
    """(ruvo bytes, as bytes, pasmo bytes); None for a refusal, and pasmo
    None as well when it does not take part."""
    option, march = CPUS[cpu]
    rabbit = cpu in RABBITS
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "t.s")
        with open(src, "w") as f:
            f.write(source_text(text))
        cmd = [tools.ruvo, "-quiet", "-Fbin", "-o", "r.bin", "t.s"]
        if option:
            cmd.insert(1, option)
        ruvo = read_bytes(os.path.join(d, "r.bin")) if run(cmd, d) else None
        gas = None
        if not rabbit and run([tools.gas, "-march=" + march, "-o", "t.o", "t.s"], d) and \
                run([tools.objcopy, "-O", "binary", "-j", ".text", "t.o", "a.bin"], d):
            gas = read_bytes(os.path.join(d, "a.bin")) or b""
        pasmo = None
        if cpu in ("8080", "z80") and tools.pasmo:
            if run([tools.pasmo, "t.s", "p.bin"], d):
                pasmo = read_bytes(os.path.join(d, "p.bin"))
        sdas = None
        tool = tools.sdasgb if cpu == "gbz80" else tools.sdasz80 if cpu in ("8080", "z80") else \
            tools.sdasrab if rabbit else None
        sd_text = sdas_text(text, cpu) if tool and tools.sdld else None
        if sd_text:
            with open(os.path.join(d, "s.s"), "w") as f:
                f.write(sd_text)
            linker = tools.sdld.replace("z80", "gb") if cpu == "gbz80" else tools.sdld
            if run([tool, "-o", "s.rel", "s.s"], d) and run([linker, "-i", "s.ihx", "s.rel"], d) and \
                    run([tools.objcopy_host, "-I", "ihex", "-O", "binary", "s.ihx", "s.bin"], d):
                sdas = read_bytes(os.path.join(d, "s.bin")) or b""
        return ruvo, gas, pasmo, sdas


def show(b):
    return "refused" if b is None else (b.hex(" ") or "(no bytes)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ruvo", required=True)
    ap.add_argument("--as", dest="gas", default=shutil.which("z80-unknown-coff-as"))
    ap.add_argument("--objcopy", default=shutil.which("z80-unknown-coff-objcopy"))
    ap.add_argument("--pasmo", default=shutil.which("pasmo"))
    ap.add_argument("--sdasz80", default=shutil.which("sdasz80"))
    ap.add_argument("--sdasgb", default=shutil.which("sdasgb"))
    ap.add_argument("--sdasrab", default=shutil.which("sdasrab"))
    ap.add_argument("--sdld", default=shutil.which("sdldz80"))
    ap.add_argument("--objcopy-host", dest="objcopy_host", default=shutil.which("objcopy"))
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    tools = ap.parse_args()
    tools.ruvo = os.path.abspath(tools.ruvo)
    if not tools.gas or not tools.objcopy:
        print("z80-unknown-coff-as or its objcopy not found (binutils-z80): skipped")
        return 77
    rows = read_table(os.path.join(HERE, "lines.txt"))
    known = read_known(os.path.join(HERE, "known_differences.txt"))
    used = set()
    failures = []
    with concurrent.futures.ThreadPoolExecutor(tools.jobs) as pool:
        results = list(pool.map(lambda row: assemble(tools, *row), rows))
    have_rabbit_peer = bool(tools.sdasrab and tools.sdld and tools.objcopy_host)
    skipped = 0
    for (cpu, text), (ruvo, gas, pasmo, sdas) in zip(rows, results):
        if cpu in RABBITS and not have_rabbit_peer:
            skipped += 1
            continue
        # GNU as decides, sdasrab for the Rabbits; the others are witnesses
        # where they take the line
        required = "sdas" if cpu in RABBITS else "as"
        for peer, theirs in (("as", gas), ("pasmo", pasmo), ("sdas", sdas)):
            if peer != required and theirs is None:
                continue
            key = (cpu, peer, text)
            if ruvo == theirs:
                continue
            if key in known:
                used.add(key)
                continue
            failures.append("%s %s: %s\n  ruvo:  %s\n  %s: %s" % (cpu, peer, text, show(ruvo), peer,
                                                                show(theirs)))
    ran = {"as"} | ({"pasmo"} if tools.pasmo else set()) | \
        ({"sdas"} if tools.sdasz80 and tools.sdasgb and tools.sdld and tools.objcopy_host else set())
    stale = [k for k in known if k not in used and k[1] in ran]
    for f in failures:
        print(f)
    for k in stale:
        print("listed difference that no longer differs (or no longer runs): %s %s: %s" % k)
    if skipped:
        print("sdasrab, sdldz80 or objcopy not found: %d Rabbit lines skipped" % skipped)
    print("%d lines, %d differences, %d listed" % (len(rows), len(failures), len(used)))
    return 1 if failures or stale else 0


if __name__ == "__main__":
    sys.exit(main())
