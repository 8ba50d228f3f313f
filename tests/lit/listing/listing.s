# The listing file: every line read while listing was on, with its source,
# line number, last message and bytes; then sections, sources, symbols and
# the error count. It is written after errors too.
# RUN: not %ruvo_x86 -quiet -Ftest -I%S/Inputs -L %t.lst -o %t.t %s 2> %t.err
# RUN: FileCheck %s --strict-whitespace --match-full-lines < %t.lst
# RUN: not %ruvo_x86 -quiet -I%S/Inputs -L /dev/full %s 2>&1 | FileCheck %s --check-prefix=FULL
# RUN: not %ruvo_x86 -quiet -I%S/Inputs -L %t.missing/x.lst %s 2>&1 | FileCheck %s --check-prefix=OPEN
	.macro twice a
	.byte \a
	.byte \a+1
	.endm
	.data
	.ascii "0123456789abcdefghijklmnopqrstuvwxyzABCD", "xy"
	.balign 4
	.long 1, 2
	.text
start:	twice 5
	.nolist
	nop
	.list
	.include "one.i"
	bogus
	nop
	.nolist

# CHECK:F00:0001       # The listing file: every line read while listing was on, with its source,
# CHECK:F00:0008       	.macro twice a
# The body is collected, not read as lines; the end line's rest is empty.
# CHECK-NEXT:F00:0011       
# CHECK-NEXT:F00:0012       	.data
# CHECK-NEXT:F00:0013       	.ascii "0123456789abcdefghijklmnopqrstuvwxyzABCD", "xy"
# CHECK-NEXT:               S01:00000000:  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66
# CHECK-NEXT:               S01:00000010:  67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76
# CHECK-NEXT:               S01:00000028:  78 79
# CHECK-NEXT:F00:0014       	.balign 4
# CHECK-NEXT:F00:0015       	.long 1, 2
# CHECK-NEXT:               S01:0000002C:  01 00 00 00
# CHECK-NEXT:               S01:00000030:  02 00 00 00
# CHECK-NEXT:F00:0016       	.text
# CHECK-NEXT:F00:0017       start:	twice 5
# CHECK-NEXT:F01:0001       	.byte 5
# CHECK-NEXT:               S02:00000000:  05
# CHECK-NEXT:F01:0002       	.byte 5+1
# CHECK-NEXT:               S02:00000001:  06
# CHECK-NEXT:F00:0018       	.nolist
# CHECK-NEXT:F00:0021       	.include "one.i"
# CHECK-NEXT:F02:0001       	movl $2,%ebx
# CHECK-NEXT:               S02:00000003:  BB 02 00 00 00
# CHECK-NEXT:F02:0002       
# CHECK-NEXT:F00:0022 E0002 	bogus
# CHECK-NEXT:F00:0023       	nop
# CHECK-NEXT:               S02:00000008:  90
# CHECK-NEXT:F00:0024       	.nolist
# CHECK-EMPTY:
# CHECK-EMPTY:
# CHECK-NEXT:Sections:
# CHECK-NEXT:S01  .data
# CHECK-NEXT:S02  .text
# CHECK-EMPTY:
# CHECK-EMPTY:
# CHECK-NEXT:Sources:
# CHECK-NEXT:F00  {{.*}}listing.s
# CHECK-NEXT:F01  twice
# CHECK-NEXT:F02  {{.*}}one.i
# CHECK-EMPTY:
# CHECK-EMPTY:
# CHECK-NEXT:Symbols:
# CHECK-NEXT:start LAB (0x0) UNUSED sec=.text 
# CHECK-NEXT:__RUVO EXPR(0=0x0) INTERNAL 
# CHECK-EMPTY:
# CHECK-NEXT:There have been 1 errors!
# CHECK-NOT:{{.}}

# FULL: fatal error 3003: write error
# OPEN: fatal error 14: could not open <{{.*}}missing/x.lst> for output

# The same listing beside an object file, as users write it (kept past the
# last listed line, so that the lines above keep their numbers).
# RUN: not %ruvo_x86 -quiet -Felf -I%S/Inputs -L %t.elf.lst -o %t.o %s 2> %t.err
# RUN: FileCheck %s --strict-whitespace --match-full-lines < %t.elf.lst
