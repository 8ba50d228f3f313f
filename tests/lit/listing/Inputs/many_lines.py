# Writes a source of N one-instruction lines (argv[2]) and the listing's
# lines that it must give (argv[3]).
import sys

n = int(sys.argv[1])
with open(sys.argv[2], "w") as src, open(sys.argv[3], "w") as want:
    for i in range(n):
        src.write("\tmovl $%d, %%eax\n" % i)
        row = " ".join("%02X" % b for b in [0xB8] + list(i.to_bytes(4, "little")))
        want.write("F00:%04d       \tmovl $%d, %%eax\n" % (i + 1, i))
        want.write("               S01:%08X:  %s\n" % (5 * i, row))
