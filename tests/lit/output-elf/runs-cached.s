# Settled instructions behind a run are encoded as they are read and join
# it; one with relocations ends the run. The objects must match those built
# under a listing, where the runs also mark each line.
# RUN: %ruvo_x86 -quiet -Felf -o %t1 %s
# RUN: %ruvo_x86 -quiet -Felf -L %t.lst -o %t2 %s
# RUN: cmp %t1 %t2
.text
	mov %ebx, %eax
	mov %ebx, %eax
	mov %bx, %ax
	mov %bl, %al
	mov $ext, %eax
	mov %ebx, %eax
	movl 8(%ebp), %eax
lab:
	movl 8(%ebp), %eax
	movw %bx, %ax
	movb %bl, %al
