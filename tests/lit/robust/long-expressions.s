# Expressions as long as programs and compilers write them: chains of
# 100000 operators take no stack, equates nested 1000 deep (naming the one
# before once or twice) take linear time and memory, and a later
# redefinition does not change trees already read. Each run is capped in
# stack and time.
# RUN: rm -rf %t && split-file %s %t
# RUN: python3 %S/Inputs/gen.py mixed 100000 > %t/mixed.s
# RUN: timeout 120 prlimit --stack=1000000 %ruvo_x86 -quiet -Fbin -o %t/mixed.bin %t/mixed.s
# RUN: od -An -tx1 %t/mixed.bin | FileCheck --check-prefix=MIXED %s
# MIXED: 0c 8e 00 00
# RUN: timeout 120 prlimit --stack=1000000 %ruvo_x86 -quiet -Felf -o %t/mixed.o %t/mixed.s
# RUN: llvm-readelf -r %t/mixed.o | FileCheck --check-prefix=MIXEDREL %s
# MIXEDREL: R_386_32 {{.*}} .text
# RUN: python3 %S/Inputs/gen.py constchain 100000 > %t/const.s
# RUN: timeout 120 prlimit --stack=1000000 %ruvo_x86 -quiet -Fbin -o %t/const.bin %t/const.s
# RUN: od -An -tx1 %t/const.bin | FileCheck --check-prefix=CONST %s
# CONST: a1 86 01 00
# RUN: python3 %S/Inputs/gen.py doubling 1000 > %t/doubling.s
# RUN: timeout 120 prlimit --stack=4000000 %ruvo_x86 -quiet -Fbin -o %t/doubling.bin %t/doubling.s
# RUN: od -An -tx1 -v %t/doubling.bin | FileCheck --check-prefix=DOUBLING %s
# DOUBLING:      00 00 04 00 00 00 00 00 80 00 00 00 00 00 00 00
# DOUBLING-NEXT: 40 00 00 00 00
# RUN: python3 %S/Inputs/gen.py wide 1000 > %t/wide.s
# RUN: timeout 120 prlimit --stack=4000000 %ruvo_x86 -quiet -Fbin -o %t/wide.bin %t/wide.s
# RUN: od -An -tx1 %t/wide.bin | FileCheck --check-prefix=WIDE %s
# WIDE: 00 21 4e 00 00
# RUN: python3 %S/Inputs/gen.py forward 1000 > %t/forward.s
# RUN: timeout 120 prlimit --stack=4000000 %ruvo_x86 -quiet -Fbin -o %t/forward.bin %t/forward.s
# RUN: od -An -tx1 %t/forward.bin | FileCheck --check-prefix=FORWARD %s
# FORWARD: ed 03 00 00

# Symbols nested more deeply than the evaluators allow end the run with the
# limit named, before the stack runs out.
# RUN: python3 %S/Inputs/gen.py forward 2001 > %t/toodeep.s
# RUN: not timeout 120 %ruvo_x86 -quiet -Fbin -o %t/toodeep.bin %t/toodeep.s 2>&1 | FileCheck --check-prefix=TOODEEP %s
# TOODEEP: error 78 in line 2003 of "{{.*}}toodeep.s": expression nested too deeply (limit of 2000 levels)
# TOODEEP-NOT: error

# RUN: %ruvo_x86 -quiet -Fbin -o %t/redef.bin %t/redef.s
# RUN: od -An -tx1 -v %t/redef.bin | FileCheck --check-prefix=REDEF %s
# REDEF: 00 16 00 00 00 17 00 00 00 03 00 00 00 04 00 00
# REDEF-NEXT: 00

#--- redef.s
# big is too large to be copied, small is copied: neither copy follows the
# later redefinitions.
s:	.byte 0
e:
	.set big, (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s) + (e - s)
	.set small, (e - s) + (e - s)
	.set use_big, big + 1
	.set use_big2, use_big + 1
	.set use_small, small + 1
	.set big, 100
	.set small, 100
	.set use_small2, use_small + 1
	.long use_big, use_big2, use_small, use_small2
