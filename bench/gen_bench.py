#!/usr/bin/env python3
"""Writes a large, realistic std-syntax x86 source for the assembler benchmark.

The mix: mov/add/sub/cmp/lea/test and a few more with registers, immediates and memory
operands, push/pop, call/ret, conditional and unconditional jumps to labels
both forward and backward (near and far, so relaxation has work to do), some
data directives, a few macros and repeat blocks.

Operands are spread over their ranges: every general register (as a base
also the stack pointer), immediates and displacements of 8, 16 and 32 bits,
calls to any function placed so far; so lines repeat less than in compiler
output (run_bench.py prints the fraction of distinct instruction texts of
both sources).

Every line is one that GNU as and ruvo encode alike. Three shapes are avoided
on purpose: `test` between two different registers (the two assemblers pick
different but equivalent operand orders), a written displacement of 0 (GNU as
leaves it out, ruvo keeps a byte) and backward short jumps whose distance
could fall in -126..-128 (ruvo makes those near): backward jumps go either a
few lines back or hundreds of lines back.
"""
import argparse
import bisect
import heapq
import random
import sys

REGS32 = ["%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp"]
REGS64 = ["%rax", "%rbx", "%rcx", "%rdx", "%rsi", "%rdi", "%rbp", "%r8", "%r9", "%r10",
          "%r11", "%r12", "%r13", "%r14", "%r15"]
REGS64_32 = ["%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp", "%r8d", "%r9d",
             "%r10d", "%r11d", "%r12d", "%r13d", "%r14d", "%r15d"]
REGS8 = {32: ["%al", "%bl", "%cl", "%dl"],
         64: ["%al", "%bl", "%cl", "%dl", "%sil", "%dil", "%r8b", "%r9b", "%r10b", "%r11b"]}
JCC = ["je", "jne", "jl", "jg", "jle", "jge", "jb", "ja", "jbe", "jae", "js", "jns"]


def gen(out, lines, bits, seed):
    rnd = random.Random(seed)
    if bits == 64:
        regs, sfx = REGS64, "q"
        # %rsp as a base needs a SIB byte, %rbp and %r13 a displacement.
        base_regs = REGS64 + ["%rsp"]
        index_regs = [r for r in REGS64 if r != "%rsp"]
        push_regs = REGS64
        regs32 = REGS64_32
    else:
        regs, sfx = REGS32, "l"
        base_regs = REGS32 + ["%esp"]
        index_regs = REGS32
        push_regs = REGS32
        regs32 = REGS32
    regs8 = REGS8[bits]
    w = out.write
    w("# generated benchmark source, %d-bit\n" % bits)
    w(".code%d\n" % bits)
    w(".macro addsub r, v\n\tadd%s $\\v, \\r\n\tsub%s $\\v, \\r\n.endm\n" % (sfx, sfx))
    w(".text\n")

    def disp():
        # Mostly small and aligned, as for locals and fields; some far. Never
        # 0: GNU as leaves a written 0 out, ruvo keeps it as a byte.
        k = rnd.random()
        if k < 0.6:
            d = rnd.randrange(-32, 32) * rnd.choice([1, 4, 8])
        elif k < 0.9:
            d = rnd.randrange(-2048, 4096)
        else:
            d = rnd.randrange(-0x7fffffff, 0x7fffffff)
        return d or 16

    def mem():
        b = rnd.choice(base_regs)
        k = rnd.random()
        if k < 0.2:
            return "(%s)" % b
        if k < 0.7:
            return "%d(%s)" % (disp(), b)
        if k < 0.95:
            return "%d(%s,%s,%d)" % (disp(), b, rnd.choice(index_regs), rnd.choice([1, 2, 4, 8]))
        return "(%s,%s,%d)" % (b, rnd.choice(index_regs), rnd.choice([1, 2, 4, 8]))

    def reg():
        return rnd.choice(regs)

    def imm():
        # Spread over the ranges: 8-bit, 16-bit, 32-bit (signed for 64-bit code).
        k = rnd.random()
        if k < 0.3:
            return rnd.randrange(0, 16)
        if k < 0.6:
            return rnd.randrange(-128, 128)
        if k < 0.8:
            return rnd.randrange(-32768, 65536)
        return rnd.randrange(-0x80000000, 0x80000000 if bits == 64 else 0x100000000)

    label = 0
    emitted = 0
    func_open = False
    # Labels already placed, by line number, for backward jumps.
    placed = []
    placed_lines = []
    pending_fwd = []
    while emitted < lines:
        if not func_open:
            w("f%d:\n" % label)
            placed.append((emitted, "f%d" % label))
            placed_lines.append(emitted)
            label += 1
            func_open = True
        k = rnd.random()
        if k < 0.02 and placed:
            # Near backward jump: only labels far enough back to be near for sure.
            n = bisect.bisect_left(placed_lines, emitted - 400)
            if n:
                w("\tjmp %s\n" % placed[rnd.randrange(max(0, n - 20), n)][1])
                emitted += 1
                continue
        if k < 0.06:
            # Short forward jump to a label a few lines ahead.
            name = "L%d" % label
            label += 1
            w("\t%s %s\n" % (rnd.choice(JCC), name))
            heapq.heappush(pending_fwd, (emitted + rnd.randint(2, 6), name))
        elif k < 0.08:
            # Far forward jump: placed hundreds of lines later.
            name = "L%d" % label
            label += 1
            w("\t%s %s\n" % (rnd.choice(JCC + ["jmp"]), name))
            heapq.heappush(pending_fwd, (emitted + rnd.randint(200, 600), name))
        elif k < 0.10:
            # Short backward loop a few lines.
            name = "B%d" % label
            label += 1
            w("%s:\n" % name)
            w("\tdec%s %s\n" % (sfx, reg()))
            w("\tadd%s $%d, %s\n" % (sfx, imm(), reg()))
            w("\tjne %s\n" % name)
            emitted += 2
        elif k < 0.22:
            w("\tmov%s %s, %s\n" % (sfx, reg(), reg()))
        elif k < 0.32:
            w("\tmov%s %s, %s\n" % (sfx, mem(), reg()))
        elif k < 0.39:
            w("\tmov%s %s, %s\n" % (sfx, reg(), mem()))
        elif k < 0.43:
            w("\tmov%s $%d, %s\n" % (sfx, imm(), reg()))
        elif k < 0.45:
            w("\tmovl $%d, %s\n" % (imm(), mem()))
        elif k < 0.52:
            w("\t%s%s %s, %s\n" % (rnd.choice(["add", "sub", "cmp", "and", "or", "xor"]), sfx,
                                   reg(), reg()))
        elif k < 0.58:
            w("\t%s%s $%d, %s\n" % (rnd.choice(["add", "sub", "cmp", "and", "or"]), sfx, imm(), reg()))
        elif k < 0.60:
            w("\tcmpl $%d, %s\n" % (imm(), mem()))
        elif k < 0.65:
            w("\t%s%s %s, %s\n" % (rnd.choice(["add", "sub", "cmp"]), sfx, mem(), reg()))
        elif k < 0.70:
            w("\tlea%s %s, %s\n" % (sfx, mem(), reg()))
        elif k < 0.72:
            r = rnd.choice(regs)
            w("\ttest%s %s, %s\n" % (sfx, r, r))
        elif k < 0.74:
            w("\ttest%s $%d, %s\n" % (sfx, rnd.choice([1, 2, 4, 8, 0x80, 0xff, 0xff00, 0x10000]), reg()))
        elif k < 0.75:
            w("\ttest%s %s, %s\n" % (sfx, reg(), mem()))
        elif k < 0.77:
            w("\tmovzbl %s, %s\n" % (mem(), rnd.choice(regs32)))
        elif k < 0.78:
            w("\tmovb %s, %s\n" % (rnd.choice(regs8), mem()))
        elif k < 0.79:
            w("\tcmpb $%d, %s\n" % (rnd.randrange(-128, 128), mem()))
        elif k < 0.80:
            w("\t%s%s $%d, %s\n" % (rnd.choice(["shl", "shr", "sar"]), sfx, rnd.randrange(1, bits), reg()))
        elif k < 0.81:
            w("\timul%s %s, %s\n" % (sfx, reg(), reg()))
        elif k < 0.84:
            r = rnd.choice(push_regs)
            w("\tpush %s\n\tpop %s\n" % (r, rnd.choice(push_regs)))
            emitted += 1
        elif k < 0.87:
            w("\tcall %s\n" % placed[rnd.randrange(len(placed))][1])
        elif k < 0.88:
            w("\taddsub %s, %d\n" % (reg(), rnd.randrange(1, 1000)))
            emitted += 1
        elif k < 0.885:
            w("\t.rept 3\n\tinc%s %s\n\t.endr\n" % (sfx, reg()))
            emitted += 2
        elif k < 0.89:
            w("\t.long 0x%x, %d\n\t.byte %d, %d, %d, %d\n" % (
                rnd.getrandbits(32), rnd.randrange(100000), *(rnd.randrange(256) for _ in range(4))))
            emitted += 1
        elif k < 0.95:
            w("\tmov%s %s, %s\n" % (sfx, reg(), reg()))
        else:
            w("\tret\n")
            func_open = False
        emitted += 1
        while pending_fwd and pending_fwd[0][0] <= emitted:
            _, name = heapq.heappop(pending_fwd)
            w("%s:\n" % name)
    for _, name in sorted(pending_fwd):
        w("%s:\n" % name)
    w("\tret\n")
    w(".data\n")
    w("table:\n\t.long 1, 2, 3, 4\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-n", "--lines", type=int, default=1000000, help="instruction lines")
    ap.add_argument("-b", "--bits", type=int, choices=[32, 64], default=32)
    ap.add_argument("-s", "--seed", type=int, default=1)
    ap.add_argument("-o", "--output", default="-")
    a = ap.parse_args()
    out = sys.stdout if a.output == "-" else open(a.output, "w", buffering=1 << 20)
    gen(out, a.lines, a.bits, a.seed)
    if out is not sys.stdout:
        out.close()


if __name__ == "__main__":
    main()
