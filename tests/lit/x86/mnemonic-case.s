# A mnemonic is found in any case, whichever spelling of it came first, and a
# label is a word that a colon follows, blanks between or not.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
        movl %eax, %ebx
        MOV %eax, %ebx
        Movl %ecx, %edx
        movl %ecx, %edx
        PUSH %EBP
        push %ebp
lab :   Ret
        .code16
        movw %ax, %bx
        .code32
        movw %ax, %bx
# CHECK:      0: data(2): 89 c3
# CHECK-NEXT: 2: data(2): 89 c3
# CHECK-NEXT: 4: data(2): 89 ca
# CHECK-NEXT: 6: data(2): 89 ca
# CHECK-NEXT: 8: data(1): 55
# CHECK-NEXT: 9: data(1): 55
# CHECK-NEXT: a: symbol: lab LAB (0xa) UNUSED sec=.text
# CHECK-NEXT: a: data(1): c3
# CHECK-NEXT: b: data(2): 89 c3
# CHECK-NEXT: d: data(3): 66 89 c3
