# The echoed line is the one the message names, however far into the file it
# stands, whatever ends the lines, in a macro and a repeat block defined far
# in, in an included file (read twice), on a last line without a line end,
# before a Ctrl-Z and before a NUL.
# RUN: rm -rf %t && mkdir %t && python3 %S/Inputs/far_lines.py %t && cd %t
# RUN: %ruvo_x86 -quiet -o lf.o lf.s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines -DF=lf.s
# RUN: %ruvo_x86 -quiet -o crlf.o crlf.s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines -DF=crlf.s
# RUN: %ruvo_x86 -quiet -o cr.o cr.s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines -DF=cr.s
# RUN: %ruvo_x86 -quiet -o mixed.o mixed.s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines -DF=mixed.s
# RUN: %ruvo_x86 -quiet -o ctrlz.o ctrlz.s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines -DF=ctrlz.s
# RUN: %ruvo_x86 -quiet -o nul.o nul.s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines -DF=nul.s
# CHECK:warning 1022 in line 3 of "[[F]]": .fail 600 encountered
# CHECK-NEXT:>	.fail 600 # at 3
# CHECK:warning 1022 in line 3 of "inc.i": .fail 600 encountered
# CHECK-NEXT:	included from line 30000 of "[[F]]"
# CHECK-NEXT:>	.fail 600 # inc 3
# CHECK:warning 1022 in line 40000 of "[[F]]": .fail 600 encountered
# CHECK-NEXT:>	.fail 600 # at 40000
# CHECK:warning 1022 in line 55000 of "[[F]]": .fail 600 encountered
# CHECK-NEXT:>	.fail 600 # at 55000
# CHECK:warning 1022 in line 2 of "far_m": .fail 600 encountered
# CHECK-NEXT:	called from line 60000 of "[[F]]"
# CHECK-NEXT:>	.fail 600 # m2
# CHECK:warning 1022 in line 3 of "inc.i": .fail 600 encountered
# CHECK-NEXT:	included from line 62000 of "[[F]]"
# CHECK-NEXT:>	.fail 600 # inc 3
# CHECK:warning 1022 in line 2 of "REPEAT:[[F]]:line 65003": .fail 600 encountered
# CHECK-NEXT:	included from line 65003 of "[[F]]"
# CHECK-NEXT:>	.fail 600 # r2
# CHECK:warning 1022 in line 69999 of "[[F]]": .fail 600 encountered
# CHECK-NEXT:>	.fail 600 # at 69999
# CHECK:warning 1022 in line 70000 of "[[F]]": .fail 600 encountered
# CHECK-NEXT:>	.fail 600 # last
# CHECK-NOT:{{.}}
