#!/usr/bin/env python3
"""Generate the x86 backend's table rows.

mnemonics.txt (the instruction catalogue) becomes mnemonic_rows.inc, and the
register list below becomes register_rows.inc: one C++ initializer row per
line, included by cpu.cpp. The generated files are committed; run
    python3 gen_tables.py           to rewrite them,
    python3 gen_tables.py --check   to fail when they are out of date.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

OPERAND_BITS = [
    "Reg8", "Reg16", "Reg32", "Reg64", "Imm8", "Imm8S", "Imm16", "Imm32",
    "Imm32S", "Imm64", "Imm1", "Disp8", "Disp16", "Disp32", "Disp32S", "Disp64",
    "BaseIndex", "ShiftCntReg", "IOPortReg", "CtrlReg", "DebugReg", "TestReg",
    "Acc", "SegReg2", "SegReg3", "MMXReg", "XMMReg", "FloatReg", "FloatAcc",
    "EsSeg", "JmpAbs", "InvMem",
]
# Shorthands stay shorthands in the output; cpu.cpp defines them.
SHORTHANDS = {"R", "W", "M", "I", "J"}

FLAG_CODES = {
    "SZ": "MOD_SIZE_BIT", "MR": "MOD_MODRM", "FR": "MOD_FLOAT_REVERSE",
    "RO": "MOD_REG_IN_OPCODE", "FS": "MOD_FLOAT_SIZE", "JS": "MOD_JUMP",
    "JN": "MOD_JUMP_NEAR", "JB": "MOD_JUMP_BYTE", "JF": "MOD_JUMP_FAR",
    "FD": "MOD_FLOAT_DIRECTION", "S2": "MOD_SEG2_IN_OPCODE",
    "S3": "MOD_SEG3_IN_OPCODE", "Z16": "MOD_SIZE16", "Z32": "MOD_SIZE32",
    "Z64": "MOD_SIZE64", "AS": "MOD_ANY_SIZE", "DF": "MOD_DEFAULT_SIZE",
    "FW": "MOD_FWAIT", "ST": "MOD_STRING", "DR": "MOD_DUP_REGISTER",
    "PX": "MOD_PREFIX", "EB": "MOD_EXT_BYTE", "NR": "MOD_NO_REX64",
    "RW": "MOD_REX64", "TR": "MOD_TRANSLATE",
}
# Flags are written in bit order, then the forbidden suffixes.
FLAG_ORDER = ["SZ", "MR", "FR", "RO", "FS", "JS", "JN", "JB", "JF", "FD", "S2",
              "S3", "Z16", "Z32", "Z64", "AS", "DF", "FW", "ST", "DR", "PX",
              "EB", "NR", "RW", "TR"]
SUFFIXES = [("b", "MOD_NO_B"), ("w", "MOD_NO_W"), ("l", "MOD_NO_L"),
            ("s", "MOD_NO_S"), ("q", "MOD_NO_Q"), ("x", "MOD_NO_X")]

CPU_BITS = {
    "186": "CPU_186", "286": "CPU_286", "386": "CPU_386", "486": "CPU_486",
    "586": "CPU_586", "686": "CPU_686", "P4": "CPU_P4", "K6": "CPU_K6",
    "MMX": "CPU_MMX", "SSE": "CPU_SSE", "SSE2": "CPU_SSE2",
    "3DNOW": "CPU_3DNOW", "SSE3": "CPU_SSE3", "ONLY64": "CPU_ONLY64",
    "NOT64": "CPU_NOT64",
}
CPU_ORDER = ["186", "286", "386", "486", "586", "686", "P4", "K6", "MMX",
             "SSE", "SSE2", "3DNOW", "SSE3", "ONLY64", "NOT64"]

EXPECTED_ROWS = 1020
EXPECTED_NAMES = 653
EXPECTED_PREFIX_ROWS = 37

FORM_RE = re.compile(r"^\((\d+)\) (.+?): (.*?)\s*(no sfx|sfx ([bwlsqx]+)); (.+)$")


def fail(lineno, msg):
    sys.exit("mnemonics.txt:%d: %s" % (lineno, msg))


def operand_expr(text, lineno):
    parts = text.split("+")
    for p in parts:
        if p not in SHORTHANDS and p not in OPERAND_BITS:
            fail(lineno, "unknown operand type %r" % p)
    return " | ".join(parts)


def parse_form(text, lineno, number):
    m = FORM_RE.match(text)
    if not m:
        fail(lineno, "bad row form %r" % text)
    if int(m.group(1)) != number:
        fail(lineno, "row form (%s) out of order" % m.group(1))
    ops = m.group(2)
    if ops == "no operands":
        types = []
    else:
        types = [operand_expr(o.strip(), lineno) for o in ops.split(",")]
    if len(types) > 3:
        fail(lineno, "more than three operands")
    flags = m.group(3).split()
    for f in flags:
        if f not in FLAG_CODES:
            fail(lineno, "unknown flag code %r" % f)
    allowed = m.group(5) or ""
    cpus = m.group(6).split()
    if cpus == ["any"]:
        cpus = []
    for c in cpus:
        if c not in CPU_BITS:
            fail(lineno, "unknown cpu %r" % c)
    mods = [FLAG_CODES[f] for f in FLAG_ORDER if f in flags]
    forbidden = [bit for letter, bit in SUFFIXES if letter not in allowed]
    if len(forbidden) == len(SUFFIXES):
        mods.append("MOD_NO_SUFFIX")
    else:
        mods += forbidden
    cpu = [CPU_BITS[c] for c in CPU_ORDER if c in cpus]
    return {"types": types, "mods": mods, "cpu": cpu, "eb": "EB" in flags,
            "px": "PX" in flags}


def parse_opcode(text, eb, lineno):
    m = re.match(r"^([0-9a-f]{2,6})(?:/([0-9a-f]{1,2}))?$", text)
    if not m or len(m.group(1)) % 2:
        fail(lineno, "bad opcode %r" % text)
    opcode = int(m.group(1), 16)
    if m.group(2) is None:
        if eb:
            fail(lineno, "EB row %r without a final byte" % text)
        return opcode, None
    ext = int(m.group(2), 16)
    if eb:
        if len(m.group(2)) != 2:
            fail(lineno, "EB row %r needs two hex digits" % text)
    elif len(m.group(2)) != 1 or ext > 7:
        fail(lineno, "ModRM digit of %r is not 0-7" % text)
    return opcode, ext


def read_catalogue(path):
    groups = []  # (lineno, [(name, [opcode texts])], [forms])
    with open(path, encoding="ascii") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith(" "):
                if not groups:
                    fail(lineno, "row form before any mnemonic")
                forms = groups[-1][2]
                forms.append(parse_form(line.strip(), lineno, len(forms) + 1))
                continue
            names = []
            for part in line.split(";"):
                words = part.strip().split(None, 1)
                if len(words) != 2:
                    fail(lineno, "mnemonic without opcodes: %r" % part)
                names.append((words[0], [o.strip() for o in words[1].split(",")]))
            groups.append((lineno, names, []))
    rows = []
    for lineno, names, forms in groups:
        for name, opcodes in names:
            if len(opcodes) != len(forms):
                fail(lineno, "%s has %d opcodes for %d row forms"
                     % (name, len(opcodes), len(forms)))
            for text, form in zip(opcodes, forms):
                opcode, ext = parse_opcode(text, form["eb"], lineno)
                rows.append((name, opcode, ext, form))
    return rows


def hex_opcode(v):
    digits = 2 if v <= 0xff else 4 if v <= 0xffff else 6
    return "0x%0*x" % (digits, v)


def row_line(name, opcode, ext, form):
    types = form["types"] + ["0"] * (3 - len(form["types"]))
    ext_text = "NO_EXTENSION" if ext is None else "0x%02x" % ext if form["eb"] else "%d" % ext
    mods = " | ".join(form["mods"]) if form["mods"] else "0"
    cpu = " | ".join(form["cpu"]) if form["cpu"] else "0"
    return '    {"%s", {%s}, {%s, %s, %s, %s}},' % (
        name, ", ".join(types), hex_opcode(opcode), ext_text, mods, cpu)


def check_rows(rows):
    if len(rows) != EXPECTED_ROWS:
        sys.exit("mnemonics.txt: %d rows, expected %d" % (len(rows), EXPECTED_ROWS))
    seen = set()
    previous = None
    for name, _, _, _ in rows:
        if name != previous:
            if name in seen:
                sys.exit("mnemonics.txt: rows of %s are not adjacent" % name)
            seen.add(name)
            previous = name
    if len(seen) != EXPECTED_NAMES:
        sys.exit("mnemonics.txt: %d names, expected %d" % (len(seen), EXPECTED_NAMES))
    prefixes = sum(1 for r in rows if r[3]["px"])
    if prefixes != EXPECTED_PREFIX_ROWS:
        sys.exit("mnemonics.txt: %d prefix rows, expected %d" % (prefixes, EXPECTED_PREFIX_ROWS))


def mnemonic_rows_text(rows):
    out = ["// Generated by gen_tables.py from mnemonics.txt: edit those, not this.",
           "// Rows of mnemonic_table: name, operand types, {opcode, extension,",
           "// opcode modifiers, cpu mask}."]
    out += [row_line(*r) for r in rows]
    return "\n".join(out) + "\n"


def register_rows():
    # (name, type, flags, number) in table order.
    regs = [("st", "FloatReg | FloatAcc", 0, 0)]
    byte_extra = {"al": " | Acc", "cl": " | ShiftCntReg"}
    for n, r in enumerate("al cl dl bl ah ch dh bh".split()):
        regs.append((r, "Reg8" + byte_extra.get(r, ""), 0, n))
    for n, r in enumerate("axl cxl dxl bxl spl bpl sil dil".split()):
        regs.append((r, "Reg8" + (" | Acc" if r == "axl" else ""), "REG_NEEDS_REX", n))
    for n in range(8):
        regs.append(("r%db" % (n + 8), "Reg8", "REG_REX_BIT | REG_NEEDS_REX", n))
    word_extra = {"ax": " | Acc", "dx": " | IOPortReg", "bx": " | BaseIndex",
                  "bp": " | BaseIndex", "si": " | BaseIndex", "di": " | BaseIndex"}
    for n, r in enumerate("ax cx dx bx sp bp si di".split()):
        regs.append((r, "Reg16" + word_extra.get(r, ""), 0, n))
    for n in range(8):
        regs.append(("r%dw" % (n + 8), "Reg16", "REG_REX_BIT", n))
    for n, r in enumerate("eax ecx edx ebx esp ebp esi edi".split()):
        t = "Reg32" + (" | Acc" if r == "eax" else "") + ("" if r == "esp" else " | BaseIndex")
        regs.append((r, t, 0, n))
    for n in range(8):
        regs.append(("r%dd" % (n + 8), "Reg32 | BaseIndex", "REG_REX_BIT", n))
    for n, r in enumerate("rax rcx rdx rbx rsp rbp rsi rdi".split()):
        t = "Reg64" + (" | Acc" if r == "rax" else "") + ("" if r == "rsp" else " | BaseIndex")
        regs.append((r, t, 0, n))
    for n in range(8):
        regs.append(("r%d" % (n + 8), "Reg64 | BaseIndex", "REG_REX_BIT", n))
    for n, r in enumerate("es cs ss ds".split()):
        regs.append((r, "SegReg2", 0, n))
    regs.append(("fs", "SegReg3", 0, 4))
    regs.append(("gs", "SegReg3", 0, 5))
    for prefix, t in (("cr", "CtrlReg"), ("db", "DebugReg"), ("dr", "DebugReg")):
        for n in range(16):
            regs.append(("%s%d" % (prefix, n), t, "REG_REX_BIT" if n > 7 else 0, n & 7))
    for n in range(8):
        regs.append(("tr%d" % n, "TestReg", 0, n))
    for n in range(8):
        regs.append(("mm%d" % n, "MMXReg", 0, n))
    for n in range(16):
        regs.append(("xmm%d" % n, "XMMReg", "REG_REX_BIT" if n > 7 else 0, n & 7))
    for n in range(8):
        regs.append(("st(%d)" % n, "FloatReg" + (" | FloatAcc" if n == 0 else ""), 0, n))
    regs.append(("rip", "BaseIndex", 0, 0))
    return regs


def register_rows_text():
    regs = register_rows()
    if len(regs) != 168:
        sys.exit("register table: %d rows, expected 168" % len(regs))
    out = ["// Generated by gen_tables.py: edit that, not this.",
           "// Rows of register_table: name, operand type, flags, number."]
    for name, t, flags, number in regs:
        out.append('    {"%s", %s, %s, %d},' % (name, t, flags, number))
    return "\n".join(out) + "\n"


def main():
    check = sys.argv[1:] == ["--check"]
    rows = read_catalogue(os.path.join(HERE, "mnemonics.txt"))
    check_rows(rows)
    outputs = {"mnemonic_rows.inc": mnemonic_rows_text(rows),
               "register_rows.inc": register_rows_text()}
    stale = []
    for name, text in outputs.items():
        path = os.path.join(HERE, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="ascii") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(name)
        else:
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
    if stale:
        sys.exit("out of date (run gen_tables.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
