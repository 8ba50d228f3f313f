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
