# Line rows of instructions inside runs of settled code: lines from a macro
# body and an include file between the file's own, and steps of many lines.
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -Felf -dwarf -o %t/m.o %t/m.s
# RUN: readelf --debug-dump=decodedline %t/m.o | FileCheck %s
# CHECK:      m.s  5  0
# CHECK-NEXT: m.s  2  0x1
# CHECK-NEXT: m.s  3  0x2
# CHECK:      inc.i 1 0x3
# CHECK-NEXT: inc.i 2 0x4
# CHECK:      m.s  8  0x5
# CHECK-NEXT: m.s  50 0x6
# CHECK-NEXT: m.s  2  0x7
# CHECK-NEXT: m.s  3  0x8
# CHECK-NEXT: m.s  52 0x9
# CHECK-NEXT: m.s  -  0xa
#--- inc.i
	nop
	nop
#--- m.s
	.macro two
	nop
	pushl %eax
	.endm
	nop
	two
	.include "inc.i"
	nop









































	nop
	two
	nop
# REQUIRES: binutils
