# Inputs the fuzzer found once failing: each ends with status 0 or 1 and a
# numbered message.
# RUN: rm -rf %t && split-file %s %t

# Expressions too deep for the tree walkers (they overflowed the stack):
# 500 levels of parentheses are fine, 501 are refused; so is a tree of more
# than 5000 nodes, written out or grown through equates.
# RUN: python3 %S/Inputs/gen.py parens 500 > %t/p500.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/p500.bin %t/p500.s
# RUN: od -An -tx1 %t/p500.bin | FileCheck --check-prefix=P500 %s
# P500: 07 00 00 00 09 00 00 00
# RUN: python3 %S/Inputs/gen.py parens 70000 > %t/deep.s
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/deep.bin %t/deep.s 2>&1 | FileCheck --check-prefix=DEEP %s
# DEEP: error 10 in line 1 of "{{.*}}deep.s": number or identifier expected
# RUN: python3 %S/Inputs/gen.py chain 2000 > %t/c2000.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/c2000.bin %t/c2000.s
# RUN: od -An -tx1 %t/c2000.bin | FileCheck --check-prefix=C2000 %s
# C2000: d0 07 00 00
# RUN: python3 %S/Inputs/gen.py chain 300000 > %t/long.s
# RUN: not %ruvo_x86 -quiet -Felf -o %t/long.o %t/long.s 2>&1 | FileCheck --check-prefix=LONG %s
# LONG: error 10 in line 1 of "{{.*}}long.s": number or identifier expected
# RUN: not %ruvo_x86 -quiet -Felf -o %t/grow.o %t/grow.s 2>&1 | FileCheck --check-prefix=GROW %s
# GROW: error 10 in line 1 of "REPEAT:{{.*}}grow.s:line 4": number or identifier expected

# An incbin of a directory asked for a buffer of its nonsense size.
# RUN: not %ruvo_x86 -quiet -o %t/dir.o %t/dir.s 2>&1 | FileCheck --check-prefix=DIR %s
# DIR: fatal error 30: read error on <.>

# A long word in a macro or repeat body was scanned again from each of its
# positions for the end keyword (minutes for 300000 characters).
# RUN: python3 %S/Inputs/gen.py bodyword 300000 > %t/word.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/word.bin %t/word.s
# RUN: od -An -tx1 %t/word.bin | FileCheck --check-prefix=WORD %s
# WORD: 01 00 00 00 01 00 00 00 02 00 00 00

#--- grow.s
x:	.set y, x
	.rept 6000
	.set y, y+1
	.endr
#--- dir.s
	.incbin "."
