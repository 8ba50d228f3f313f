# Lines of one form (the same text but for numbers and registers) each get
# their own encoding wherever a size or row differs: a number in another range
# (127/128, or 65407/65408 under a w suffix, which wraps to a byte), a base
# register that needs SIB (esp, r12) or a displacement (ebp, r13), the
# accumulator, a shift by 1, a register named twice, or a code-mode change
# all give their own encoding. The bytes are those of GNU as.
# RUN: %ruvo_x86 -quiet -m64 -Fbin -o %t.bin %s
# RUN: od -An -tx1 -v %t.bin | FileCheck %s
        .code32
        addl $127, %ebx
        addl $126, %ecx
        addl $128, %ecx
        addw $65535, %bx
        addw $65408, %cx
        addw $65407, %cx
        movl %ecx, 16(%ebx)
        movl %edx, 20(%esi)
        movl %ecx, 16(%ebp)
        movl %ecx, 16(%esp)
        leal 64(%esi,%ecx,4), %ebx
        leal 8(%edi,%edx,4), %ebp
        leal 8(%edi,%ebp,4), %ecx
        movl %ebx, -4(%ebx)
        movl %ecx, -4(%edx)
        movl %ebx, ( %ebx)
        movl %ecx, ( %ebx)
        addl $1000, %eax
        addl $2000, %eax
        shll $1, %ebx
        shll $1, %ecx
        shll $2, %ecx
        movl $-1, %esi
        movl $4294967295, %edi
        .code16
        movl %ecx, 16(%ebx)
        .code64
        movq %r14, 16(%r13)
        movq %r15, 24(%r13)
        movq %r9, 24(%r12)
        movq %r9, 24(%r10)
        movq %rcx, -8(%rbp)
        movq %r8, -8(%rbp)
        movq $2147483647, %rbx
        movq $2147483648, %rbx
# CHECK:      83 c3 7f 83 c1 7e 81 c1 80 00 00 00 66 83 c3 ff
# CHECK-NEXT: 66 83 c1 80 66 81 c1 7f ff 89 4b 10 89 56 14 89
# CHECK-NEXT: 4d 10 89 4c 24 10 8d 5c 8e 40 8d 6c 97 08 8d 4c
# CHECK-NEXT: af 08 89 5b fc 89 4a fc 89 1b 89 0b 05 e8 03 00
# CHECK-NEXT: 00 05 d0 07 00 00 d1 e3 d1 e1 c1 e1 02 be ff ff
# CHECK-NEXT: ff ff bf ff ff ff ff 67 66 89 4b 10 4d 89 75 10
# CHECK-NEXT: 4d 89 7d 18 4d 89 4c 24 18 4d 89 4a 18 48 89 4d
# CHECK-NEXT: f8 4c 89 45 f8 48 c7 c3 ff ff ff 7f 48 bb 00 00
# CHECK-NEXT: 00 80 00 00 00 00
# CHECK-EMPTY:
