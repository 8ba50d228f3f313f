# A hostile source meets a limit and a numbered message: runaway includes and
# macro recursion, deep conditionals, the error limit, passes that never
# settle, huge repeat counts and very long lines.
# RUN: rm -rf %t && split-file %s %t

# RUN: not %ruvo_x86 -quiet -o %t/self.o %t/self.s 2>&1 | FileCheck --check-prefix=SELF %s
# RUN: not test -e %t/self.o
# SELF: fatal error 13 in line 2 of "{{.*}}self.s": could not open <self.s> for input
# SELF-NEXT: included from line 2 of "{{.*}}self.s" {{9[89]}} times
# SELF: aborting...

# RUN: not %ruvo_x86 -quiet -o %t/rec.o %t/rec.s 2>&1 | FileCheck --check-prefix=REC %s
# REC: fatal error 57 in line 1 of "rec": maximum number of macro recursions (1000) reached
# REC-NEXT: called from line 1 of "rec" 999 times
# RUN: not %ruvo_x86 -quiet -maxmacrecurs=3 -o %t/rec.o %t/rec.s 2>&1 | FileCheck --check-prefix=REC3 %s
# REC3: fatal error 57 in line 1 of "rec": maximum number of macro recursions (3) reached

# RUN: python3 %S/Inputs/gen.py ifs 3000 > %t/ifs.s
# RUN: not %ruvo_x86 -quiet -o %t/ifs.o %t/ifs.s 2>&1 | FileCheck --check-prefix=IFS %s
# IFS: fatal error 66 in line 63 of "{{.*}}ifs.s": maximum if-nesting depth exceeded (63 levels)

# RUN: not %ruvo_x86 -quiet -o %t/many.o %t/many.s 2>&1 | FileCheck --check-prefix=MANY %s
# MANY-COUNT-5: error 2 in line
# MANY: ***maximum number of errors reached!***
# MANY-NOT: error

# RUN: not %ruvo_x86 -quiet -o %t/osc.o %t/osc.s 2>&1 | FileCheck --check-prefix=OSC %s
# OSC: fatal error 8: cannot resolve section <.text>, maximum number of passes reached

# Counts are read as 32 bits: a negative one and one whose low bits are 2.
# RUN: %ruvo_x86 -quiet -Ftest -o %t/counts.t %t/counts.s && FileCheck --check-prefix=COUNTS %s < %t/counts.t
# COUNTS:      0: data(1): 02
# COUNTS-NEXT: 1: data(1): 02
# COUNTS-NEXT: Symbols:

# RUN: python3 %S/Inputs/gen.py bytes 200000 > %t/bytes.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/bytes.bin %t/bytes.s
# RUN: od -An -tx1 -j 199998 %t/bytes.bin | FileCheck --check-prefix=BYTES %s
# BYTES: 01 01 42
# RUN: python3 %S/Inputs/gen.py label 100000 > %t/label.s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/label.bin %t/label.s
# RUN: od -An -tx1 %t/label.bin | FileCheck --check-prefix=LABEL %s
# LABEL: 00 00 00 00

#--- self.s
	.byte 1
	.include "self.s"
#--- rec.s
	.macro rec
	rec
	.endm
	rec
#--- many.s
	bad1
	bad2
	bad3
	bad4
	bad5
	bad6
	bad7
#--- osc.s
a:	.space 10-(b-a)
b:
#--- counts.s
	.rept -5
	.byte 1
	.endr
	.rept 0x100000002
	.byte 2
	.endr
