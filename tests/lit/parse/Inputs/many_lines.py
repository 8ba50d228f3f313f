#!/usr/bin/env python3
"""Writes a source of N nop lines between a macro defined at the top and
called at the end, with a final-pass warning on line 6."""
import sys

n = int(sys.argv[1])
out = [".macro twice r", "\tincl \\r", "\tincl \\r", ".endm", ".bss", "\tmovl %eax, %eax",
       ".text", "start:"]
out += ["\tnop"] * n
out += ["\ttwice %ebx", "\tjmp start"]
sys.stdout.write("\n".join(out) + "\n")
