#!/usr/bin/env python3
"""Differential test of the 6800-family encoder against other assemblers.

Every line of the table is assembled alone at $1000 by ruvo_6800_oldstyle
(-Fsrec) and by the peers of each processor it names: crasm for the 6800 and
6801, dasm (processor 6803 and 68hc11) for the 6801 and 68HC11, GNU
m68hc11-as for the 68HC11. A line names the label "tgt" where it branches;
the table's third column puts tgt that many bytes from the end of the
instruction (such a line is named "LINE @DISTANCE" in messages and in the
known differences). Lines either side refuses count as refused. A line listed in the
known-differences table for a processor and peer must differ there (each with
its reason); every other line must give the same bytes or be refused by both.
Exit status 77 when no peer is installed.
"""
import argparse
import concurrent.futures
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import difftools  # noqa: E402

CPUS = ("6800", "6801", "hc11")
RUVO_OPTION = {"6800": "-m6800", "6801": "-m6801", "hc11": "-m68hc11"}
BASE = 0x1000

# ruvo's own names for instructions; the peers know only the first.
ALIASES = {
    "jr": "bra", "callr": "bsr", "ei": "cli", "di": "sei", "cmpd": "cpd", "cmpx": "cpx",
    "cmpy": "cpy", "decs": "des", "decx": "dex", "decy": "dey", "incs": "ins", "incx": "inx",
    "incy": "iny", "xora": "eora", "xorb": "eorb", "call": "jsr", "lda": "ldaa", "ldb": "ldab",
    "pusha": "psha", "pushb": "pshb", "pushx": "pshx", "pushy": "pshy", "popa": "pula",
    "popb": "pulb", "popx": "pulx", "popy": "puly", "reti": "rti", "ret": "rts",
}
# Mnemonics whose address operand has no direct form: GNU as must not be
# told to use one.
EXTENDED_ONLY = {"asl", "asr", "clr", "com", "dec", "inc", "jmp", "lsl", "lsr", "neg", "rol",
                 "ror", "tst"}
BRANCHES = {"bcc", "bcs", "beq", "bge", "bgt", "bhi", "bhs", "ble", "blo", "bls", "blt", "bmi",
            "bne", "bpl", "bra", "brn", "bsr", "bvc", "bvs"}


def read_table(path):
    """(table line number, cpus, text, distance or None) in table order."""
    rows = []
    for number, line in difftools.table_lines(path):
        parts = line.split("\t")
        if len(parts) not in (2, 3):
            sys.exit("%s:%d: expected CPUS<TAB>LINE[<TAB>DISTANCE]" % (path, number))
        cpus = CPUS if parts[0].strip() == "all" else tuple(parts[0].strip().split(","))
        for c in cpus:
            if c not in CPUS:
                sys.exit("%s:%d: unknown processor %r" % (path, number, c))
        distance = int(parts[2]) if len(parts) == 3 else None
        if (distance is None) != ("tgt" not in parts[1]):
            sys.exit("%s:%d: a distance goes with a line that names tgt" % (path, number))
        rows.append((number, cpus, parts[1].strip(), distance))
    return rows


def read_known(path):
    """{(cpu, peer, text): reason} of the intended differences. The CPU and
    PEER columns are "all" or comma lists."""
    known = {}
    for number, parts in difftools.table_fields(path, 4, "CPU<TAB>PEER<TAB>LINE<TAB>REASON"):
        cpus = CPUS if parts[0].strip() == "all" else parts[0].strip().split(",")
        peers = PEERS if parts[1].strip() == "all" else parts[1].strip().split(",")
        for cpu in cpus:
            for peer in peers:
                if cpu not in CPUS or peer not in PEERS:
                    sys.exit("%s:%d: unknown processor or peer" % (path, number))
                if any(c.name == peer and cpu in c.cpus for c in PEER_CLASSES):
                    known[(cpu, peer, parts[2].strip())] = parts[3].strip()
    return known


def run(cmd, cwd=None):
    return difftools.run(cmd, cwd=cwd, timeout=60)


def split_line(text):
    """(mnemonic, operand list) of a table line."""
    words = text.split(None, 1)
    ops = [o.strip() for o in words[1].split(",")] if len(words) > 1 else []
    return words[0].lower(), ops


class Ruvo:
    name = "ruvo"

    def __init__(self, path):
        self.path = path

    def assemble(self, cpu, text, target, work):
        src = os.path.join(work, "r.s")
        out = os.path.join(work, "r.srec")
        lines = []
        if target is not None and target <= 0:
            lines += [" org $%x" % (BASE + target), "tgt"]
        lines += [" org $%x" % BASE, " " + text]
        if target is not None and target > 0:
            lines += [" org $%x" % (BASE + target), "tgt"]
        with open(src, "w") as f:
            f.write("\n".join(lines) + "\n")
        rc, _, _ = run([self.path, "-quiet", RUVO_OPTION[cpu], "-Fsrec", "-s19", "-o", out, src])
        if rc != 0:
            return None
        memory = {}
        with open(out) as f:
            for rec in f:
                rec = rec.strip()
                if rec.startswith("S1"):
                    count = int(rec[2:4], 16)
                    addr = int(rec[4:8], 16)
                    data = bytes.fromhex(rec[8:8 + 2 * (count - 3)])
                    for i, b in enumerate(data):
                        memory[addr + i] = b
        code = bytearray()
        while BASE + len(code) in memory:
            code.append(memory[BASE + len(code)])
        return bytes(code)


def peer_text(text, mnemonic_map=None):
    m, ops = split_line(text)
    m = ALIASES.get(m, m)
    if mnemonic_map:
        m = mnemonic_map(m, ops)
        if m is None:
            return None
    return m, ops


class Crasm:
    name = "crasm"
    cpus = ("6800", "6801")

    def __init__(self, path):
        self.path = path

    def assemble(self, cpu, text, target, work):
        m, ops = peer_text(text)
        # crasm has neither forced addressing nor byte operators.
        if any(o.lstrip("#")[:1] in ("<", ">") for o in ops):
            return "skip"
        lines = [" cpu %s" % cpu]
        if target is not None and target <= 0:
            lines += [" * = $%x" % (BASE + target), " code", "tgt equ *"]
        lines += [" * = $%x" % BASE, " code", " %s %s" % (m, ",".join(ops))]
        line_no = len(lines)
        if target is not None and target > 0:
            lines += [" * = $%x" % (BASE + target), " code", "tgt equ *"]
        src = os.path.join(work, "c.s")
        with open(src, "w") as f:
            f.write("\n".join(lines) + "\n")
        # crasm exits 0 after errors: its count decides.
        rc, out, _ = run([self.path, src])
        errors = re.search(r"ERRORS:\s+(\d+)", out)
        if rc != 0 or not errors or int(errors.group(1)) != 0:
            return None
        for listing in out.splitlines():
            found = re.match(r"^([0-9A-F]{4}) ([0-9A-F]+)\s+(\d+)\s", listing)
            if found and int(found.group(3)) == line_no:
                return bytes.fromhex(found.group(2))
        return b""


class Dasm:
    name = "dasm"
    cpus = ("6801", "hc11")
    processor = {"6801": "6803", "hc11": "68hc11"}

    def __init__(self, path):
        self.path = path

    def assemble(self, cpu, text, target, work):
        m, ops = peer_text(text)
        # dasm forces the address size with a suffix on the mnemonic.
        if ops and ops[0].startswith("<"):
            m, ops = m + ".b", [ops[0][1:]] + ops[1:]
        elif ops and ops[0].startswith(">"):
            m, ops = m + ".w", [ops[0][1:]] + ops[1:]
        lines = [" processor %s" % self.processor[cpu]]
        if target is not None and target <= 0:
            lines += [" org $%x" % (BASE + target), "tgt"]
        lines += [" org $%x" % BASE, " %s %s" % (m, ",".join(ops))]
        if target is not None and target > 0:
            lines += [" org $%x" % (BASE + target), "tgt"]
        src = os.path.join(work, "d.s")
        out = os.path.join(work, "d.bin")
        with open(src, "w") as f:
            f.write("\n".join(lines) + "\n")
        rc, _, _ = run([self.path, src, "-f2", "-o" + out])
        if rc != 0:
            return None
        with open(out, "rb") as f:
            data = f.read()
        pos = 0
        while pos + 4 <= len(data):
            origin = data[pos] | data[pos + 1] << 8
            length = data[pos + 2] | data[pos + 3] << 8
            if origin == BASE:
                return data[pos + 4:pos + 4 + length]
            pos += 4 + length
        return b""


class GnuAs:
    name = "m68hc11-as"
    cpus = ("hc11",)

    def __init__(self, path, objcopy, nm):
        self.path, self.objcopy, self.nm = path, objcopy, nm

    @staticmethod
    def number(text):
        # GNU as reads "$12" as a symbol.
        return re.sub(r"\$([0-9a-fA-F]+)", r"0x\1", text)

    def assemble(self, cpu, text, target, work):
        m, ops = peer_text(text)
        if any(o.startswith("#<") or o.startswith("#>") for o in ops):
            return "skip"
        ops = [self.number(o) for o in ops]
        if len(ops) > 1 and ops[1].lower() in ("x", "y") and ops[0][:1] in ("<", ">"):
            # GNU as has no forced size on an index offset, which is one byte.
            if ops[0][0] == ">":
                return "skip"
            ops[0] = ops[0][1:]
        address_slot = (m not in BRANCHES and ops and not ops[0].startswith("#")
                        and not (len(ops) > 1 and ops[1].lower() in ("x", "y")))
        if address_slot:
            # The direct page needs "*": where ruvo picks it, GNU as is told.
            first = ops[0]
            if first.startswith("<") and m in EXTENDED_ONLY:
                # GNU as takes "*" there and writes the extended form.
                return "skip"
            if first.startswith("<"):
                first = "*" + first[1:]
            elif first.startswith(">"):
                first = first[1:]
            elif m not in EXTENDED_ONLY and re.fullmatch(r"0x[0-9a-fA-F]+|[0-9]+", first) \
                    and int(first, 0) < 0x100:
                first = "*" + first
            ops[0] = first
        lines = []
        if target is not None and target <= 0:
            lines += ["tgt:"] + ([" .skip %d" % -target] if target else [])
        lines += ["__start:", " %s %s" % (m, ",".join(ops)), "__end:"]
        if target is not None and target > 0:
            lines += [" .org __start+%d" % target, "tgt:"]
        src = os.path.join(work, "g.s")
        obj = os.path.join(work, "g.o")
        binary = os.path.join(work, "g.bin")
        with open(src, "w") as f:
            f.write("\n".join(lines) + "\n")
        rc, _, _ = run([self.path, "-m68hc11", "-o", obj, src])
        if rc != 0:
            return None
        _, out, _ = run([self.nm, obj])
        symbols = {}
        for s in out.splitlines():
            parts = s.split()
            if len(parts) == 3:
                symbols[parts[2]] = int(parts[0], 16)
        run([self.objcopy, "-O", "binary", "-j", ".text", obj, binary])
        with open(binary, "rb") as f:
            data = f.read()
        return data[symbols["__start"]:symbols["__end"]]


PEER_CLASSES = (Crasm, Dasm, GnuAs)
PEERS = tuple(c.name for c in PEER_CLASSES)


def compare_row(ruvo, peers, row, work):
    """[(cpu, peer, text, ours, theirs)] for one table row."""
    number, cpus, text, distance = row
    results = []
    for cpu in cpus:
        target = None
        if distance is not None:
            probe = ruvo.assemble(cpu, text, 0, work)
            target = distance + (len(probe) if probe else 2)
            if 0 < target < (len(probe) if probe else 2):
                sys.exit("line %d: tgt would lie inside the instruction" % number)
        ours = ruvo.assemble(cpu, text, target, work)
        for peer in peers:
            if cpu not in peer.cpus:
                continue
            theirs = peer.assemble(cpu, text, target, work)
            if theirs == "skip":
                continue
            shown = text if distance is None else "%s @%d" % (text, distance)
            results.append((cpu, peer.name, shown, ours, theirs))
    return results


def show(code):
    return "refused" if code is None else (code.hex(" ") or "no bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--ruvo", required=True)
    ap.add_argument("--crasm")
    ap.add_argument("--dasm")
    ap.add_argument("--as", dest="gnu_as")
    ap.add_argument("--objcopy")
    ap.add_argument("--nm")
    ap.add_argument("--lines", default=os.path.join(here, "lines.txt"))
    ap.add_argument("--known", default=os.path.join(here, "known_differences.txt"))
    args = ap.parse_args()

    peers = []
    if args.crasm:
        peers.append(Crasm(args.crasm))
    if args.dasm:
        peers.append(Dasm(args.dasm))
    if args.gnu_as and args.objcopy and args.nm:
        peers.append(GnuAs(args.gnu_as, args.objcopy, args.nm))
    if not peers:
        print("no peer assembler (crasm, dasm, m68hc11-as) found: skipped")
        return 77
    missing = {"crasm", "dasm", "m68hc11-as"} - {p.name for p in peers}
    if missing:
        print("not compared with (not installed): %s" % ", ".join(sorted(missing)))

    rows = read_table(args.lines)
    known = read_known(args.known)
    ruvo = Ruvo(args.ruvo)
    results = []
    with tempfile.TemporaryDirectory() as tmp:
        dirs = []
        for i in range(len(rows)):
            d = os.path.join(tmp, str(i))
            os.mkdir(d)
            dirs.append(d)
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for r in pool.map(lambda p: compare_row(ruvo, peers, *p), zip(rows, dirs)):
                results.extend(r)

    failures = []
    seen = set()
    compared = 0
    for cpu, peer, text, ours, theirs in results:
        key = (cpu, peer, text)
        seen.add(key)
        compared += 1
        same = ours == theirs
        if key in known:
            if same:
                failures.append("%s %s: listed as a difference, but both give %s: %s"
                                % (cpu, peer, show(ours), text))
        elif not same:
            failures.append("%s %s: ruvo %s, %s %s: %s" % (cpu, peer, show(ours), peer,
                                                           show(theirs), text))
    active = {p.name for p in peers}
    for key in known:
        if key not in seen and key[1] in active:
            failures.append("%s %s: listed difference matches no line: %s" % key)
    for f in failures:
        print(f)
    print("%d comparisons of %d lines, %d failures" % (compared, len(rows), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
