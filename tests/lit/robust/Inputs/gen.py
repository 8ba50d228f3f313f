"""Writes the generated sources of the robustness tests: python3 gen.py KIND N."""
import sys

kind, n = sys.argv[1], int(sys.argv[2])
if kind == "bytes":  # one data line of n+1 items
    print("\t.byte " + "1," * n + "0x42")
elif kind == "label":  # a label and a reference, each n characters long
    print("x" * n + ":\t.long " + "x" * n)
elif kind == "parens":  # n levels of parentheses
    print("\t.long " + "(" * n + "7" + ")" * n + ", 9")
elif kind == "chain":  # a relocatable value plus n ones
    print("x:\t.long x" + "+1" * n)
elif kind == "bodyword":  # a word of n characters in a repeat and a macro body
    word = "w" * n
    print(word + ":\n\t.rept 2\n\t.long " + word + "+1\n\t.endr\n"
          "\t.macro m\n\t.long " + word + "+2\n\t.endm\n\tm")
elif kind == "ifs":  # n nested conditionals
    print("\t.if 1\n" * n + "\t.byte 1\n" + "\t.endif\n" * n, end="")
elif kind == "mixed":  # a label and n operators of every binding strength
    ops = ["+1", "*3", "|0", "^0", "&-1", "<<0", ">>0", "-1", "+2", "/1", "%7"]
    print("x:\t.long x" + "".join(ops[i % len(ops)] for i in range(n)))
elif kind == "constchain":  # n additions of constants, folded when read
    print("\t.long 1" + "+1" * n)
elif kind == "doubling":  # equates that name the one before twice, n deep
    print("s:\t.byte 0\ne:\n\t.set a0, e - s")
    for i in range(1, n + 1):
        print(f"\t.set a{i}, a{i - 1} + a{i - 1}")
    print(f"\t.long a10, a31\n\t.quad a62\n\t.long a{n}")
elif kind == "wide":  # equates of more than a few nodes each, nested n deep
    print("s:\t.byte 0\ne:\n\t.set w0, e - s")
    for i in range(1, n + 1):
        print(f"\t.set w{i}, w{i - 1}" + " + (e - s)" * 20)
    print(f"\t.long w{n}")
elif kind == "forward":  # n equates, each naming the next one before it is set
    for i in range(n):
        print(f"\t.set f{i}, f{i + 1} + 1")
    print(f"\t.set f{n}, 5\n\t.long f0")
