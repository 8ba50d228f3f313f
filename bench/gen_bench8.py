#!/usr/bin/env python3
"""Writes large, realistic sources for the 8-bit assemblers and their peers.

One program per family (6502, 6800 as the 6801 instruction set, z80) is made
from a seed and written in the spelling of each assembler that takes it:

    6502: ruvo (ruvo_6502_oldstyle), 64tass, acme, dasm
    6800: ruvo (ruvo_6800_oldstyle -m6801), dasm (processor 6803), crasm (cpu 6801)
    z80:  ruvo (ruvo_z80_oldstyle), gas (z80-unknown-coff-as), pasmo

The program is every instruction form of the processor with operands spread
over their ranges (addresses on both sides of the direct page, immediates,
index offsets), labels reached by short branches forward and backward and by
jumps and calls from anywhere in their block, data directives, two macros and
repeat blocks. It is bigger than a 64 KiB address space, so it is cut into
blocks of at most 48 KiB that each start again at the same address (6502 and
6800 $0200, z80 0); the blocks follow each other in the image:

    ruvo:   one org, then rorg ... rend per block
    dasm:   one org, then rorg ... rend per block
    64tass: one * = 0 (with --long-address), then .logical ... .here per block
    gas:    a section per block (its offsets are the block's addresses)
    acme, crasm, pasmo: the address set again per block; these keep one
            64 KiB image, so their output is the last block's: the run script
            checks their bytes block by block (--block).

    gen_bench8.py FAMILY DIALECT [--lines N] [--seed S] [--block K] > out.s
"""
import argparse
import random
import sys

BLOCK_BYTES = 48 * 1024
BRANCH_REACH = 110          # bytes a short branch may span, with room to spare
BASE = {"6502": 0x200, "6800": 0x200, "z80": 0}


def hx(v):
    return "$%x" % v


# ---- instruction mixes: each function returns (text, size) -----------------

M6502_ALU = ["adc", "and", "cmp", "eor", "lda", "ora", "sbc"]
M6502_RMW = ["asl", "lsr", "rol", "ror"]
M6502_IMPLIED = ["clc", "cld", "cli", "clv", "dex", "dey", "inx", "iny", "nop", "pha", "php",
                 "pla", "plp", "rti", "rts", "sec", "sed", "sei", "tax", "tay", "tsx", "txa",
                 "txs", "tya"]
M6502_BRANCH = ["bcc", "bcs", "beq", "bmi", "bne", "bpl", "bvc", "bvs"]


def m6502_insn(r):
    zp = lambda: hx(r.randrange(256))
    ab = lambda: hx(r.randrange(0x100, 0x10000))
    k = r.randrange(100)
    if k < 40:
        m = r.choice(M6502_ALU + ["sta"])
        modes = [("#%s" % zp(), 2), (zp(), 2), (zp() + ",x", 2), (ab(), 3), (ab() + ",x", 3),
                 (ab() + ",y", 3), ("(%s,x)" % hx(r.randrange(255)), 2), ("(%s),y" % hx(r.randrange(255)), 2)]
        if m == "sta":
            modes = modes[1:]
        op, n = r.choice(modes)
        return "%s %s" % (m, op), n
    if k < 52:
        m = r.choice(["ldx", "ldy", "stx", "sty", "cpx", "cpy", "bit"])
        idx = "y" if m in ("ldx", "stx") else "x"
        modes = {"ldx": "izaIA", "ldy": "izaIA", "stx": "iza", "sty": "iza", "cpx": "#za",
                 "cpy": "#za", "bit": "za"}[m]
        c = r.choice(modes)
        if c == "#":
            return "%s #%s" % (m, zp()), 2
        if c == "z":
            return "%s %s" % (m, zp()), 2
        if c == "a":
            return "%s %s" % (m, ab()), 3
        if c == "i":
            return "%s %s,%s" % (m, zp(), idx), 2
        return "%s %s,%s" % (m, ab(), idx), 3
    if k < 64:
        m = r.choice(M6502_RMW + ["inc", "dec"])
        modes = [(zp(), 2), (zp() + ",x", 2), (ab(), 3), (ab() + ",x", 3)]
        if m in M6502_RMW:
            modes.append(("", 1))
        op, n = r.choice(modes)
        return ("%s %s" % (m, op)).rstrip(), n
    if k < 80:
        return r.choice(M6502_IMPLIED), 1
    if k < 82:
        # Not at $xxff, where the 6502 reads the high byte from $xx00.
        return "jmp (%s)" % hx(r.randrange(0x100, 0xff00) & ~1), 3
    return None


M6800_ACC = ["adda", "addb", "adca", "adcb", "anda", "andb", "bita", "bitb", "cmpa", "cmpb",
             "eora", "eorb", "ldaa", "ldab", "oraa", "orab", "sbca", "sbcb", "suba", "subb"]
M6800_WORD = ["cpx", "lds", "ldx", "ldd", "addd", "subd"]
M6800_STORE = ["staa", "stab", "sts", "stx", "std"]
M6800_MEM = ["asl", "asr", "clr", "com", "dec", "inc", "lsr", "neg", "rol", "ror", "tst"]
M6800_INH = ["aba", "asla", "aslb", "asra", "asrb", "cba", "clc", "cli", "clra", "clrb", "clv",
             "coma", "comb", "daa", "deca", "decb", "des", "dex", "inca", "incb", "ins", "inx",
             "lsra", "lsrb", "nega", "negb", "nop", "psha", "pshb", "pula", "pulb", "rola",
             "rolb", "rora", "rorb", "rti", "rts", "sba", "sec", "sei", "sev", "tab", "tap",
             "tba", "tpa", "tsta", "tstb", "tsx", "txs", "abx", "asld", "lsrd", "mul", "pshx",
             "pulx"]
M6800_BRANCH = ["bra", "brn", "bhi", "bls", "bcc", "bcs", "bne", "beq", "bvc", "bvs", "bpl",
                "bmi", "bge", "blt", "bgt", "ble"]


def m6800_insn(r):
    dp = lambda: hx(r.randrange(256))
    ex = lambda: hx(r.randrange(0x100, 0x10000))
    k = r.randrange(100)
    if k < 38:
        m = r.choice(M6800_ACC)
        op, n = r.choice([("#" + dp(), 2), (dp(), 2), (dp() + ",x", 2), (ex(), 3)])
        return "%s %s" % (m, op), n
    if k < 50:
        m = r.choice(M6800_WORD)
        op, n = r.choice([("#" + hx(r.randrange(0x10000)), 3), (dp(), 2), (dp() + ",x", 2),
                          (ex(), 3)])
        return "%s %s" % (m, op), n
    if k < 58:
        m = r.choice(M6800_STORE)
        op, n = r.choice([(dp(), 2), (dp() + ",x", 2), (ex(), 3)])
        return "%s %s" % (m, op), n
    if k < 66:
        m = r.choice(M6800_MEM)
        op, n = r.choice([(dp() + ",x", 2), (ex(), 3)])
        return "%s %s" % (m, op), n
    if k < 80:
        return r.choice(M6800_INH), 1
    if k < 81:
        return "jmp %s,x" % dp(), 2
    if k < 82:
        return "jsr %s,x" % dp(), 2
    return None


Z80_R = ["b", "c", "d", "e", "h", "l", "a"]
Z80_ALU = ["add a,", "adc a,", "sub ", "sbc a,", "and ", "xor ", "or ", "cp "]
Z80_ROT = ["rlc", "rrc", "rl", "rr", "sla", "sra", "srl"]
Z80_INH = ["nop", "rlca", "rrca", "rla", "rra", "daa", "cpl", "scf", "ccf", "exx", "ex de,hl",
           "ex (sp),hl", "ex af,af'", "di", "ei", "ld sp,hl", "jp (hl)", "ret"]
Z80_ED = ["neg", "retn", "reti", "rrd", "rld", "ldi", "cpi", "ini", "outi", "ldd", "cpd", "ind",
          "outd", "ldir", "cpir", "inir", "otir", "lddr", "cpdr", "indr", "otdr", "ld i,a",
          "ld r,a", "ld a,i", "ld a,r", "im 0", "im 1", "im 2"]
Z80_CC = ["nz", "z", "nc", "c", "po", "pe", "p", "m"]
Z80_RR = ["bc", "de", "hl", "sp"]


def z80_insn(r):
    n8 = lambda: "%d" % r.randrange(256)
    nn = lambda: "%d" % r.randrange(0x10000)
    xy = lambda: r.choice(["ix", "iy"])

    def idx():
        d = r.randrange(-128, 128)
        return "(%s%s%d)" % (xy(), "+" if d >= 0 else "-", abs(d))
    k = r.randrange(100)
    if k < 14:
        return "ld %s,%s" % (r.choice(Z80_R), r.choice(Z80_R + ["(hl)"] * 2)), 1
    if k < 18:
        return "ld (hl),%s" % r.choice(Z80_R), 1
    if k < 23:
        return "ld %s,%s" % (r.choice(Z80_R + ["(hl)"]), n8()), 2
    if k < 28:
        return r.choice([("ld %s,%s" % (r.choice(Z80_R), idx()), 3),
                         ("ld %s,%s" % (idx(), r.choice(Z80_R)), 3),
                         ("ld %s,%s" % (idx(), n8()), 4)])
    if k < 32:
        return r.choice([("ld %s,%s" % (r.choice(Z80_RR), nn()), 3),
                         ("ld %s,%s" % (xy(), nn()), 4),
                         ("ld hl,(%s)" % nn(), 3), ("ld (%s),hl" % nn(), 3),
                         ("ld a,(%s)" % nn(), 3), ("ld (%s),a" % nn(), 3),
                         ("ld %s,(%s)" % (r.choice(["bc", "de", "sp", "ix", "iy"]), nn()), 4),
                         ("ld (%s),%s" % (nn(), r.choice(["bc", "de", "sp", "ix", "iy"])), 4),
                         ("ld a,(%s)" % r.choice(["bc", "de"]), 1),
                         ("ld (%s),a" % r.choice(["bc", "de"]), 1)])
    if k < 44:
        m = r.choice(Z80_ALU)
        return r.choice([(m + r.choice(Z80_R + ["(hl)"]), 1), (m + n8(), 2), (m + idx(), 3)])
    if k < 50:
        m = r.choice(["inc", "dec"])
        return r.choice([("%s %s" % (m, r.choice(Z80_R + ["(hl)"])), 1),
                         ("%s %s" % (m, r.choice(Z80_RR)), 1), ("%s %s" % (m, xy()), 2),
                         ("%s %s" % (m, idx()), 3)])
    if k < 54:
        return r.choice([("add hl,%s" % r.choice(Z80_RR), 1),
                         ("adc hl,%s" % r.choice(Z80_RR), 2), ("sbc hl,%s" % r.choice(Z80_RR), 2),
                         ("add ix,%s" % r.choice(["bc", "de", "ix", "sp"]), 2),
                         ("add iy,%s" % r.choice(["bc", "de", "iy", "sp"]), 2)])
    if k < 58:
        m = r.choice(["push", "pop"])
        return r.choice([("%s %s" % (m, r.choice(["bc", "de", "hl", "af"])), 1),
                         ("%s %s" % (m, xy()), 2)])
    if k < 64:
        m = r.choice(Z80_ROT)
        return r.choice([("%s %s" % (m, r.choice(Z80_R + ["(hl)"])), 2), ("%s %s" % (m, idx()), 4)])
    if k < 70:
        m = r.choice(["bit", "set", "res"])
        b = r.randrange(8)
        return r.choice([("%s %d,%s" % (m, b, r.choice(Z80_R + ["(hl)"])), 2),
                         ("%s %d,%s" % (m, b, idx()), 4)])
    if k < 76:
        return r.choice(Z80_INH), 1
    if k < 80:
        return r.choice(Z80_ED), 2
    if k < 82:
        return r.choice([("ret %s" % r.choice(Z80_CC), 1), ("rst %d" % (8 * r.randrange(8)), 1),
                         ("in a,(%s)" % n8(), 2), ("out (%s),a" % n8(), 2),
                         ("in %s,(c)" % r.choice(Z80_R), 2), ("out (c),%s" % r.choice(Z80_R), 2),
                         ("jp (%s)" % xy(), 2), ("ex (sp),%s" % xy(), 2), ("ld sp,%s" % xy(), 2)])
    return None


def branch_6502(r, target):
    return "%s %s" % (r.choice(M6502_BRANCH), target), 2


def branch_6800(r, target):
    return "%s %s" % (r.choice(M6800_BRANCH + ["bsr"]), target), 2


def branch_z80(r, target):
    return r.choice(["jr %s" % target, "jr %s,%s" % (r.choice(["nz", "z", "nc", "c"]), target),
                     "djnz %s" % target]), 2


def jump_6502(r, target):
    return "%s %s" % (r.choice(["jmp", "jsr"]), target), 3


def jump_6800(r, target):
    return "%s %s" % (r.choice(["jmp", "jsr"]), target), 3


def jump_z80(r, target):
    return r.choice(["jp %s" % target, "call %s" % target,
                     "jp %s,%s" % (r.choice(Z80_CC), target),
                     "call %s,%s" % (r.choice(Z80_CC), target)]), 3


FAMILY = {
    "6502": (m6502_insn, branch_6502, jump_6502),
    "6800": (m6800_insn, branch_6800, jump_6800),
    "z80": (z80_insn, branch_z80, jump_z80),
}

# Macro bodies: instruction lines, {1} and {2} the parameters (small numbers).
MACROS = {
    "6502": [("mload", ["lda #{1}", "sta {2},x", "adc {2}+1", "tay"], 7),
             ("mbump", ["inc {1}", "ldx #{2}", "dex", "bne *-1"], 7)],
    "6800": [("mload", ["ldaa #{1}", "staa {2},x", "adda {2}+1", "tab"], 7),
             ("mbump", ["inc {1},x", "ldab #{2}", "decb", "aba"], 6)],
    "z80": [("mload", ["ld a,{1}", "ld (ix+{2}),a", "add a,(iy+{2})", "ld b,a"], 10),
            ("mbump", ["ld hl,{1}", "inc (hl)", "ld c,{2}", "dec c"], 7)],
}


class Program:
    """The program as dialect-free items: ('i', text), ('l', name),
    ('b', [bytes]), ('w', [words]), ('s', text), ('m', macro, a, b),
    ('r', count, [texts]); a list of them per block."""

    def __init__(self, family, lines, seed):
        self.family = family
        self.blocks = []
        r = random.Random("%s:%d" % (family, seed))
        insn, branch, jump = FAMILY[family]
        done = 0
        while done < lines:
            items, n = self.block(r, len(self.blocks), min(lines - done, 1 << 30), insn, branch, jump)
            self.blocks.append(items)
            done += n

    def block(self, r, k, lines, insn, branch, jump):
        items = []
        pos = 0           # an upper bound of the block's size so far
        n = 0             # statement lines
        labels = []       # (name, position) defined so far
        pending = []      # [name, position of the branch's end] not yet defined
        serial = [0]

        def new_label():
            serial[0] += 1
            return "b%d_%d" % (k, serial[0])

        def define(name):
            items.append(("l", name))
            labels.append((name, pos))

        while n < lines and pos < BLOCK_BYTES:
            # A label forward of a branch comes before it is out of reach.
            for p in list(pending):
                if (p[1] is not None and pos + 24 - p[1] > BRANCH_REACH) or r.random() < 0.08:
                    pending.remove(p)
                    define(p[0])
            if r.random() < 0.04:
                define(new_label())
            k2 = r.randrange(1000)
            if k2 < 70:
                near = [name for name, at in labels[-40:] if pos + 2 - at <= BRANCH_REACH]
                if near and r.random() < 0.5:
                    text, size = branch(r, r.choice(near))
                else:
                    name = new_label()
                    text, size = branch(r, name)
                    pending.append([name, pos + size])
                items.append(("i", text))
                pos += size
            elif k2 < 100:
                if labels and r.random() < 0.6:
                    target = r.choice(labels)[0]
                else:
                    target = new_label()
                    pending.append([target, None])  # at any distance
                text, size = jump(r, target)
                items.append(("i", text))
                pos += size
            elif k2 < 115:
                kind = r.randrange(3)
                if kind == 0:
                    v = [r.randrange(256) for _ in range(r.randrange(1, 9))]
                    items.append(("b", v))
                    pos += len(v)
                elif kind == 1:
                    v = [r.randrange(0x10000) for _ in range(r.randrange(1, 5))]
                    items.append(("w", v))
                    pos += 2 * len(v)
                else:
                    s = "".join(r.choice("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789.,")
                                for _ in range(r.randrange(1, 17)))
                    items.append(("s", s))
                    pos += len(s)
            elif k2 < 120:
                name, _, size = r.choice(MACROS[self.family])
                items.append(("m", name, r.randrange(1, 120), r.randrange(1, 120)))
                pos += size
            elif k2 < 123:
                count = r.randrange(2, 5)
                body = []
                size = 0
                while len(body) < r.randrange(1, 4) or not body:
                    got = insn(r)
                    if got:
                        body.append(got[0])
                        size += got[1]
                items.append(("r", count, body))
                pos += count * size
            else:
                got = insn(r)
                if not got:
                    continue
                items.append(("i", got[0]))
                pos += got[1]
            n += 1
        for p in pending:
            define(p[0])
        return items, n


# ---- dialects ---------------------------------------------------------------

class Dialect:
    label_colon = False
    indent = "\t"

    def header(self, family):
        return ""

    def macro_defs(self, family):
        out = []
        for name, body, _ in MACROS[family]:
            out.append(self.macro_open(name))
            for line in body:
                out.append(self.indent + line.replace("{1}", self.param(1)).replace("{2}", self.param(2)))
            out.append(self.macro_close())
        return "\n".join(out) + "\n"

    def start(self, family, k):
        return ""

    def end(self, family, k):
        return ""

    def label(self, name):
        return name + (":" if self.label_colon else "")

    def num(self, v):
        return "$%x" % v

    def call(self, name, a, b):
        return "%s%s %d,%d" % (self.indent, name, a, b)

    def rept(self, count, body):
        return ["%srept %d" % (self.indent, count)] + [self.indent + t for t in body] + \
               [self.indent + "endr"]

    def write(self, out, program, only=None):
        fam = program.family
        out.write(self.header(fam))
        out.write(self.macro_defs(fam))
        for k, items in enumerate(program.blocks):
            if only is not None and k != only:
                continue
            out.write(self.start(fam, k))
            lines = []
            ind = self.indent
            for it in items:
                t = it[0]
                if t == "i":
                    lines.append(ind + it[1])
                elif t == "l":
                    lines.append(self.label(it[1]))
                elif t == "b":
                    lines.append(ind + self.byte + " " + ",".join(self.num(v) for v in it[1]))
                elif t == "w":
                    lines.append(ind + self.word + " " + ",".join(self.num(v) for v in it[1]))
                elif t == "s":
                    lines.append(ind + self.text + ' "' + it[1] + '"')
                elif t == "m":
                    lines.append(self.call(it[1], it[2], it[3]))
                else:
                    lines.extend(self.rept(it[1], it[2]))
            out.write("\n".join(lines) + "\n")
            out.write(self.end(fam, k))


class Ruvo(Dialect):
    byte, word, text = "byte", "word", "byte"

    def __init__(self, family):
        if family == "z80":
            self.label_colon = True
            self.num = lambda v: "%d" % v

    def header(self, family):
        return "\torg %d\n" % BASE[family]

    def macro_open(self, name):
        return "%s\tmacro p1,p2" % name

    def macro_close(self):
        return "\tendm"

    def param(self, i):
        return "\\%d" % i

    def start(self, family, k):
        return "\trorg %d\n" % BASE[family]

    def end(self, family, k):
        return "\trend\n"


class Dasm(Dialect):
    byte, word, text = "dc.b", "dc.w", "dc.b"

    def header(self, family):
        return "\tprocessor %s\n\torg 0\n" % ("6502" if family == "6502" else "6803")

    def macro_open(self, name):
        return "\tmac %s" % name

    def macro_close(self):
        return "\tendm"

    def param(self, i):
        return "{%d}" % i

    def start(self, family, k):
        return "\trorg $%x\n" % BASE[family]

    def end(self, family, k):
        return "\trend\n"

    def rept(self, count, body):
        return ["\trepeat %d" % count] + ["\t" + t for t in body] + ["\trepend"]


class Tass(Dialect):
    byte, word, text = ".byte", ".word", ".text"

    def header(self, family):
        return "* = 0\n"

    def macro_open(self, name):
        return "%s\t.macro" % name

    def macro_close(self):
        return "\t.endm"

    def param(self, i):
        return "\\%d" % i

    def call(self, name, a, b):
        return "\t#%s %d,%d" % (name, a, b)

    def start(self, family, k):
        return "\t.logical $%x\n" % BASE[family]

    def end(self, family, k):
        return "\t.here\n"

    def rept(self, count, body):
        return ["\t.rept %d" % count] + ["\t" + t for t in body] + ["\t.endrept"]


class Acme(Dialect):
    byte, word, text = "!byte", "!word", "!text"

    def macro_open(self, name):
        return "!macro %s .p1, .p2 {" % name

    def macro_close(self):
        return "}"

    def param(self, i):
        return ".p%d" % i

    def call(self, name, a, b):
        return "\t+%s %d,%d" % (name, a, b)

    def start(self, family, k):
        return "* = $%x%s\n" % (BASE[family], ", overlay" if k else "")

    def rept(self, count, body):
        return ["\t!for .rpt, 1, %d {" % count] + ["\t" + t for t in body] + ["\t}"]


class Crasm(Dialect):
    byte, word, text = "db", "dw", "asc"

    def header(self, family):
        return "\tcpu 6801\n\tcode\n"

    def macro_open(self, name):
        return "%s\tmacro" % name

    def macro_close(self):
        return "\tendm"

    def param(self, i):
        return "\\%d" % i

    def start(self, family, k):
        return "\t* = $%x\n" % BASE[family]

    def label(self, name):
        # A label alone on its line is read as a mnemonic.
        return name + "\tequ *"

    def rept(self, count, body):
        return ["\t" + t for t in body] * count


class Gas(Dialect):
    byte, word, text = ".byte", ".word", ".ascii"
    label_colon = True

    def num(self, v):
        return "%d" % v

    def macro_open(self, name):
        return "\t.macro %s p1,p2" % name

    def macro_close(self):
        return "\t.endm"

    def param(self, i):
        return "\\p%d" % i

    def start(self, family, k):
        return '\t.section .b%d,"ax"\n' % k

    def rept(self, count, body):
        return ["\t.rept %d" % count] + ["\t" + t for t in body] + ["\t.endr"]


class Pasmo(Dialect):
    byte, word, text = "defb", "defw", "defm"
    label_colon = True

    def num(self, v):
        return "%d" % v

    def macro_open(self, name):
        return "%s\tmacro p1,p2" % name

    def macro_close(self):
        return "\tendm"

    def param(self, i):
        return "p%d" % i

    def start(self, family, k):
        return "\torg %d\n" % BASE[family]

    def rept(self, count, body):
        return ["\trept %d" % count] + ["\t" + t for t in body] + ["\tendm"]


DIALECTS = {
    "6502": {"ruvo": Ruvo, "64tass": Tass, "acme": Acme, "dasm": Dasm},
    "6800": {"ruvo": Ruvo, "dasm": Dasm, "crasm": Crasm},
    "z80": {"ruvo": Ruvo, "gas": Gas, "pasmo": Pasmo},
}


def dialect(family, name):
    cls = DIALECTS[family][name]
    return cls(family) if cls is Ruvo else cls()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("family", choices=sorted(DIALECTS))
    ap.add_argument("dialect")
    ap.add_argument("--lines", type=int, default=500000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--block", type=int, help="write only this block (after the header)")
    a = ap.parse_args()
    prog = Program(a.family, a.lines, a.seed)
    dialect(a.family, a.dialect).write(sys.stdout, prog, a.block)


if __name__ == "__main__":
    main()
