#!/usr/bin/env python3
"""Writes a large, realistic std-syntax x86 source for the assembler benchmark.

The mix: mov/add/sub/cmp/lea/test with registers, immediates and memory
operands, push/pop, call/ret, conditional and unconditional jumps to labels
both forward and backward (near and far, so relaxation has work to do), some
data directives, a few macros and repeat blocks.

Every line is one that GNU as and ruvo encode alike. Two shapes are avoided on
purpose: `test` between two registers (the two assemblers pick different but
equivalent operand orders) and backward short jumps whose distance could fall
in -126..-128 (ruvo makes those near): backward jumps go either a few lines
back or hundreds of lines back.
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
             "%r10d", "%r11d"]
JCC = ["je", "jne", "jl", "jg", "jle", "jge", "jb", "ja", "jbe", "jae", "js", "jns"]


def gen(out, lines, bits, seed):
    rnd = random.Random(seed)
    if bits == 64:
        regs, sfx, base_regs = REGS64, "q", ["%rbx", "%rsi", "%rdi", "%rbp", "%r12", "%r13"]
        index_regs = ["%rcx", "%rdx", "%r8", "%r9"]
        push_regs = REGS64
    else:
        regs, sfx, base_regs = REGS32, "l", ["%ebx", "%esi", "%edi", "%ebp"]
        index_regs = ["%ecx", "%edx"]
        push_regs = REGS32
    w = out.write
    w("# generated benchmark source, %d-bit\n" % bits)
    w(".code%d\n" % bits)
    w(".macro addsub r, v\n\tadd%s $\\v, \\r\n\tsub%s $\\v, \\r\n.endm\n" % (sfx, sfx))
    w(".text\n")

    def mem():
        b = rnd.choice(base_regs)
        k = rnd.random()
        if k < 0.3:
            return "(%s)" % b
        if k < 0.7:
            return "%d(%s)" % (rnd.choice([4, 8, 16, -8, 100, 1000, -4000]), b)
        return "%d(%s,%s,%d)" % (rnd.choice([8, 64, 512]), b, rnd.choice(index_regs),
                                 rnd.choice([1, 2, 4, 8]))

    def reg():
        return rnd.choice(regs)

    def imm():
        return rnd.choice([1, 7, 100, 127, -128, 1000, 65535, 0x12345, -1])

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
        elif k < 0.25:
            w("\tmov%s %s, %s\n" % (sfx, reg(), reg()))
        elif k < 0.35:
            w("\tmov%s %s, %s\n" % (sfx, mem(), reg()))
        elif k < 0.42:
            w("\tmov%s %s, %s\n" % (sfx, reg(), mem()))
        elif k < 0.48:
            w("\tmov%s $%d, %s\n" % (sfx, imm(), reg()))
        elif k < 0.56:
            w("\t%s%s %s, %s\n" % (rnd.choice(["add", "sub", "cmp", "and", "or", "xor"]), sfx,
                                   reg(), reg()))
        elif k < 0.63:
            w("\t%s%s $%d, %s\n" % (rnd.choice(["add", "sub", "cmp"]), sfx, imm(), reg()))
        elif k < 0.68:
            w("\t%s%s %s, %s\n" % (rnd.choice(["add", "sub", "cmp"]), sfx, mem(), reg()))
        elif k < 0.73:
            w("\tlea%s %s, %s\n" % (sfx, mem(), reg()))
        elif k < 0.77:
            w("\ttest%s $%d, %s\n" % (sfx, rnd.choice([1, 0x80, 0xff00]), reg()))
        elif k < 0.79:
            w("\ttest%s %s, %s\n" % (sfx, reg(), mem()))
        elif k < 0.84:
            r = rnd.choice(push_regs)
            w("\tpush %s\n\tpop %s\n" % (r, rnd.choice(push_regs)))
            emitted += 1
        elif k < 0.87:
            w("\tcall %s\n" % placed[rnd.randrange(len(placed))][1])
        elif k < 0.88:
            w("\taddsub %s, %d\n" % (reg(), rnd.choice([1, 16, 300])))
            emitted += 1
        elif k < 0.885:
            w("\t.rept 3\n\tinc%s %s\n\t.endr\n" % (sfx, reg()))
            emitted += 2
        elif k < 0.89:
            w("\t.long 0x%x, %d\n\t.byte 1, 2, 3, 4\n" % (rnd.getrandbits(32), rnd.randrange(1000)))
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
