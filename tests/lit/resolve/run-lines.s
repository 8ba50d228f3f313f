# Settled instructions, data values and the labels between them share one
# run of bytes, and each line keeps its place in it: the -Ftest dump shows
# every instruction and data value as its own data atom with the labels at
# their offsets, the listing shows each line's bytes at its address, and the
# line table has a row for each instruction (none for data values).
# RUN: %ruvo_x86 -quiet -Ftest -o %t.t %s
# RUN: FileCheck %s --check-prefix=DUMP < %t.t
# RUN: %ruvo_x86 -quiet -Felf -L %t.lst -o %t.o %s
# RUN: FileCheck %s --check-prefix=LIST --strict-whitespace --match-full-lines < %t.lst
# RUN: %ruvo_x86 -quiet -Felf -dwarf -o %t.d.o %s
# RUN: objdump --dwarf=decodedline %t.d.o | FileCheck %s --check-prefix=LINES
# REQUIRES: binutils
	.text
	movl %eax, %ebx
a:	nop
	.byte 1, 2
b:
	addl $1000, %ecx
	ret

# DUMP:      section .text (attr=<acrx> align=1):
# DUMP-NEXT:        0: data(2): 89 c3
# DUMP-NEXT:        2: symbol: a LAB (0x2) UNUSED sec=.text
# DUMP-NEXT:        2: data(1): 90
# DUMP-NEXT:        3: data(1): 01
# DUMP-NEXT:        4: data(1): 02
# DUMP-NEXT:        5: symbol: b LAB (0x5) UNUSED sec=.text
# DUMP-NEXT:        5: data(6): 81 c1 e8 03 00 00
# DUMP-NEXT:        b: data(1): c3
# DUMP-NEXT: Symbols:

# LIST:F00:0014       	movl %eax, %ebx
# LIST-NEXT:               S01:00000000:  89 C3
# LIST-NEXT:F00:0015       a:	nop
# LIST-NEXT:               S01:00000002:  90
# LIST-NEXT:F00:0016       	.byte 1, 2
# LIST-NEXT:               S01:00000003:  01
# LIST-NEXT:               S01:00000004:  02
# LIST-NEXT:F00:0017       b:
# LIST-NEXT:F00:0018       	addl $1000, %ecx
# LIST-NEXT:               S01:00000005:  81 C1 E8 03 00 00
# LIST-NEXT:F00:0019       	ret
# LIST-NEXT:               S01:0000000B:  C3

# LINES:      run-lines.s 14 0 x
# LINES-NEXT: run-lines.s 15 0x2 x
# LINES-NEXT: run-lines.s 18 0x5 x
# LINES-NEXT: run-lines.s 19 0xb x
# LINES-NEXT: run-lines.s - 0xc
