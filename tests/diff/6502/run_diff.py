#!/usr/bin/env python3
"""Differential test of the 6502-family encoder against 64tass, acme and ca65.

Every line of the table is assembled by ruvo_6502_oldstyle (-Fbin) and by each
peer that has the processor selections the line names. A line stands in a
block of its own, with labels 128 bytes behind and 127 bytes ahead of the
ends of two- and three-byte branches, and is followed by a byte holding its
length, so that a peer that takes an unknown word for a label (and says
nothing) is seen to refuse the line. Lines are assembled many blocks to a
file; a file that fails is assembled again line by line.

A line ruvo must accept has the same bytes as every peer that accepts it, and
at least one peer accepts it. A line written "!text" must be refused by ruvo
and by every peer. Lines listed in the known-differences table are exempt,
each with its reason.
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import difftools  # noqa: E402

# ruvo option and peer processor name of each selection.
SELECTIONS = {
    "base": ([], {"64tass": "--m65xx", "acme": "6502", "ca65": "6502"}),
    "illegal": (["-illegal"], {"64tass": "--m6502", "acme": "nmos6502", "ca65": "6502X"}),
    "dtv": (["-dtv"], {"64tass": "--m65dtv02", "acme": "c64dtv2"}),
    "c02": (["-c02"], {"64tass": "--m65c02", "acme": "65c02", "ca65": "65SC02"}),
    "wdc02": (["-wdc02"], {"64tass": "--mw65c02", "acme": "w65c02", "ca65": "65C02"}),
    "6280": (["-6280"], {"ca65": "HuC6280"}),
}

# The undocumented opcodes go by other names in the peers: ruvo name (and
# whether the operand is immediate) -> name per peer.
NAMES = {
    "aso": {"*": "slo"},
    "lse": {"*": "sre"},
    "dcm": {"*": "dcp"},
    "ins": {"*": "isc"},
    "axa": {"*": "sha"},
    "ahx": {"*": "sha"},
    "xas": {"*": "shx"},
    "xaa": {"*": "ane"},
    ("say", False): {"*": "shy"},
    ("axs", False): {"*": "sax"},
    ("axs", True): {"64tass": "sbx", "acme": "sbx", "ca65": "axs"},
    ("sax", True): {"64tass": "sbx", "acme": "sbx", "ca65": "axs"},
    ("lax", True): {"64tass": "lax", "acme": "lxa", "ca65": "lax"},
}

BLOCK = 0x110      # bytes per block
FIRST = 0x0400     # address of the first block
LINE_AT = 126      # the line's offset in its block
PER_FILE = 200     # blocks per file (they must fit below $10000)

# Branch targets of a line: 128 bytes back from the end of a two-byte (@B)
# or three-byte (@B1) branch, 127 ahead (@F, @F1), one byte beyond each of
# these (@B0, @F0, @B10, @F10), and the line itself (@H).
PLACEHOLDERS = {"@B10": "lbx1", "@F10": "lfx1", "@B1": "lb1", "@F1": "lf1", "@B0": "lbx",
                "@F0": "lfx", "@B": "lb", "@F": "lf", "@H": "ll"}


def read_table(path):
    """(selection, text) pairs in table order; "SELECTIONS<TAB>TEXT"."""
    rows = []
    for number, line in difftools.table_lines(path):
        if "\t" not in line:
            sys.exit("%s:%d: expected SELECTIONS<TAB>TEXT" % (path, number))
        sels, text = line.split("\t", 1)
        for s in sels.split(","):
            if s not in SELECTIONS:
                sys.exit("%s:%d: unknown selection %r" % (path, number, s))
            rows.append((s, text.strip()))
    return rows


def read_known(path):
    """{(selection, text): reason} of the intended differences."""
    known = {}
    if not path or not os.path.exists(path):
        return known
    for _, parts in difftools.table_fields(path, 3, "SELECTION<TAB>TEXT<TAB>REASON"):
        known[(parts[0].strip(), parts[1].strip())] = parts[2].strip()
    return known


def peer_text(text, peer):
    """The line in the peer's names."""
    word, _, rest = text.partition(" ")
    imm = rest.strip().startswith("#")
    # Without an operand sax and say are the HuC6280 register swaps.
    for key in ((word, imm), word) if rest.strip() else ():
        if key in NAMES:
            names = NAMES[key]
            word = names.get(peer, names.get("*", word))
            break
    return (word + " " + rest).strip()


def block_source(k, text, peer):
    """One block in the peer's syntax ("ruvo" for ruvo)."""
    def lab(name):
        return "%s_%d" % (name, k)
    for ph, name in PLACEHOLDERS.items():
        text = text.replace(ph, lab(name))
    colon = ":" if peer == "ca65" else ""
    if peer == "ruvo":
        fill, byte = "ds %s", "byte %s"
    elif peer == "64tass":
        fill, byte = ".fill %s, 0", ".byte %s"
    elif peer == "acme":
        fill, byte = "!fill %s, 0", "!byte %s"
    else:
        fill, byte = ".res %s, 0", ".byte %s"
    out = [
        lab("lb") + colon, " " + fill % "1",
        lab("lb1") + colon, " " + fill % str(LINE_AT - 1),
        "%s = %s-127" % (lab("lbx"), lab("ll")), "%s = %s-126" % (lab("lbx1"), lab("ll")),
        "%s = %s+130" % (lab("lfx"), lab("ll")), "%s = %s+131" % (lab("lfx1"), lab("ll")),
        lab("ll") + colon, " " + text,
        " " + byte % ("*-" + lab("ll")),
        " " + fill % ("%s+129-*" % lab("ll")),
        lab("lf") + colon, " " + fill % "1",
        lab("lf1") + colon, " " + fill % ("%s+%d-*" % (lab("lb"), BLOCK)),
    ]
    return out


def file_source(texts, peer):
    lines = []
    if peer == "ruvo":
        lines.append(" org $%04x" % FIRST)
    elif peer in ("64tass", "acme"):
        lines.append("* = $%04x" % FIRST)
    for k, text in enumerate(texts):
        lines += block_source(k, text if peer == "ruvo" else peer_text(text, peer), peer)
    return "\n".join(lines) + "\n"


class Assembler:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.cfg = os.path.join(work, "ld65.cfg")
        with open(self.cfg, "w") as f:
            f.write("MEMORY { M: start = $%04x, size = $%04x, file = %%O; }\n"
                    "SEGMENTS { CODE: load = M, type = rw; }\n" % (FIRST, 0x10000 - FIRST))

    def run(self, cmd):
        return difftools.run(cmd, timeout=120, text=False)[0] == 0

    def assemble(self, who, sel, texts):
        """The output bytes, or None when the assembler refused the file."""
        src = os.path.join(self.work, who + ".s")
        out = os.path.join(self.work, who + ".bin")
        with open(src, "w") as f:
            f.write(file_source(texts, who))
        if os.path.exists(out):
            os.remove(out)
        a = self.args
        if who == "ruvo":
            ok = self.run([a.ruvo, "-quiet", "-Fbin"] + SELECTIONS[sel][0] + ["-o", out, src])
        elif who == "64tass":
            ok = self.run([a.tass, "-q", SELECTIONS[sel][1]["64tass"], "-b", "-o", out, src])
        elif who == "acme":
            ok = self.run([a.acme, "--cpu", SELECTIONS[sel][1]["acme"], "-f", "plain",
                           "-o", out, src])
        else:
            obj = os.path.join(self.work, "ca65.o")
            ok = (self.run([a.ca65, "--cpu", SELECTIONS[sel][1]["ca65"], "-o", obj, src]) and
                  self.run([a.ld65, "-C", self.cfg, "-o", out, obj]))
        if not ok or not os.path.exists(out):
            return None
        with open(out, "rb") as f:
            return f.read()


def line_bytes(block):
    """The line's bytes in its block, or None (refused: no bytes, or a
    block of another shape)."""
    if len(block) != BLOCK or any(block[:LINE_AT]):
        return None
    for n in range(0, 9):
        if block[LINE_AT + n] == n and not any(block[LINE_AT + n + 1:]):
            return bytes(block[LINE_AT:LINE_AT + n]) if n else None
    return None


def results(asm, who, sel, texts):
    """Bytes (or None) of each line, a file at a time, line by line after a
    refused file."""
    out = []
    for i in range(0, len(texts), PER_FILE):
        chunk = texts[i:i + PER_FILE]
        data = asm.assemble(who, sel, chunk)
        if data is not None and len(data) == BLOCK * len(chunk):
            out += [line_bytes(data[k * BLOCK:(k + 1) * BLOCK]) for k in range(len(chunk))]
            continue
        for t in chunk:
            data = asm.assemble(who, sel, [t])
            out.append(line_bytes(data) if data is not None else None)
    return out


def hexs(b):
    return "refused" if b is None else b.hex(" ")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--ruvo", required=True)
    ap.add_argument("--64tass", dest="tass", default=shutil.which("64tass"))
    ap.add_argument("--acme", default=shutil.which("acme"))
    ap.add_argument("--ca65", default=shutil.which("ca65"))
    ap.add_argument("--ld65", default=shutil.which("ld65"))
    ap.add_argument("--table", default=os.path.join(here, "lines.txt"))
    ap.add_argument("--known", default=os.path.join(here, "known_differences.txt"))
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()
    have = {"64tass": args.tass, "acme": args.acme, "ca65": args.ca65 and args.ld65}
    missing = [p for p, path in have.items() if not path]
    if missing:
        print("skipped: no %s" % ", ".join(missing))
        return 77

    rows = read_table(args.table)
    known = read_known(args.known)
    failures = 0
    compared = 0
    with tempfile.TemporaryDirectory() as work:
        asm = Assembler(args, work)
        for sel in SELECTIONS:
            wanted = [(t[1:].strip(), True) if t.startswith("!") else (t, False)
                      for s, t in rows if s == sel]
            if not wanted:
                continue
            texts = [t for t, _ in wanted]
            mine = results(asm, "ruvo", sel, texts)
            peers = {p: results(asm, p, sel, texts) for p in SELECTIONS[sel][1]}
            for i, (text, refuse) in enumerate(wanted):
                compared += 1
                theirs = {p: r[i] for p, r in peers.items()}
                accepting = {p: b for p, b in theirs.items() if b is not None}
                problems = []
                if refuse:
                    if mine[i] is not None:
                        problems.append("ruvo accepts it")
                    problems += ["%s accepts it" % p for p in accepting]
                else:
                    if mine[i] is None:
                        problems.append("ruvo refuses it")
                    elif not accepting:
                        problems.append("no peer accepts it")
                    problems += ["%s differs" % p for p, b in accepting.items()
                                 if mine[i] is not None and b != mine[i]]
                key = (sel, ("!" + text) if refuse else text)
                detail = "ruvo %s; %s" % (hexs(mine[i]), "; ".join(
                    "%s %s" % (p, hexs(b)) for p, b in theirs.items()))
                if key in known:
                    if args.v:
                        print("known %s: %s (%s) %s" % (sel, key[1], known[key], detail))
                    continue
                if problems:
                    failures += 1
                    print("FAIL %s: %s: %s; %s" % (sel, key[1], ", ".join(problems), detail))
                elif args.v:
                    print("ok %s: %s: %s" % (sel, key[1], detail))
    print("%d passed, %d failed" % (compared - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
