# Inputs the fuzzer found once failing: each ends with status 0 or 1 and a
# numbered message.
# RUN: rm -rf %t && split-file %s %t

# Expressions too deep for the tree walkers (they overflowed the stack):
# 1000 levels of parentheses are fine, more are refused with the limit
# named. Long chains of operators, written out or grown through equates,
# take no stack and are fine at any length.
# RUN: python3 %S/Inputs/gen.py parens 1000 > %t/p1000.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/p1000.bin %t/p1000.s
# RUN: od -An -tx1 %t/p1000.bin | FileCheck --check-prefix=P1000 %s
# P1000: 07 00 00 00 09 00 00 00
# RUN: python3 %S/Inputs/gen.py parens 1001 > %t/p1001.s
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/p1001.bin %t/p1001.s 2>&1 | FileCheck --check-prefix=DEEP %s
# RUN: python3 %S/Inputs/gen.py parens 70000 > %t/deep.s
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/deep.bin %t/deep.s 2>&1 | FileCheck --check-prefix=DEEP %s
# DEEP: error 78 in line 1 of "{{.*}}.s": expression nested too deeply (limit of 1000 levels)
# DEEP-NOT: error
# RUN: python3 %S/Inputs/gen.py chain 2000 > %t/c2000.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/c2000.bin %t/c2000.s
# RUN: od -An -tx1 %t/c2000.bin | FileCheck --check-prefix=C2000 %s
# C2000: d0 07 00 00
# RUN: python3 %S/Inputs/gen.py chain 300000 > %t/long.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/long.bin %t/long.s
# RUN: od -An -tx1 %t/long.bin | FileCheck --check-prefix=LONG %s
# LONG: e0 93 04 00
# RUN: %ruvo_x86 -quiet -Fbin -o %t/grow.bin %t/grow.s
# RUN: od -An -tx1 %t/grow.bin | FileCheck --check-prefix=GROW %s
# GROW: 70 17 00 00

# An incbin of a directory asked for a buffer of its nonsense size.
# RUN: not %ruvo_x86 -quiet -o %t/dir.o %t/dir.s 2>&1 | FileCheck --check-prefix=DIR %s
# DIR: fatal error 30: read error on <.>

# A long word in a macro or repeat body was scanned again from each of its
# positions for the end keyword (minutes for 300000 characters).
# RUN: python3 %S/Inputs/gen.py bodyword 300000 > %t/word.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/word.bin %t/word.s
# RUN: od -An -tx1 %t/word.bin | FileCheck --check-prefix=WORD %s
# WORD: 01 00 00 00 01 00 00 00 02 00 00 00

# A symbol stepped by a constant in nested repeats (750,000 steps) grew a
# tree per step and took minutes to evaluate each use; it stays three nodes.
# RUN: timeout 60 %ruvo_x86 -quiet -Fbin -o %t/steps.bin %t/steps.s
# RUN: od -An -tx1 -N8 %t/steps.bin | FileCheck --check-prefix=STEPS %s
# RUN: tail -c 4 %t/steps.bin | od -An -tx1 | FileCheck --check-prefix=LAST %s
# STEPS: 05 00 00 00 0a 00 00 00
# LAST: b0 71 0b 00

# With -debug, an error limit reached while the closing dump sized an atom
# again ended the run from inside the dump, which dumped again, without end.
# RUN: not %ruvo_x86 -quiet -Fbin -m64 -debug -o %t/dump.bin %t/dump.s > %t/dump.out 2>&1
# RUN: FileCheck --check-prefix=DUMP %s < %t/dump.out
# DUMP: maximum number of errors reached
# DUMP: Sections:
# DUMP-NOT: Sections:

# Two macros that call each other until the recursion limit, with
# -maxerrors=0: every message names the whole chain of calls, thousands of
# lines deep. With its stream failed (a full disk, a size limit) the run
# spent minutes formatting messages no one could receive; it now ends at
# once, with the errors still counted.
# RUN: python3 -c "print('\\tmacro ma\\n' + '\\telse\\n\\tendif\\n' * 32 + '\\tmb\\n\\tendm\\n\\tmacro mb\\n\\tma\\n\\tendm\\n\\tma')" > %t/mutual.s
# RUN: not timeout 60 %ruvo_6502 -quiet -maxerrors=0 -Fbin -o %t/mutual.bin %t/mutual.s 2>/dev/full
# RUN: not %ruvo_6502 -quiet -Fbin -o %t/mutual.bin %t/mutual.s 2>&1 | FileCheck --check-prefix=MUTUAL %s
# MUTUAL: error 64 in line 1 of "ma": unexpected "else" without "if"
# MUTUAL-NEXT: called from line 71 of "{{.*}}mutual.s"
# MUTUAL: maximum number of errors reached

#--- steps.s
x:	.set y, x
	.rept 6000
	.irp v,0,1,2,3,4
	.irp v,0,1,2,3,4
	.irp v,0,1,2,3,4
	.set y, y+1
	.endr
	.long y - x
	.endr
	.endr
	.endr
#--- dump.s
a:	.space 	%ss	10-(b-
a)
%dl:
#--- grow.s
x:	.set y, x
	.rept 6000
	.set y, y+1
	.endr
	.long y
#--- dir.s
	.incbin "."
