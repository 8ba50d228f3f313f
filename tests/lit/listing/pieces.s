# Each piece of a line's bytes is listed on its own row at its own address,
# whether the line's bytes stand alone, share a run of settled code with
# other lines, are split by a relocated value, follow a label on the same
# line, are encoded only in the final pass, or alternate with another
# section's lines; lines read while listing was off show nothing.
# RUN: %ruvo_x86 -quiet -Felf -L %t.lst -o %t.o %s
# RUN: FileCheck %s --strict-whitespace --match-full-lines < %t.lst
	.text
one:	.byte 1
two:	.byte 2
	.byte 3, 4, 5
	nop
	.long 6, ext, 7
	nop
	jmp fwd
	.data
	.byte 8
	.text
	ret
	.data
	.byte 9, 10
	.text
	.nolist
	nop
	.list
	int3
	movl $fwd, %eax
fwd:	.byte 11

# CHECK:F00:0008       	.text
# CHECK-NEXT:F00:0009       one:	.byte 1
# CHECK-NEXT:               S01:00000000:  01
# CHECK-NEXT:F00:0010       two:	.byte 2
# CHECK-NEXT:               S01:00000001:  02
# CHECK-NEXT:F00:0011       	.byte 3, 4, 5
# CHECK-NEXT:               S01:00000002:  03
# CHECK-NEXT:               S01:00000003:  04
# CHECK-NEXT:               S01:00000004:  05
# CHECK-NEXT:F00:0012       	nop
# CHECK-NEXT:               S01:00000005:  90
# CHECK-NEXT:F00:0013       	.long 6, ext, 7
# CHECK-NEXT:               S01:00000006:  06 00 00 00
# CHECK-NEXT:               S01:0000000A:  00 00 00 00 [R]
# CHECK-NEXT:               S01:0000000E:  07 00 00 00
# CHECK-NEXT:F00:0014       	nop
# CHECK-NEXT:               S01:00000012:  90
# CHECK-NEXT:F00:0015       	jmp fwd
# CHECK-NEXT:               S01:00000013:  EB 08
# CHECK-NEXT:F00:0016       	.data
# CHECK-NEXT:F00:0017       	.byte 8
# CHECK-NEXT:               S02:00000000:  08
# CHECK-NEXT:F00:0018       	.text
# CHECK-NEXT:F00:0019       	ret
# CHECK-NEXT:               S01:00000015:  C3
# CHECK-NEXT:F00:0020       	.data
# CHECK-NEXT:F00:0021       	.byte 9, 10
# CHECK-NEXT:               S02:00000001:  09
# CHECK-NEXT:               S02:00000002:  0A
# CHECK-NEXT:F00:0022       	.text
# CHECK-NEXT:F00:0023       	.nolist
# CHECK-NEXT:F00:0026       	int3
# CHECK-NEXT:               S01:00000017:  CC
# CHECK-NEXT:F00:0027       	movl $fwd, %eax
# CHECK-NEXT:               S01:00000018:  B8 1D 00 00 00 [R]
# CHECK-NEXT:F00:0028       fwd:	.byte 11
# CHECK-NEXT:               S01:0000001D:  0B
