# Instructions whose bytes depend on nothing later: a message of their final
# encoding still comes after the messages of the whole source, in the same
# place; the listing and the bss warning are those of any instruction.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -L %t.lst %s 2>&1 | FileCheck %s
# RUN: FileCheck --check-prefix=LST %s < %t.lst

# CHECK: error 1 in line [[#@LINE+5]] of "{{.*}}settled-bytes.s": illegal operand types
# CHECK: warning 22 in line [[#@LINE+3]] of "{{.*}}settled-bytes.s": target data type overflow (32 bits)
# CHECK: warning 32 in line [[#@LINE+9]] of "{{.*}}settled-bytes.s": initialized data in bss
# CHECK: warning 32 in line [[#@LINE+9]] of "{{.*}}settled-bytes.s": initialized data in bss
 movl 0x123456789,%eax
 movl %eax
 imul $3,%eax
 imul $-3,%cx,%cx
lab: addl $1,%ebx
 movl (%eax,%ebx,4),%ecx
 .section .bss
 movl %eax,%ebx
 nop

# LST:      movl 0x123456789,%eax
# LST-NEXT: S01:00000000:  A1 89 67 45 23
# LST:      imul $3,%eax
# LST-NEXT: S01:00000005:  6B C0 03
# LST:      imul $-3,%cx,%cx
# LST-NEXT: S01:00000008:  66 6B C9 FD
# LST:      lab: addl $1,%ebx
# LST-NEXT: S01:0000000C:  83 C3 01
# LST:      movl (%eax,%ebx,4),%ecx
# LST-NEXT: S01:0000000F:  8B 0C 98
# LST:      movl %eax,%ebx
# LST-NEXT: S02:00000000:  89 C3
# LST:      nop
# LST-NEXT: S02:00000002:  90
# LST:      lab LAB (0xc) UNUSED sec=.text
