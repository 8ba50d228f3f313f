# Writes a source of N blocks of varied lines (argv[2]): data and code in
# three sections, labels before and after their uses, a macro, an include,
# lines read while listing was off, an error, and texts past what a listing
# line shows.
import sys

n = int(sys.argv[1])
with open(sys.argv[2], "w") as src:
    src.write("\t.macro twice a\n\t.byte \\a\n\t.byte \\a+1\n\t.endm\n")
    for i in range(n):
        src.write(
            "\t.data\n"
            "d%(i)d:\t.ascii \"text %(i)d\", \"xy\"\n"
            "\t.balign 4\n"
            "\t.long %(i)d, e%(i)d, 7\n"
            "\t.space 3\n"
            "\t.text\n"
            "s%(i)d:\ttwice %(m)d\n"
            "\tmovl $%(i)d, %%eax\n"
            "\tjmp f%(i)d\n"
            "\tnop\n"
            "\t.nolist\n"
            "\tnop\n"
            "\t.list\n"
            "\tbogus\n"
            "\tcall s%(i)d\n"
            "\tmovl $f%(i)d, %%ecx\n"
            "f%(i)d:\taddl $%(k)d, %%ebx\n"
            "\t.section .other\n"
            "\t.quad %(i)d\n"
            "\t.text\n"
            "\t.byte %(bytes)s\n"
            "# %(long)s\n"
            % {"i": i, "m": i % 200, "k": i * 7 % 100000, "bytes": ", ".join(str((i + j) % 256) for j in range(40)),
               "long": "x" * (100 + i % 60)})
        if i % 100 == 0:
            src.write("\t.include \"one.i\"\n")
