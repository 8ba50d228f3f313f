# Settled instructions in a row share one data atom unless a listing, the
# test dump, line tables or -debug read atoms line by line: the objects must
# be the same either way, through long runs (the block grows past the pool
# sizes), labels, relocations, section switches and a .bss line.
# RUN: %ruvo_x86 -quiet -Felf -o %t1 %s 2>&1 | FileCheck %s --check-prefix=MSG
# RUN: %ruvo_x86 -quiet -Felf -L %t.lst -o %t2 %s
# RUN: cmp %t1 %t2
# MSG: warning 32 in line 26 of "{{.*}}runs.s": initialized data in bss
# MSG: warning 32 in line 27 of "{{.*}}runs.s": initialized data in bss
.text
start:
	.rept 300
	movl %eax, %ebx
	addl $1000, %ecx
	.endr
	movl $ext, %eax
	nop
.data
	.long 1
.text
	incl %eax
mid:
	movl 8(%ebp), %edx
	call start
.bss
	movl %eax, %eax
	movl %eax, %eax
