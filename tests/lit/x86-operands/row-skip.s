# After a name's first row fails, the rows its first operand cannot fit are
# passed over by a remembered answer per first row and kind of operand: the
# same statements, in other orders and spellings, still take their own rows,
# and a statement no row takes is refused every time.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
# RUN: not %ruvo_x86 -quiet -DBAD=1 -o %t.bad %s 2>&1 | FileCheck --check-prefix=BAD %s
        .ifndef BAD
        movl %ebx, %ecx
# CHECK: 0: data(2): 89 d9
        movl %eax, 4(%ebx)
# CHECK-NEXT: 2: data(3): 89 43 04
        movl 8(%ebp), %esi
# CHECK-NEXT: 5: data(3): 8b 75 08
        movl $3, %edx
# CHECK-NEXT: 8: data(5): ba 03 00 00 00
        movl $3, 12(%esi)
# CHECK-NEXT: d: data(7): c7 46 0c 03 00 00 00
        MOV %ds, %ax
# CHECK-NEXT: 14: data(3): 66 8c d8
        Movl %ebx, %ecx
# CHECK-NEXT: 17: data(2): 89 d9
        movl 8(%ebp), %esi
# CHECK-NEXT: 19: data(3): 8b 75 08
        addl $1, %eax
# CHECK-NEXT: 1c: data(3): 83 c0 01
        addl 4(%ebx), %ecx
# CHECK-NEXT: 1f: data(3): 03 4b 04
        addl $1, %eax
# CHECK-NEXT: 22: data(3): 83 c0 01
        push %ebx
# CHECK-NEXT: 25: data(1): 53
        push $5
# CHECK-NEXT: 26: data(2): 6a 05
        push %ebx
# CHECK-NEXT: 28: data(1): 53
        shll $2, %eax
# CHECK-NEXT: 29: data(3): c1 e0 02
        shll %cl, %eax
# CHECK-NEXT: 2c: data(2): d3 e0
        shll $2, %eax
# CHECK-NEXT: 2e: data(3): c1 e0 02
        fld %st(1)
# CHECK-NEXT: 31: data(2): d9 c1
        fldl 8(%esp)
# CHECK-NEXT: 33: data(4): dd 44 24 08
        fld %st(1)
# CHECK-NEXT: 37: data(2): d9 c1
        .endif
        .ifdef BAD
        movl *%eax, %ebx
# BAD: error 1 in line [[#@LINE-1]] of "{{.*}}.s": illegal operand types
        movl *%eax, %ebx
# BAD: error 1 in line [[#@LINE-1]] of "{{.*}}.s": illegal operand types
        addl %cr0, %eax
# BAD: error 1 in line [[#@LINE-1]] of "{{.*}}.s": illegal operand types
        addl %cr0, %eax
# BAD: error 1 in line [[#@LINE-1]] of "{{.*}}.s": illegal operand types
        .endif
