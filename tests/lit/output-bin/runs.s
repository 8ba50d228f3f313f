# An org section keeps an atom per instruction (its addresses can wrap);
# a relative one merges settled instructions. The bytes are the same as with
# a listing, which keeps every atom.
# RUN: %ruvo_x86 -quiet -Fbin -o %t1 %s
# RUN: %ruvo_x86 -quiet -Fbin -L %t.lst -o %t2 %s
# RUN: cmp %t1 %t2
# RUN: od -An -tx1 -v %t1 | FileCheck %s
# CHECK: 89 d8 eb fe 01 c0 90 00
# CHECK: {{^}} 89 c3 40 48 90{{$}}
.org 0x100
	movl %eax, %ebx
	incl %eax
	decl %eax
	nop
.text
	movl %ebx, %eax
l:	jmp l
	addl %eax, %eax
	nop
