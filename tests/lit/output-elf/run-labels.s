# REQUIRES: binutils
# Labels between settled instructions are kept inside the run they stand in;
# their values must be what an atom per label gives (a listing keeps every
# atom, so the objects must be the same). A label on the line of an aligned
# item lands on the aligned address, one on the line before does not; a label
# inside a run behind a jump moves when the jump shrinks.
# RUN: %ruvo_x86 -quiet -Felf -o %t1 %s
# RUN: %ruvo_x86 -quiet -Felf -L %t.lst -o %t2 %s
# RUN: cmp %t1 %t2
# RUN: llvm-readelf -s %t1 | FileCheck %s
# CHECK-DAG: 00000000 0 NOTYPE LOCAL DEFAULT 1 start
# CHECK-DAG: 00000001 0 NOTYPE LOCAL DEFAULT 1 one
# CHECK-DAG: 00000001 0 NOTYPE LOCAL DEFAULT 1 also_one
# CHECK-DAG: 00000003 0 NOTYPE LOCAL DEFAULT 1 before
# CHECK-DAG: 00000008 0 NOTYPE LOCAL DEFAULT 1 aligned
# CHECK-DAG: 00000009 0 NOTYPE LOCAL DEFAULT 1 unaligned
# CHECK-DAG: 00000010 0 NOTYPE LOCAL DEFAULT 1 jumps
# CHECK-DAG: 00000013 0 NOTYPE LOCAL DEFAULT 1 behind_jump
# CHECK-DAG: 00000017 0 NOTYPE LOCAL DEFAULT 1 far
start:	nop
one:
also_one:	nop
	nop
before:
	.balign 4
	nop
aligned: .balign 8
	nop
unaligned:
	.balign 16
jumps:	nop
	jmp far
behind_jump:	movl %eax, %ebx
	incl %eax
	incl %eax
far:	nop
