#!/usr/bin/env python3
"""Whole-program mutation fuzzer for the assemblers and ruofdump.

Every case picks one assembler (ruvo_x86_std, ruvo_z80_oldstyle,
ruvo_6502_oldstyle, ruvo_6800_oldstyle; --asm chooses among them). Its seeds
are the test suite's sources that the assembler is run on (tests/lit/**,
their Inputs, the parts of split-file tests) plus a few built-in snippets.
Each case is a pure function of (seed, case number): the mutated source is
assembled with one output format and one processor selection of that build
(sometimes with extra core and syntax options), or an object one of the
builds wrote with -Fruof (the 6800's is big-endian) is mutated and given to
ruofdump.

A case fails on a sanitizer report, a hang, an exit status other than 0 or 1,
a failure without a numbered message, an output file that is left behind
after a failed run (or changed, when it existed before), an internal error
that is not one the design requires (EXPECTED_INTERNAL lists those, with the
reason; they are counted, the first ones kept as notes in
ARTIFACTS/note-SEED-N/, and fail the run too with --strict), or an accepted
case whose object differs when it is assembled again with a listing (without
one, when the case has a listing). Output files
are limited to 16 MB, so that a huge legitimate image ends in a write error.
A run still going after 5 s is tried again for 60 s and only then a hang;
the whole run ends within --seconds plus that much.
Failing inputs are saved under ARTIFACTS/case-SEED-N/ with the command line;
`asm_fuzz.py --seed SEED --case N` replays one case.
"""

import argparse
import concurrent.futures
import glob
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIT = os.path.join(ROOT, "tests", "lit")
DICTS = os.path.join(ROOT, "fuzz", "dict")

FORMATS = ["test", "bin", "srec", "ruof", "elf", "aout"]
# Core options a case may add; each pair is (probability, arguments).
EXTRA_OPTIONS = [
    (0.10, ["-maxerrors=0"]),
    (0.05, ["-nocase"]),
    (0.05, ["-x"]),
    (0.05, ["-pic"]),
    (0.08, ["-dwarf"]),
    (0.03, ["-dwarf=2"]),
    (0.08, ["-L", "out.lst"]),
    (0.04, ["-depend=make", "-depfile", "out.d"]),
    (0.03, ["-dependall=list", "-depfile", "out.d"]),
    (0.03, ["-unnamed-sections"]),
    (0.03, ["-ignore-mult-inc"]),
    (0.04, ["-noesc"]),
    (0.03, ["-w"]),
    (0.03, ["-chklabels"]),
    (0.03, ["-unsshift"]),
    (0.03, ["-nosym"]),
    (0.04, ["-maxmacrecurs=40"]),
    (0.03, ["-DFOO=3", "-DBAR"]),
    (0.03, ["-debug"]),
]

# Options of the oldstyle syntax and of the 8-bit builds a case may add.
OLDSTYLE_OPTIONS = [
    (0.05, ["-dotdir"]),
    (0.04, ["-autoexp"]),
    (0.04, ["-i"]),
    (0.04, ["-noc"]),
    (0.04, ["-noi"]),
    (0.03, ["-org=$1000"]),
    (0.04, ["-esc"]),
]


def x86_seed(text):
    return b"%ruvo_x86" in text or b"%ruvo_" not in text


# Per assembler: the program, which test sources are its seeds, its processor
# selections (one is taken per case), options it adds, its dictionary, built-in seeds.
ASSEMBLERS = {
    "x86": ("ruvo_x86_std", x86_seed, [[], ["-m64"]], [], "x86-std.dict", "x86"),
    "z80": ("ruvo_z80_oldstyle", lambda t: b"%ruvo_z80" in t,
            [[], ["-8080"], ["-hd64180"], ["-gbz80"], ["-rcm2000"], ["-rcm3000"], ["-rcm4000"],
             ["-rcm2000", "-rcmemu"], ["-rcm4000", "-rcmemu"], ["-swapixiy"], ["-rcm3000", "-swapixiy"],
             ["-z80asm"]], OLDSTYLE_OPTIONS, "oldstyle.dict", "z80"),
    "6502": ("ruvo_6502_oldstyle", lambda t: b"%ruvo_6502" in t,
             [[], ["-illegal"], ["-dtv"], ["-c02"], ["-wdc02"], ["-ce02"], ["-6280"]],
             OLDSTYLE_OPTIONS + [(0.15, ["-cbm-prg"])], "oldstyle.dict", "6502"),
    "6800": ("ruvo_6800_oldstyle", lambda t: b"%ruvo_6800" in t,
             [[], ["-m6801"], ["-m68hc11"]], OLDSTYLE_OPTIONS, "oldstyle.dict", "6800"),
}

HANG_SECONDS = 5
SLOW_SECONDS = 60
MAX_OUTPUT = 16 << 20
MAX_INPUT = 1 << 20
SENTINEL = b"ruvo fuzz: this file was here before the run\n"
STATUS_MESSAGE = re.compile(rb"(?m)^(fatal )?(error|warning|message) \d+")
SANITIZER = re.compile(rb"(ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                       rb"UndefinedBehaviorSanitizer|AddressSanitizer:DEADLYSIGNAL)")
# The run's memory cap: a legitimate source can ask for more (a huge .space with
# a relocated fill needs a relocation per element); outside the sanitizers
# the program ends such a run with "out of memory".
RSS_LIMIT = re.compile(rb"hard rss limit exhausted")
# The fatal write error: in a listing guard, the file size limit reached.
WRITE_ERROR = re.compile(rb"(?m)^fatal error 3003: write error")
INTERNAL = re.compile(rb"(?m)^fatal error 5(?: in line \d+ of .*)?: internal error \d+ in line (\d+) of (\S+)")

# Internal errors the design requires, by module and place: a run that ends in
# one is counted, not failed. Every other internal error fails the run.
EXPECTED_INTERNAL = {
    # The a.out writer stops on a stabs record whose value is based on an
    # import or a weak symbol: a.out has no way to say it.
    "output_aout:184": "stabs record based on an import or a weak symbol",
}

# Snippets that reach sections, symbols, relocations and the blocks the
# mutators like to nest; they are seeds of their own and lines to insert.
BUILTIN_SEEDS = [
    b"\t.text\n\t.globl start\nstart:\tmovl $1,%eax\n\tcall ext\n\tjmp start\n"
    b"\t.data\nd:\t.long start, ext+4, d-start\n\t.quad ext\n\t.bss\n\t.lcomm buf,16\n"
    b"\t.comm c,8,4\n\t.section .rodata,\"a\"\n\t.asciz \"hi\\n\"\n",
    b"\t.macro m a,b=2\n\t.byte \\a,\\b\n\t.endm\n\tm 1\n\tm 3,4\n"
    b"\t.rept 3\n\tnop\n\t.endr\n\t.irp r,%eax,%ebx\n\tpushl \\r\n\t.endr\n"
    b"\t.irpc c,abc\n\t.byte '\\c'\n\t.endr\n",
    b"\t.if 1\n\t.byte 1\n\t.else\n\t.byte 2\n\t.endif\n\t.ifdef x\n\t.endif\n"
    b"\t.ifb\n\t.endif\n\t.set x,5\n\t.equ y,x*2\n\t.org 0x10\n\t.align 8\n"
    b"\t.space 4,0xaa\n\t.p2align 4,0x90\n\t.word y\n",
    b"\t.code64\n\tmovq %rax,%r8\n\tleaq 8(%rip),%rsi\n\tmovl (%rax,%rbx,4),%ecx\n"
    b"\taddq $-1,%rsp\n\t.code16\n\tmovw %ax,%bx\n\tint $0x21\n\t.code32\n"
    b"\tfldl 8(%esp)\n\tmovsbl %al,%eax\n\trep movsb\n",
    b"\t.file \"a.s\"\n\t.stabs \"x\",100,0,0,0\n\t.stabn 68,0,1,0\n\t.type f,@function\n"
    b"f:\tret\n\t.size f,.-f\n\t.weak w\n\t.long w\n\t.float 1.5\n\t.double -2.25e10\n"
    b"\t.ascii \"a\\x41\\101\\\"\"\n\t.string \"s\"\n\t.8byte 0x123456789abcdef0\n",
]

OLDSTYLE_COMMON = (
    b"val equ 7\nm1 macro a,b\n db \\1,\\2,\\@\n endm\n m1 1,2\n rept 3\n db __RPTCNT\n endr\n"
    b" if val>3\n dw val\n else\n dw 0\n endif\n section data\nd ds 4,$aa\n byte \"ab\",0\n"
    b" org $100\n rorg $8000\nhere dw here\n rend\n align 2\n end\n")
BUILTIN_8BIT = {
    "z80": [OLDSTYLE_COMMON,
            b"start: ld a,(ix+5)\n ld (iy-128),$7f\n jr start\n djnz start\n jp nz,ext\n"
            b" call ext+2\n bit 7,(hl)\n set 0,(ix+1)\n ex af,af'\n ldir\n im 2\n"
            b" out (c),a\n in a,($fe)\n rst $38\n ld hl,(start)\n dw start\n",
            b"r: altd ld a,(ix+5)\n ioi ld (hl),a\n ioe altd ld a,(bc)\n cpir\n call nz,r\n"
            b" ld a,<ext\n ld a,>ext\n ld hl,ASMPC\n ld a,eir\n ipres\n"],
    "6502": [OLDSTYLE_COMMON,
             b"start lda #<ext\n sta $12,x\n lda ($12),y\n jmp (start)\n bne start\n"
             b" ldx $1234,y\n asl\n inc a\n jsr ext\n bbr0 $12,start\n rmb1 $34\n"
             b" lda >$12\n lda <$1234\n dw start,ext\n"],
    "6800": [OLDSTYLE_COMMON,
             b"start ldaa #>ext\n staa $12\n ldaa 5,x\n ldx #start\n bra start\n"
             b" jsr ext\n ldy 3,y\n bset 5,x,$80\n brclr 1,x,$01,start\n idiv\n"
             b" ldd <$40\n fdb ext,start\n fcc /text/\n"],
}

# Tests whose point is a runaway the fuzzer cannot tell from a hang.
UNBOUNDED_SEEDS = {"memory.s"}

INTERESTING_BYTES = b"\x00\x1a\r\n\t \"'\\#;:(),.%$@\x80\xff"


def limit_output():
    # Set here and inherited by every run: a write past the limit fails with
    # EFBIG instead of killing the process.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (MAX_OUTPUT, MAX_OUTPUT))


def read_dict(name):
    tokens = []
    with open(os.path.join(DICTS, name), "rb") as f:
        for line in f:
            line = line.rstrip(b"\n")
            if line and not line.startswith(b"# "):
                tokens.append(line)
    return tokens


def collect_seeds(asm):
    """Sorted (name, bytes) list of the assembler's seeds, so that case
    numbers mean the same inputs. A split-file part or an include file goes
    with the test that reads it (a file that names no assembler is read by
    the x86 tests)."""
    wanted = ASSEMBLERS[asm][1]
    seeds = []
    for dirpath, dirnames, filenames in os.walk(LIT):
        dirnames.sort()
        for name in sorted(filenames):
            if not re.search(r"\.(s|i|inc|asm|pending)$", name) or name in UNBOUNDED_SEEDS:
                continue
            path = os.path.join(dirpath, name)
            with open(path, "rb") as f:
                data = f.read(MAX_INPUT)
            rel = os.path.relpath(path, LIT)
            if not wanted(data):
                continue
            seeds.append((rel, data))
            # The parts of a split-file test are sources of their own.
            parts = re.split(rb"(?m)^#--- (\S+)\n", data)
            for i in range(1, len(parts) - 1, 2):
                seeds.append((rel + ":" + parts[i].decode("latin-1"), parts[i + 1]))
    for i, data in enumerate(BUILTIN_SEEDS if asm == "x86" else BUILTIN_8BIT[asm]):
        seeds.append(("builtin-%d" % i, data))
    return seeds


def include_dirs(seed_name):
    """The seed's test directory and its Inputs, so that its includes resolve."""
    if seed_name.startswith("builtin-"):
        return []
    d = os.path.dirname(os.path.join(LIT, seed_name.split(":")[0]))
    dirs = [d]
    if os.path.isdir(os.path.join(d, "Inputs")):
        dirs.append(os.path.join(d, "Inputs"))
    return dirs


TOKEN = re.compile(rb"[.%$\\]?[A-Za-z_][A-Za-z0-9_.$]*|0[xX][0-9a-fA-F]+|\d+(?:\.\d+)?|\S")
NUMBER = re.compile(rb"-?(?:0[xX][0-9a-fA-F]+|\d+)")
EDGE_NUMBERS = [b"0", b"-1", b"1", b"255", b"256", b"0x7fff", b"0xffff", b"65536",
                b"0x7fffffff", b"0x80000000", b"0xffffffff", b"-2147483648",
                b"0x7fffffffffffffff", b"0x8000000000000000", b"0xffffffffffffffff",
                b"18446744073709551616", b"340282366920938463463374607431768211456",
                b"99999999999999999999999999999999999999999999", b"1e308", b"1e-400"]


OLDSTYLE_DOT = re.compile(rb"(?m)^(\s*)\.(macro|endm|rept|irpc?|endr|if|ifdef|ifb|ifne|else|endif|"
                          rb"include|incbin|incdir|byte|long|ascii|end)\b")


class Mutator:
    def __init__(self, rng, seeds, tokens, others, oldstyle=False):
        self.rng = rng
        self.seeds = seeds
        self.tokens = tokens
        self.others = others  # names of include files a case may reach
        self.oldstyle = oldstyle

    def d(self, text):
        """The inserted directives in the spelling of the syntax (the oldstyle
        syntax takes them without the dot unless -dotdir)."""
        return OLDSTYLE_DOT.sub(rb"\1\2", text) if self.oldstyle else text

    def pos(self, data):
        return self.rng.randrange(len(data) + 1)

    def line_start(self, data):
        starts = [0] + [m.end() for m in re.finditer(rb"\n", data)]
        return self.rng.choice(starts)

    def other_seed(self):
        return self.rng.choice(self.seeds)[1]

    def random_line(self):
        data = self.other_seed()
        lines = data.split(b"\n")
        return self.rng.choice(lines) if lines else b""

    # Byte-level mutations.
    def flip(self, d):
        if not d:
            return d
        i = self.rng.randrange(len(d))
        return d[:i] + bytes([d[i] ^ (1 << self.rng.randrange(8))]) + d[i + 1:]

    def set_byte(self, d):
        i = self.pos(d)
        b = bytes([self.rng.choice(INTERESTING_BYTES)])
        if self.rng.random() < 0.5 or i == len(d):
            return d[:i] + b + d[i:]
        return d[:i] + b + d[i + 1:]

    def delete(self, d):
        if not d:
            return d
        i = self.rng.randrange(len(d))
        n = min(len(d) - i, 1 + int(self.rng.expovariate(1 / 16)))
        return d[:i] + d[i + n:]

    def duplicate(self, d):
        if not d:
            return d
        i = self.rng.randrange(len(d))
        n = min(len(d) - i, 1 + int(self.rng.expovariate(1 / 32)))
        j = self.pos(d)
        return d[:j] + d[i:i + n] * self.rng.choice([1, 2, 8, 100]) + d[j:]

    def truncate(self, d):
        return d[:self.pos(d)]

    def line_endings(self, d):
        ending = self.rng.choice([b"\r", b"\r\n", b"\n\r", b"\x00", b"\x1a", b"\\\n"])
        if self.rng.random() < 0.5:
            return d.replace(b"\n", ending)
        i = d.find(b"\n", self.pos(d))
        return d if i < 0 else d[:i] + ending + d[i + 1:]

    # Token-aware mutations.
    def replace_token(self, d):
        spans = [m.span() for m in TOKEN.finditer(d)]
        if not spans:
            return self.insert_token(d)
        a, b = self.rng.choice(spans)
        return d[:a] + self.rng.choice(self.tokens) + d[b:]

    def insert_token(self, d):
        i = self.pos(d)
        tok = self.rng.choice(self.tokens)
        sep = self.rng.choice([b"", b" ", b",", b"\t"])
        return d[:i] + sep + tok + sep + d[i:]

    def replace_number(self, d):
        spans = [m.span() for m in NUMBER.finditer(d)]
        if not spans:
            return self.insert_token(d)
        a, b = self.rng.choice(spans)
        return d[:a] + self.rng.choice(EDGE_NUMBERS) + d[b:]

    def swap_lines(self, d):
        lines = d.split(b"\n")
        if len(lines) < 2:
            return d
        i, j = self.rng.randrange(len(lines)), self.rng.randrange(len(lines))
        lines[i], lines[j] = lines[j], lines[i]
        return b"\n".join(lines)

    def insert_line(self, d):
        i = self.line_start(d)
        return d[:i] + self.random_line() + b"\n" + d[i:]

    def splice(self, d):
        o = self.other_seed()
        return d[:self.pos(d)] + o[self.rng.randrange(len(o) + 1):]

    def long_line(self, d):
        n = self.rng.choice([300, 1000, 5000, 70000, 300000])
        kind = self.rng.randrange(10)
        if kind == 0:
            line = b"\t.byte " + b"1," * n + b"1"
        elif kind == 1:
            line = b"x" * n + b":"
        elif kind == 2:
            line = b"\t.long " + b"(" * n + b"1" + b")" * n
        elif kind == 3:
            line = b"\t.long " + b"1+" * n + b"1"
        elif kind == 4:
            line = b"\t.ascii \"" + b"x" * n + b"\""
        elif kind == 5:
            line = b"\t.long " + self.rng.choice([b"-", b"~", b"!", b"+"]) * n + b"1"
        elif kind == 6:
            line = b"# " + b"c" * n
        elif kind == 7:
            line = b"\tmovl $" + b"9" * n + b",%eax"
        elif kind == 8:
            line = b"\t.ascii \"" + b"\\" * n + b"\""
        else:
            line = b" " * n + b"nop"
        i = self.line_start(d)
        return d[:i] + self.d(line) + b"\n" + d[i:]

    def nest_macros(self, d):
        kind = self.rng.randrange(6)
        if kind == 0:  # runaway recursion, stopped by the recursion limit
            block = b"\t.macro rec\n\trec\n\t.endm\n\trec\n"
        elif kind == 1:  # mutual recursion through two macros
            block = b"\t.macro ma\n\tmb\n\t.endm\n\t.macro mb\n\tma\n\t.endm\n\tma\n"
        elif kind == 2:  # a definition inside an expansion
            block = b"\t.macro outer\n\t.macro inner\n\t.endm\n\t.endm\n\touter\n"
        elif kind == 3:  # many parameters and arguments
            params = b",".join(b"p%d" % i for i in range(self.rng.choice([10, 64, 65, 200])))
            args = b",".join(b"%d" % i for i in range(self.rng.choice([10, 64, 65, 300])))
            block = b"\t.macro many " + params + b"\n\t.byte \\p1,\\p9\n\t.endm\n\tmany " + args + b"\n"
        elif kind == 4:  # a chain of macros each calling the next
            n = self.rng.choice([5, 50, 500])
            block = b"".join(b"\t.macro c%d\n\tc%d\n\t.endm\n" % (i, i + 1) for i in range(n))
            block += b"\t.macro c%d\n\tnop\n\t.endm\n\tc0\n" % n
        else:  # the seed's own text as a macro body, called twice
            body = d[:2000].replace(b".endm", b".end")
            block = b"\t.macro body\n" + body + b"\n\t.endm\n\tbody\n\tbody\n"
        i = self.line_start(d)
        return d[:i] + self.d(block) + d[i:]

    def nest_repeats(self, d):
        # Passes multiply through the levels: keep the product legitimate work
        # (at most 4096 passes), since a slow run is reported as a hang.
        depth = self.rng.choice([1, 3, 12, 60])
        count = {1: [0, 2, 5, 50, 4000], 3: [0, 2, 5, 16], 12: [0, 1, 2], 60: [0, 1]}
        count = self.rng.choice(count[depth])
        kind = self.rng.randrange(3)
        if kind == 0:
            opener = b"\t.rept %d\n" % count
        elif kind == 1:
            opener = b"\t.irp v," + b",".join(b"%d" % i for i in range(count)) + b"\n"
        else:
            opener = b"\t.irpc v," + b"x" * count + b"\n"
        i = self.line_start(d)
        j = self.line_start(d)
        i, j = min(i, j), max(i, j)
        closer = b"\t.endr\n" * (depth - self.rng.choice([0, 0, 0, 1]))
        return d[:i] + self.d(opener) * depth + d[i:j] + self.d(closer) + d[j:]

    def nest_conditionals(self, d):
        depth = self.rng.choice([1, 5, 100, 3000])
        opener = self.rng.choice([b"\t.if 1\n", b"\t.if 0\n", b"\t.ifdef x\n", b"\t.ifb \n", b"\t.ifne 1\n"])
        closer = self.rng.choice([b"\t.endif\n", b"\t.else\n\t.endif\n", b"\t.else\n\t.else\n\t.endif\n"])
        i = self.line_start(d)
        j = self.line_start(d)
        i, j = min(i, j), max(i, j)
        drift = self.rng.choice([0, 0, 0, -1, 1])
        return d[:i] + self.d(opener) * depth + d[i:j] + self.d(closer) * max(0, depth + drift) + d[j:]

    def include(self, d):
        name = self.rng.choice([b"in.s", b"in.s", b"missing.s", b"", b"/", b".", b"in.s\x00x"]
                               + self.others)
        kind = self.rng.choice([b".include", b".incbin", b".incdir"])
        quote = self.rng.choice([b'"', b'"', b"'", b""])
        line = b"\t" + kind + b" " + quote + name + quote + b"\n"
        i = self.line_start(d)
        return d[:i] + self.d(line) + d[i:]

    MUTATIONS = [
        (flip, 6), (set_byte, 6), (delete, 5), (duplicate, 4), (truncate, 2), (line_endings, 2),
        (replace_token, 12), (insert_token, 10), (replace_number, 6), (swap_lines, 3),
        (insert_line, 6), (splice, 3), (long_line, 2), (nest_macros, 3), (nest_repeats, 3),
        (nest_conditionals, 3), (include, 3),
    ]

    def mutate(self, data):
        funcs = [f for f, w in self.MUTATIONS]
        weights = [w for f, w in self.MUTATIONS]
        n = 1 + min(7, int(self.rng.expovariate(0.6)))
        for _ in range(n):
            data = self.rng.choices(funcs, weights)[0](self, data)
            if len(data) > MAX_INPUT:
                data = data[:MAX_INPUT]
        return data


REPEAT_LINE = re.compile(rb"^(\s*\.?(rept|repeat|irpc?|endr|endrepeat|endrep)\b[ \t]*)(.*)$", re.I)
def repeat_count(text):
    """The count of a repeat line as the assembler reads it: 0x hex, a leading
    0 octal (Python's int() refuses leading zeros in base 0)."""
    neg = text.startswith(b"-")
    digits = text[1:] if neg else text
    if digits[:2].lower() == b"0x":
        value = int(digits[2:], 16)
    elif len(digits) > 1 and digits.startswith(b"0"):
        try:
            value = int(digits, 8)
        except ValueError:
            value = int(digits, 10)
    else:
        value = int(digits, 10)
    return -value if neg else value


REPEAT_COUNT = re.compile(rb"^\s*(-?(?:0[xX][0-9a-fA-F]+|\d+))\s*(#.*)?$")
MAX_PASSES = 256
# A long line (the mutators make some of 300,000 bytes) read again and again
# is as much work: a line inside repeats is cut so that all its reads stay
# below MAX_LINE_WORK bytes, and one in a macro body, which a recursion
# reads up to 2,000 times, to MAX_MACRO_LINE.
MAX_LINE_WORK = 8 << 20
MAX_MACRO_LINE = 8 << 10
MACRO_LINE = re.compile(rb"^\s*(?:[^\s:]+:?\s+)?\.?(macro|endm)\b", re.I)
# A case that includes itself is read again at every level up to the
# assemblers' include depth.
INCLUDE_DEPTH = 100
SELF_INCLUDE = re.compile(rb"^\s*(?:[^\s:]+:?\s+)?\.?include\s+[\"']?in\.s[\"']?\s*$", re.I | re.M)


def clamp_repeats(data):
    """Repeat counts multiply through nesting into work no hang check can
    tell from a hang: counts are cut so that no line is read more than
    MAX_PASSES times (a huge count is checked by the lit tests instead), and
    long lines so that repeats and recursion read no more than a few
    megabytes of them. A case that includes itself counts as repeated to
    the include depth."""
    product = 1
    if SELF_INCLUDE.search(data):
        # All of it is read up to INCLUDE_DEPTH times: so much of it as
        # stays below MAX_LINE_WORK then.
        product = INCLUDE_DEPTH
        data = data[:MAX_LINE_WORK // INCLUDE_DEPTH]
    lines = data.split(b"\n")
    stack = []
    in_macro = 0
    for i, line in enumerate(lines):
        m = REPEAT_LINE.match(line)
        if not m:
            mm = MACRO_LINE.match(line)
            if mm:
                in_macro = in_macro + 1 if mm.group(1).lower() == b"macro" else max(0, in_macro - 1)
                continue
            limit = MAX_LINE_WORK // product
            if in_macro:
                limit = min(limit, MAX_MACRO_LINE)
            if len(line) > limit:
                lines[i] = line[:limit]
            continue
        word = m.group(2).lower()
        if word == b"repeat":
            word = b"rept"
        if word in (b"endr", b"endrepeat", b"endrep"):
            if stack:
                product = stack.pop()
            continue
        if word == b"rept":
            c = REPEAT_COUNT.match(m.group(3))
            count = repeat_count(c.group(1)) & 0xffffffff if c else MAX_PASSES + 1
            if count >= 0x80000000:
                count = 0
            if product * count > MAX_PASSES:
                count = max(1, MAX_PASSES // product)
                lines[i] = m.group(1) + b"%d" % count
        else:
            count = max(1, m.group(3).count(b",") + (1 if word == b"irp" else len(m.group(3))))
            if product * count > MAX_PASSES:
                lines[i] = m.group(1) + m.group(3).split(b",")[0]
                count = 1
        stack.append(product)
        product *= max(1, count)
    return b"\n".join(lines)


def mutate_object(rng, data):
    """Structure-blind mutations of a RUOF object: bits, edge values, lengths."""
    data = bytearray(data)
    for _ in range(1 + min(5, int(rng.expovariate(0.7)))):
        kind = rng.randrange(7)
        i = rng.randrange(len(data) + 1)
        if kind == 0 and data:
            i = rng.randrange(len(data))
            data[i] ^= 1 << rng.randrange(8)
        elif kind == 1 and data:
            i = rng.randrange(len(data))
            data[i] = rng.choice([0, 1, 2, 4, 8, 0x7f, 0x80, 0xfe, 0xff])
        elif kind == 2:
            width = rng.choice([2, 4, 8])
            value = rng.choice([0, 1, 0x7f, 0x80, 0xff, 0x7fffffff, 0x80000000, 0xffffffff,
                                (1 << 63), (1 << 64) - 1, len(data), len(data) + 1])
            value &= (1 << (8 * width)) - 1
            data[i:i + width] = value.to_bytes(width, rng.choice(["little", "big"]))
        elif kind == 3:
            del data[i:]
        elif kind == 4:
            del data[i:i + 1 + rng.randrange(16)]
        elif kind == 5:
            n = 1 + rng.randrange(32)
            data[i:i] = data[i:i + n] * rng.choice([1, 2, 10])
        else:
            data[i:i] = bytes(rng.randrange(256) for _ in range(1 + rng.randrange(8)))
    return bytes(data)


class Fuzzer:
    def __init__(self, args):
        self.args = args
        self.seed = args.seed
        self.dump = os.path.join(args.build, "ruofdump")
        self.targets = {}
        for asm in args.asm:
            prog, _, cpus, options, dict_name, _ = ASSEMBLERS[asm]
            seeds = collect_seeds(asm)
            self.targets[asm] = {
                "prog": os.path.join(args.build, prog), "seeds": seeds, "cpus": cpus,
                "options": options, "tokens": read_dict(dict_name),
                "others": sorted({os.path.basename(n.split(":")[0]).encode() for n, _ in seeds
                                  if "/Inputs/" in n})}
        self.artifacts = args.artifacts
        self.work = tempfile.mkdtemp(prefix="ruvo-fuzz-")
        self.lock = threading.Lock()
        self.failures = []
        self.counts = {"asm": 0, "dump": 0, "internal": 0, "slow": 0, "oom": 0}
        self.per_asm = {asm: 0 for asm in args.asm}
        self.objects = []
        env = dict(os.environ)
        # Distinct exit codes, so that a sanitizer stop is never mistaken for status 1.
        env["ASAN_OPTIONS"] = ("detect_leaks=0:exitcode=86:abort_on_error=0:"
                               "hard_rss_limit_mb=%d:allocator_may_return_null=0" % args.rss_mb)
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1:exitcode=87"
        self.env = env

    # One case: everything it does follows from its random generator.
    def make_case(self, n):
        rng = random.Random("%d:%d" % (self.seed, n))
        if self.objects and rng.random() < self.args.dump_share:
            name, obj = rng.choice(self.objects)
            return {"kind": "dump", "n": n, "seed_name": name, "data": mutate_object(rng, obj)}
        asm = rng.choice(self.args.asm)
        t = self.targets[asm]
        seed_name, data = rng.choice(t["seeds"])
        data = clamp_repeats(Mutator(rng, t["seeds"], t["tokens"], t["others"],
                                     asm != "x86").mutate(data))
        fmt = rng.choice(FORMATS)
        opts = ["-quiet", "-F" + fmt] + rng.choice(t["cpus"])
        for p, extra in EXTRA_OPTIONS + t["options"]:
            if rng.random() < p:
                opts += extra
        for d in include_dirs(seed_name):
            opts += ["-I", d]
        return {"kind": "asm", "asm": asm, "n": n, "seed_name": seed_name, "data": data,
                "opts": opts, "existing": rng.random() < 0.3}

    def run_case(self, case, keep_dir=None):
        d = keep_dir or os.path.join(self.work, "c%d" % case["n"])
        os.makedirs(d, exist_ok=True)
        try:
            return self._run_case(case, d)
        finally:
            if not keep_dir:
                shutil.rmtree(d, ignore_errors=True)

    def _run_case(self, case, d):
        if case["kind"] == "dump":
            path = os.path.join(d, "in.o")
            with open(path, "wb") as f:
                f.write(case["data"])
            cmd = [self.dump, "in.o"]
        else:
            with open(os.path.join(d, "in.s"), "wb") as f:
                f.write(case["data"])
            cmd = [self.targets[case["asm"]]["prog"]] + case["opts"] + ["-o", "out.o", "in.s"]
        case["cmd"] = cmd
        err_path = os.path.join(d, "stderr.txt")
        # The sanitizers report into files of their own: a run that fills its
        # stderr up to the size limit must not lose the report.
        report_base = os.path.join(d, "sanitizer")
        env = dict(self.env)
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            env[name] += ":log_path=" + report_base
        rc = None
        # Legitimate but heavy work (long repeats under the sanitizers) ends
        # given more time; a hang does not. Each try starts from the same files.
        for seconds in (HANG_SECONDS, SLOW_SECONDS):
            if case["kind"] == "asm":
                out = os.path.join(d, "out.o")
                if os.path.exists(out):
                    os.remove(out)
                if case["existing"]:
                    with open(out, "wb") as f:
                        f.write(SENTINEL)
            try:
                with open(err_path, "wb") as err:
                    for old in glob.glob(report_base + ".*"):
                        os.remove(old)
                    rc = subprocess.run(cmd, cwd=d, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=err, env=env,
                                        timeout=seconds, restore_signals=False).returncode
                break
            except subprocess.TimeoutExpired:
                case["slow"] = True
        if rc is None:
            return "hang: no end within %d s" % SLOW_SECONDS, b""
        with open(err_path, "rb") as f:
            stderr = f.read(1 << 20)
        for report in sorted(glob.glob(report_base + ".*")):
            with open(report, "rb") as f:
                stderr += f.read(1 << 20)
        if SANITIZER.search(stderr):
            return "sanitizer report", stderr
        if RSS_LIMIT.search(stderr):
            with self.lock:
                self.counts["oom"] += 1
            return None, stderr
        if rc not in (0, 1):
            return "exit status %d" % rc, stderr
        if case["kind"] == "dump":
            return None, stderr
        m = INTERNAL.search(stderr)
        if m:
            where = "%s:%s" % (m.group(2).decode(errors="replace"), m.group(1).decode())
            case["internal"] = where
            if where not in EXPECTED_INTERNAL or self.args.strict:
                return "internal error %s" % where, stderr
        if rc == 1 and not STATUS_MESSAGE.search(stderr):
            return "failed without a numbered message", stderr
        out = os.path.join(d, "out.o")
        exists = os.path.exists(out)
        if rc == 1 and exists:
            with open(out, "rb") as f:
                kept = f.read()
            if not (case["existing"] and kept == SENTINEL):
                return "failed run left an output file behind", stderr
        if rc == 1 and case["existing"] and not exists and not self.wrote_output(stderr):
            return "failed run removed a file it did not write", stderr
        deps_only = any(o.startswith("-depend") for o in case["opts"]) and "-depfile" not in case["opts"]
        if rc == 0 and not exists and not deps_only:
            return "successful run wrote no output file", stderr
        if rc == 0 and exists:
            return self.listing_guard(case, d, env), stderr
        return None, stderr

    def listing_guard(self, case, d, env):
        """An accepted case assembled again with a listing (without, when it
        has one) must write the same object: a listing turns off the runs of
        bytes and the caches of lines, so this compares the two ways of
        encoding. Returns the failure, or None."""
        opts = list(case["opts"])
        if "-L" in opts:
            i = opts.index("-L")
            del opts[i:i + 2]
            how = "without the listing"
        else:
            opts += ["-L", "guard.lst"]
            how = "with a listing"
        cmd = [self.targets[case["asm"]]["prog"]] + opts + ["-o", "guard.o", "in.s"]
        report_base = os.path.join(d, "guard-sanitizer")
        env = dict(env)
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            env[name] = env[name].rsplit(":log_path=", 1)[0] + ":log_path=" + report_base
        err_path = os.path.join(d, "guard-stderr.txt")
        try:
            with open(err_path, "wb") as err:
                rc = subprocess.run(cmd, cwd=d, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, env=env, timeout=SLOW_SECONDS,
                                    restore_signals=False).returncode
        except subprocess.TimeoutExpired:
            return "hang when assembled again %s" % how
        with open(err_path, "rb") as f:
            stderr = f.read(1 << 20)
        for report in sorted(glob.glob(report_base + ".*")):
            with open(report, "rb") as f:
                stderr += f.read(1 << 20)
        if SANITIZER.search(stderr):
            return "sanitizer report when assembled again %s" % how
        if RSS_LIMIT.search(stderr):
            return None
        # The listing reached the size limit: a write error, and the listing
        # is not kept (a file is only renamed into place once it is whole).
        if rc == 1 and WRITE_ERROR.search(stderr):
            return None
        if rc != 0:
            return "exit status %d when assembled again %s: %s" % (rc, how, " ".join(cmd))
        with open(os.path.join(d, "out.o"), "rb") as f:
            first = f.read()
        with open(os.path.join(d, "guard.o"), "rb") as f:
            second = f.read()
        if first != second:
            return "object differs when assembled again %s: %s" % (how, " ".join(cmd))
        return None

    @staticmethod
    def wrote_output(stderr):
        # Output-module messages (3001 up) come after the file was opened, and
        # so does an internal error without position (a writer's).
        return re.search(rb"(?m)^(fatal )?error (3\d\d\d|5):", stderr) is not None

    def save(self, case, reason, stderr, prefix="case"):
        d = os.path.join(self.artifacts, "%s-%d-%d" % (prefix, self.seed, case["n"]))
        os.makedirs(d, exist_ok=True)
        name = "in.o" if case["kind"] == "dump" else "in.s"
        with open(os.path.join(d, name), "wb") as f:
            f.write(case["data"])
        with open(os.path.join(d, "stderr.txt"), "wb") as f:
            f.write(stderr)
        with open(os.path.join(d, "cmd.txt"), "w") as f:
            f.write("reason: %s\nseed file: %s\ncommand (in this directory): %s\n"
                    "replay: python3 fuzz/asm_fuzz.py --build %s --asm %s --seed %d --case %d\n"
                    % (reason, case["seed_name"], " ".join(case["cmd"]), self.args.build,
                       ",".join(self.args.asm), self.seed, case["n"]))
        return d

    def build_object_pool(self):
        """Objects the assemblers write from their seeds, the inputs of ruofdump
        cases: every build's, so the big-endian 6800 objects are among them."""
        jobs = []
        for asm, t in self.targets.items():
            for name, data in t["seeds"]:
                for cpu in t["cpus"][:2]:
                    jobs.append((asm, name, data, cpu))

        def one(job):
            asm, name, data, m64 = job
            d = tempfile.mkdtemp(dir=self.work)
            try:
                with open(os.path.join(d, "in.s"), "wb") as f:
                    f.write(data)
                cmd = [self.targets[asm]["prog"], "-quiet", "-Fruof"] + m64 + sum((["-I", i] for i in include_dirs(name)), []) \
                    + ["-o", "out.o", "in.s"]
                try:
                    rc = subprocess.run(cmd, cwd=d, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, env=self.env, restore_signals=False,
                                        timeout=HANG_SECONDS).returncode
                except subprocess.TimeoutExpired:
                    return None
                if rc != 0 or not os.path.exists(os.path.join(d, "out.o")):
                    return None
                with open(os.path.join(d, "out.o"), "rb") as f:
                    return ("%s:%s%s" % (asm, name, "".join(" " + o for o in m64)), f.read())
            finally:
                shutil.rmtree(d, ignore_errors=True)

        with concurrent.futures.ThreadPoolExecutor(self.args.jobs) as pool:
            self.objects = [r for r in pool.map(one, jobs) if r]

    def run(self):
        print("ruvo fuzz: seed %d, %d s, seeds %s, %d jobs"
              % (self.seed, self.args.seconds,
                 ", ".join("%s %d" % (a, len(t["seeds"])) for a, t in self.targets.items()),
                 self.args.jobs))
        deadline = time.monotonic() + self.args.seconds
        self.build_object_pool()
        print("ruvo fuzz: %d objects for ruofdump" % len(self.objects))
        next_case = [self.args.first]

        def worker():
            while time.monotonic() < deadline:
                with self.lock:
                    if len(self.failures) >= self.args.max_failures:
                        return
                    n = next_case[0]
                    next_case[0] += 1
                try:
                    case = self.make_case(n)
                    reason, stderr = self.run_case(case)
                except Exception as e:  # a fault of the harness fails the run too
                    case = {"kind": "asm", "asm": None, "n": n, "seed_name": "?", "data": b"",
                            "cmd": []}
                    reason, stderr = "fuzzer error: %r" % e, b""
                with self.lock:
                    self.counts[case["kind"]] += 1
                    if case["kind"] == "asm" and case.get("asm"):
                        self.per_asm[case["asm"]] += 1
                    if case.get("slow"):
                        self.counts["slow"] += 1
                    if case.get("internal"):
                        self.counts["internal"] += 1
                        if self.counts["internal"] <= 5:
                            self.save(case, "internal error (a note)", stderr, "note")
                    if reason:
                        where = self.save(case, reason, stderr)
                        self.failures.append((case["n"], reason, where))
                        print("FAIL case %d (%s): %s -> %s" % (case["n"], case["seed_name"], reason, where),
                              flush=True)

        threads = [threading.Thread(target=worker) for _ in range(self.args.jobs)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        shutil.rmtree(self.work, ignore_errors=True)
        print("ruvo fuzz: assembler runs by build: %s" % ", ".join(
            "%s %d" % kv for kv in self.per_asm.items()))
        print("ruvo fuzz: %d assembler runs (%d ended in an internal error, %d slow, "
              "%d at the memory cap), %d ruofdump runs, %d failures"
              % (self.counts["asm"], self.counts["internal"], self.counts["slow"],
                 self.counts["oom"], self.counts["dump"], len(self.failures)))
        return 1 if self.failures else 0

    def replay(self, n):
        self.build_object_pool()
        case = self.make_case(n)
        d = os.path.join(self.artifacts, "replay-%d-%d" % (self.seed, n))
        shutil.rmtree(d, ignore_errors=True)
        reason, stderr = self.run_case(case, keep_dir=d)
        print("case %d from %s: %s" % (n, case["seed_name"], reason or "passes"))
        print("in %s: %s" % (d, " ".join(case["cmd"])))
        sys.stdout.flush()
        sys.stdout.buffer.write(stderr[-4000:])
        shutil.rmtree(self.work, ignore_errors=True)
        return 1 if reason else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-fuzz-asm"),
                    help="build directory with the sanitized assemblers and ruofdump")
    ap.add_argument("--asm", default="x86,z80,6502,6800",
                    help="the assemblers to fuzz, comma-separated (of %s)" % ",".join(ASSEMBLERS))
    ap.add_argument("--seconds", type=float, default=120)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--first", type=int, default=0, help="number of the first case")
    ap.add_argument("--case", type=int, help="replay this one case and keep its directory")
    ap.add_argument("--dump-share", type=float, default=0.25, help="share of ruofdump cases")
    ap.add_argument("--max-failures", type=int, default=10)
    ap.add_argument("--strict", action="store_true",
                    help="an internal error fails the run, also one the design requires")
    ap.add_argument("--rss-mb", type=int, default=2048, help="memory a run may use")
    ap.add_argument("--artifacts", help="where failing inputs go (default BUILD/artifacts)")
    args = ap.parse_args()
    args.build = os.path.abspath(args.build)
    args.asm = [a for a in args.asm.split(",") if a]
    for a in args.asm:
        if a not in ASSEMBLERS:
            ap.error("unknown assembler %s" % a)
    args.artifacts = os.path.abspath(args.artifacts or os.path.join(args.build, "artifacts"))
    limit_output()
    fuzzer = Fuzzer(args)
    if args.case is not None:
        return fuzzer.replay(args.case)
    return fuzzer.run()


if __name__ == "__main__":
    sys.exit(main())
