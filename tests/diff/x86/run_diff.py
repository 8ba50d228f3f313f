#!/usr/bin/env python3
"""Differential test of the x86 encoder against GNU as.

Every line of the table is assembled by ruvo_x86_std (-Ftest dump) and by GNU
as (objcopy -O binary -j .text) in each code mode it names; the bytes are
compared line by line. A line either side refuses counts as refused. Lines
listed in the known-differences table may differ (each with its reason);
every other line must give the same bytes or be refused by both.
"""
import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import difftools  # noqa: E402

MODES = {"16": 16, "32": 32, "64": 64}


def read_table(path, numbers=None):
    """(mode, text) pairs in table order; a line is "MODES<TAB>TEXT". The
    table's line number of each pair goes to numbers when given."""
    rows = []
    for number, line in difftools.table_lines(path):
        if "\t" not in line:
            sys.exit("%s:%d: expected MODES<TAB>TEXT" % (path, number))
        modes, text = line.split("\t", 1)
        names = ["16", "32", "64"] if modes.strip() == "all" else modes.strip().split(",")
        for m in names:
            if m not in MODES:
                sys.exit("%s:%d: unknown mode %r" % (path, number, m))
            if numbers is not None:
                numbers.append(number)
            rows.append((MODES[m], text.strip()))
    return rows


def read_known(path):
    """{(mode, text): reason} of the intended differences."""
    known = {}
    if not path or not os.path.exists(path):
        return known
    for _, parts in difftools.table_fields(path, 3, "MODE<TAB>TEXT<TAB>REASON"):
        known[(int(parts[0]), parts[1].strip())] = parts[2].strip()
    return known


run = difftools.run


def label(i):
    return "__d%d" % i


def assemble_until_clean(lines, write_source, assemble, error_lines):
    """Assembles, dropping the lines an assembler reports errors for, until
    it succeeds. Returns (result of assemble, set of refused indexes)."""
    refused = set()
    for _ in range(len(lines) + 1):
        kept = [(i, t) for i, t in lines if i not in refused]
        numbering = write_source(kept)
        rc, out, err = assemble()
        if rc == 0:
            return (out, err), refused
        bad = {numbering[n] for n in error_lines(err) if n in numbering}
        if not bad:
            sys.exit("assembler failed without naming a line:\n" + err)
        refused |= bad
    sys.exit("assembler never succeeded")


def gnu_bytes(mode, lines, tools, work):
    src = os.path.join(work, "gnu%d.s" % mode)
    obj = os.path.join(work, "gnu%d.o" % mode)
    binary = os.path.join(work, "gnu%d.bin" % mode)

    def write_source(kept):
        numbering = {}
        with open(src, "w") as f:
            n = 1
            if mode == 16:
                f.write(".code16\n")
                n += 1
            for i, text in kept:
                f.write("%s: %s\n" % (label(i), text))
                numbering[n] = i
                n += 1
        return numbering

    def assemble():
        rc, out, err = run([tools.gnu_as, "--64" if mode == 64 else "--32", "-o", obj, src])
        if rc == 0:
            rc2, _, err2 = run([tools.objcopy, "-O", "binary", "-j", ".text", obj, binary])
            if rc2:
                sys.exit(err2)
        return rc, out, err

    def error_lines(err):
        return {int(m.group(1)) for m in re.finditer(r":(\d+): Error:", err)}

    _, refused = assemble_until_clean(lines, write_source, assemble, error_lines)
    rc, out, err = run([tools.nm, obj])
    offsets = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2].startswith("__d"):
            offsets[int(parts[2][3:])] = int(parts[0], 16)
    data = open(binary, "rb").read() if os.path.exists(binary) else b""
    return slice_by_offsets(offsets, data), refused


def slice_by_offsets(offsets, data):
    order = sorted(offsets.items(), key=lambda kv: (kv[1], kv[0]))
    result = {}
    for k, (i, start) in enumerate(order):
        end = order[k + 1][1] if k + 1 < len(order) else len(data)
        result[i] = data[start:end].hex(" ")
    return result


def ruvo_bytes(mode, lines, tools, work):
    src = os.path.join(work, "ruvo%d.s" % mode)
    out_file = os.path.join(work, "ruvo%d.txt" % mode)

    def write_source(kept):
        numbering = {}
        with open(src, "w") as f:
            n = 1
            if mode != 32:
                f.write(".code%d\n" % mode)
                n += 1
            for i, text in kept:
                f.write("%s: %s\n" % (label(i), text))
                numbering[n] = i
                n += 1
        return numbering

    def assemble():
        cmd = [tools.ruvo, "-quiet", "-maxerrors=0", "-Ftest", "-o", out_file]
        if mode == 64:
            cmd.append("-m64")
        return run(cmd + [src])

    def error_lines(err):
        return {int(m.group(1)) for m in re.finditer(r"error \d+ in line (\d+) of", err)}

    _, refused = assemble_until_clean(lines, write_source, assemble, error_lines)
    result, current = {}, None
    with open(out_file) as f:
        for line in f:
            m = re.search(r"symbol: __d(\d+) ", line)
            if m:
                current = int(m.group(1))
                result.setdefault(current, "")
                continue
            m = re.search(r"data\(\d+\): ((?:[0-9a-f]{2} )*)", line)
            if m and current is not None:
                result[current] = (result[current] + " " + m.group(1).strip()).strip()
    return result, refused


def runs_agree(mode, kept, tools, work):
    """The accepted lines of a mode, all of them and then all again (a line
    met before may take its bytes from the first time), give the same object
    with runs of settled code as without them: a listing keeps every
    instruction an atom of its own. Returns a failure text, or None."""
    src = os.path.join(work, "twice%d.s" % mode)
    with open(src, "w") as f:
        if mode != 32:
            f.write(".code%d\n" % mode)
        for round_ in (1, 2):
            for i, text in kept:
                f.write("%s_%d: %s\n" % (label(i), round_, text))
    objs = []
    for listing in (False, True):
        obj = os.path.join(work, "twice%d%s.o" % (mode, "l" if listing else ""))
        cmd = [tools.ruvo, "-quiet", "-Felf", "-o", obj]
        if listing:
            cmd += ["-L", os.path.join(work, "twice%d.lst" % mode)]
        if mode == 64:
            cmd.append("-m64")
        rc, _, err = run(cmd + [src])
        if rc != 0:
            return "%d-bit lines twice over: ruvo failed: %s" % (mode, err.strip()[:500])
        with open(obj, "rb") as f:
            objs.append(obj)
    return listing_difference(mode, kept, objs[0], objs[1], tools)


def listing_difference(mode, kept, plain_obj, listed_obj, tools):
    """None when the two objects of the lines twice over (labels as
    runs_agree writes them) are the same, else a text naming the first line
    whose bytes differ, with both byte strings."""
    with open(plain_obj, "rb") as f:
        a = f.read()
    with open(listed_obj, "rb") as f:
        b = f.read()
    if a == b:
        return None
    names = ["%s_%d" % (label(i), round_) for round_ in (1, 2) for i, _ in kept]
    texts = dict(zip(names, [t for _ in (1, 2) for _, t in kept]))
    plain, listed = (code_by_label(o, names, tools) for o in (plain_obj, listed_obj))
    for name in names:
        if plain.get(name) != listed.get(name):
            return ("%d-bit lines twice over: the object differs with a listing, first at "
                    "%s: %s   without listing: %s   with listing: %s" %
                    (mode, name, texts[name], plain.get(name, "missing"),
                     listed.get(name, "missing")))
    at = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
    return ("%d-bit lines twice over: the object differs with a listing outside the code of "
            "the lines, first at file offset 0x%x" % (mode, at))


def code_by_label(obj, names, tools):
    """{label: bytes of the code from it to the next label} of an object."""
    binary = obj + ".bin"
    rc, _, err = run([tools.objcopy, "-O", "binary", "-j", ".text", obj, binary])
    if rc:
        sys.exit(err)
    wanted = set(names)
    offsets = {}
    rc, out, _ = run([tools.nm, obj])
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] in wanted:
            offsets[parts[2]] = int(parts[0], 16)
    data = open(binary, "rb").read() if os.path.exists(binary) else b""
    return slice_by_offsets(offsets, data)


# Registers that every encoding treats alike but for their numbers: as an
# operand, as the base of a memory operand (where 4 and 5 are special) and
# as its index.
_REX32 = ["r%dd" % n for n in range(8, 16)]
_REX64 = ["r%d" % n for n in range(8, 16)]
DIRECT_ALIKE = [["cx", "sp"], ["bx", "bp", "si", "di"], ["r%dw" % n for n in range(8, 16)],
                ["ecx", "edx", "ebx", "ebp", "esi", "edi"], _REX32,
                ["rcx", "rdx", "rbx", "rbp", "rsi", "rdi"], _REX64]
BASE_ALIKE = [["ecx", "edx", "ebx", "esi", "edi"], [r for r in _REX32 if r not in ("r12d", "r13d")],
              ["rcx", "rdx", "rbx", "rsi", "rdi"], [r for r in _REX64 if r not in ("r12", "r13")]]
INDEX_ALIKE = [["ecx", "edx", "ebx", "ebp", "esi", "edi"], _REX32,
               ["rcx", "rdx", "rbx", "rbp", "rsi", "rdi"], _REX64]
# Ranges of numbers that every choice of row and size treats alike.
RANGES = [(0, 0), (1, 1), (-128, 127), (128, 255), (-32768, 32767), (32768, 65407),
          (65408, 65535), (-2**31, 2**31 - 1), (2**31, 2**32 - 32769),
          (2**32 - 32768, 2**32 - 129), (2**32 - 128, 2**32 - 1)]


# Lines whose numbers are set to the edges of every range (and past the
# widest), for each code mode: each must give the bytes of a full encoding
# wherever it takes them from an earlier line of its form.
EDGE_TEMPLATES = {
    16: ["addw $N,%bx", "addl $N,%ebx", "movw $N,%cx", "movl %ecx,N(%ebx)", "movw %cx,N(%bx)",
         "pushw $N", "imulw $N,%bx,%cx", "movb $N,%bl"],
    32: ["addl $N,%ebx", "addw $N,%si", "addb $N,%bl", "movl $N,%ebx", "movl %ecx,N(%ebp)",
         "movl %ecx,N(%esp)", "leal N(%esi,%ecx,4),%ebx", "pushl $N", "pushw $N",
         "imul $N,%ebx,%ecx", "testl $N,%ebx", "movl $N,N(%ebx)", "shll $N,%ebx", "enter $N,$0",
         "ret $N", "int $N", "addw $N,%ax"],
    64: ["addq $N,%r9", "movq $N,%rbx", "movl $N,%ebx", "movq %rcx,N(%r13)", "movq %rcx,N(%r12)",
         "movq %rcx,N(%rip)", "leaq N(%rsi,%r9,8),%rbx", "pushq $N", "cmpw $N,%r8w",
         "addl $N,%r11d", "movl %ecx,N(%ebx)", "addq $N,%rax", "movq $N,N(%rbx)"],
}


def edge_lines(mode):
    values = sorted({v for lo, hi in RANGES for v in (lo, hi, lo + 1, hi - 1)} |
                    {2**32, -2**31 - 1})
    return [t.replace("N", str(v)) for t in EDGE_TEMPLATES[mode] for v in values]


def _range_of(v):
    for r in RANGES:
        if r[0] <= v <= r[1]:
            return r
    return None


def _other_number(v, step):
    r = _range_of(v)
    if r is None:
        return v
    for w in ((v + step, v - step) if step else ()):
        if _range_of(w) == r and w not in (0, 1):
            return w
    return r[0] + (r[1] - r[0]) // 3 if r[0] != r[1] else v


def _other_register(name, groups, step):
    for g in groups:
        if name in g:
            return g[(g.index(name) + step) % len(g)]
    return name


def alike(text, step):
    """The line with each number that stands as an immediate or displacement,
    and each general register that stands as an operand, base or index,
    replaced by another of the same kind: an encoding of the line must give
    the other's bytes but for those fields."""
    m = re.match(r"(\S+)(\s+)(.*)$", text)
    if not m or any(c in text for c in "#'\"\\"):
        return text
    mnemonic, blank, rest = m.groups()
    parts, depth, cur = [], 0, ""
    for c in rest:
        if c == "," and depth == 0:
            parts.append(cur)
            cur = ""
            continue
        depth += c == "("
        depth -= c == ")"
        cur += c
    parts.append(cur)
    out = []
    for part in parts:
        lead = part[:len(part) - len(part.lstrip())]
        op = part.strip()
        trail = part[len(part.rstrip()):]
        n = re.match(r"(\$?)(-?\d+)(\(.*|)$", op)
        if n and (n.group(1) or n.group(3)) and not (n.group(1) and n.group(3)) and \
                (len(n.group(2).lstrip("-")) == 1 or not n.group(2).lstrip("-").startswith("0")):
            op = n.group(1) + str(_other_number(int(n.group(2)), step)) + n.group(3)
        if re.match(r"%\w+$", op):
            op = "%" + _other_register(op[1:], DIRECT_ALIKE, step)
        else:
            op = re.sub(r"\(%(\w+)", lambda b: "(%" + _other_register(b.group(1), BASE_ALIKE, step), op)
            op = re.sub(r"\((%\w+)?,%(\w+)",
                        lambda x: "(" + (x.group(1) or "") + ",%" +
                        _other_register(x.group(2), INDEX_ALIKE, step), op)
        out.append(lead + op + trail)
    return mnemonic + blank + ",".join(out)


# Every row of the instruction catalogue, written out with an operand of each
# class its types allow and with each suffix it takes, in 64-bit code: a line
# that GNU as refuses must be refused here too (a row the processor has not in
# 64-bit mode, or a size it cannot take there).
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                         "src", "cpus", "x86", "gen_tables.py")
SHORTHAND_BITS = {"R": ["Reg8", "Reg16", "Reg32", "Reg64"], "W": ["Reg16", "Reg32", "Reg64"],
                  "M": ["Disp8", "BaseIndex"], "I": ["Imm8", "Imm16", "Imm32"],
                  "J": ["Disp8"]}
SAMPLES_64 = {
    "Reg8": ["%cl"], "Reg16": ["%cx"], "Reg32": ["%ecx"], "Reg64": ["%rcx"],
    "Acc": ["%al", "%ax", "%eax", "%rax"], "Imm1": ["$1"], "Imm8": ["$0x12"],
    "Imm8S": ["$0x12"], "Imm16": ["$0x1234"], "Imm32": ["$0x12345678"],
    "Imm32S": ["$0x12345678"], "Imm64": ["$0x123456789"], "ShiftCntReg": ["%cl"],
    "IOPortReg": ["%dx"], "CtrlReg": ["%cr0"], "DebugReg": ["%db0"], "TestReg": ["%tr6"],
    "SegReg2": ["%es", "%cs", "%ss", "%ds"], "SegReg3": ["%fs", "%gs"],
    "MMXReg": ["%mm1"], "XMMReg": ["%xmm1"], "FloatReg": ["%st(1)"], "FloatAcc": ["%st"],
}


def load_catalogue():
    import importlib.util
    spec = importlib.util.spec_from_file_location("gen_tables", CATALOGUE)
    gen = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(gen)
    return gen.read_catalogue(os.path.join(os.path.dirname(CATALOGUE), "mnemonics.txt"))


def operand_samples(type_text, form, name):
    bits = []
    for part in type_text.split(" | "):
        bits += SHORTHAND_BITS.get(part, [part])
    string = "MOD_STRING" in form["mods"]
    jump = any(m in form["mods"] for m in ("MOD_JUMP", "MOD_JUMP_NEAR", "MOD_JUMP_BYTE"))
    out = []
    for b in bits:
        if b in ("Disp8", "Disp16", "Disp32", "Disp32S", "Disp64", "BaseIndex"):
            if string:
                out.append("%es:(%rdi)" if "EsSeg" in bits else
                           "(%rbx)" if name == "xlat" else "(%rsi)")
            elif jump:
                out.append(".")
            elif "BaseIndex" in bits:
                out.append("0x12(%rcx)")
            else:
                out.append("0x1234")
        else:
            out += SAMPLES_64.get(b, [])
    if "JmpAbs" in bits:
        out = ["*" + o for o in out]
    return list(dict.fromkeys(out))


def row_lines_64():
    """(row description, line) for every row of the catalogue."""
    import itertools
    lines = []
    counts = {}
    for name, opcode, ext, form in load_catalogue():
        counts[name] = counts.get(name, 0) + 1
        what = "%s row %d" % (name, counts[name])
        if "MOD_PREFIX" in form["mods"]:
            continue
        allowed = [""]
        if "MOD_NO_SUFFIX" not in form["mods"]:
            allowed += [c for c, bit in (("b", "MOD_NO_B"), ("w", "MOD_NO_W"), ("l", "MOD_NO_L"),
                                         ("s", "MOD_NO_S"), ("q", "MOD_NO_Q"),
                                         ("x", "MOD_NO_X")) if bit not in form["mods"]]
        choices = [operand_samples(t, form, name) for t in form["types"]]
        for ops in itertools.product(*choices):
            for sfx in allowed:
                text = name + sfx + (" " + ",".join(ops) if ops else "")
                lines.append((what, text))
    first = {}
    for w, t in lines:
        first.setdefault(t, (w, t))
    return list(first.values())


def rows_refused_by_gnu(tools, work, known):
    """Lines of row_lines_64 that GNU as refuses and ruvo takes, not listed
    as intended differences; the listed ones met; every line made."""
    rows = row_lines_64()
    lines = [(i, t) for i, (_, t) in enumerate(rows)]
    _, gnu_refused = gnu_bytes(64, lines, tools, work)
    _, our_refused = ruvo_bytes(64, lines, tools, work)
    found, seen = [], set()
    swept = {(64, t) for _, t in rows}
    for i, (what, text) in enumerate(rows):
        if i not in gnu_refused or i in our_refused:
            continue
        if (64, text) in known:
            seen.add((64, text))
            continue
        found.append("64  %-40s (%s) GNU as refuses it, ruvo takes it" % (text, what))
    return found, seen, swept


SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def ruvo_assembles(tools):
    """Whether the assembler turns a source line into bytes at all (the
    line parser is a separate module of the build)."""
    with tempfile.TemporaryDirectory() as work:
        src, out = os.path.join(work, "probe.s"), os.path.join(work, "probe.txt")
        with open(src, "w") as f:
            f.write("nop\n")
        rc, _, _ = run([tools.ruvo, "-quiet", "-Ftest", "-o", out, src])
        return rc == 0 and os.path.exists(out) and "data(1): 90" in open(out).read()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--ruvo", required=True)
    ap.add_argument("--table", default=os.path.join(here, "lines.txt"))
    ap.add_argument("--known", default=os.path.join(here, "known_differences.txt"))
    ap.add_argument("--as", dest="gnu_as", default="as")
    ap.add_argument("--objcopy", default="objcopy")
    ap.add_argument("--nm", default="nm")
    ap.add_argument("-v", "--verbose", action="store_true")
    tools = ap.parse_args()
    if not ruvo_assembles(tools):
        print("skipped: ruvo_x86_std assembles no source text yet")
        return SKIPPED
    numbers = []
    rows = read_table(tools.table, numbers)
    known = read_known(tools.known)
    failures, same, known_seen = [], 0, set()
    with tempfile.TemporaryDirectory() as work:
        for mode in (16, 32, 64):
            lines = [(i, t) for i, (m, t) in enumerate(rows) if m == mode]
            if not lines:
                continue
            gnu, gnu_refused = gnu_bytes(mode, lines, tools, work)
            ours, our_refused = ruvo_bytes(mode, lines, tools, work)
            kept = [(i, t) for i, t in lines if i not in our_refused]
            # Lines like the accepted ones but for their numbers and registers,
            # after them: those that take the bytes of a line of the same form
            # must give what a full encoding gives.
            others = []
            for step in (1, 2):
                for i, t in kept:
                    other = alike(t, step)
                    if other != t:
                        others.append((len(rows) * step + i, other))
            base = 3 * len(rows)
            others += [(base + k, t) for k, t in enumerate(edge_lines(mode))]
            _, others_refused = ruvo_bytes(mode, others, tools, work)
            kept += [(i, t) for i, t in others if i not in others_refused]
            problem = runs_agree(mode, kept, tools, work)
            if problem:
                failures.append(problem)
            for i, text in lines:
                g = "refused" if i in gnu_refused else gnu.get(i, "")
                r = "refused" if i in our_refused else ours.get(i, "")
                if g == r:
                    same += 1
                    if tools.verbose:
                        print("same  %d  %-40s %s" % (mode, text, r))
                    continue
                if (mode, text) in known:
                    known_seen.add((mode, text))
                    if tools.verbose:
                        print("known %d  %-40s ruvo %s / as %s" % (mode, text, r, g))
                    continue
                failures.append("%d  %-40s ruvo: %s   as: %s   (%s:%d)" %
                                (mode, text, r, g, os.path.basename(tools.table),
                                 numbers[i]))
        found, seen, swept = rows_refused_by_gnu(tools, work, known)
        failures += found
        known_seen |= seen
    for f in failures:
        print("DIFF  " + f)
    stale = [k for k in known if k not in known_seen and (k in set(rows) or k in swept)]
    for mode, text in stale:
        print("note: known difference no longer differs: %d %s" % (mode, text))
    print("%d lines identical, %d known differences, %d differences" %
          (same, len(known_seen), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
