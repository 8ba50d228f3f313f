# A line that gave settled bytes gives the same bytes when it comes again,
# unless something it reads has changed since: the code mode, a symbol's
# value. A line that raised a message raises it again on another line, also
# when the message was folded into the one just shown (a repeat block's
# later rounds). After a jump, a repeated line starts the next run of code.
# RUN: %ruvo_x86 -quiet -Fbin -o %t.bin %s 2>&1 | FileCheck --check-prefix=MSG %s
# RUN: od -An -tx1 -v %t.bin | FileCheck %s
        .code32
        movl %eax, %ebx
        movl %eax, %ebx
        .code16
        movl %eax, %ebx
        .code32
        movl %eax, %ebx
        .set n, 1
        movl $n, %eax
        .set n, 2
        movl $n, %eax
        .rept 2
        movl %eax, %ebx junk
        .endr
        movl %eax, %ebx junk
        jmp after
after:  movl %eax, %ebx
        movl %eax, %ebx
# CHECK:      89 c3 89 c3 66 89 c3 89 c3 b8 01 00 00 00 b8 02
# CHECK-NEXT: 00 00 00 89 c3 89 c3 89 c3 eb 00 89 c3 89 c3
# CHECK-EMPTY:
# MSG:      warning 2002 in line 1 of "REPEAT:{{.*}}repeated-lines.s:line 21": trailing garbage in operand
# MSG:      warning 2002 in line 22 of "{{.*}}repeated-lines.s": trailing garbage in operand
# MSG-NOT:  warning
