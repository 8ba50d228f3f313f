# Instruction bytes, in each code mode, through the test output.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t

# CHECK: data(2): 89 c3
  movl %eax,%ebx
# CHECK-NEXT: data(3): 66 89 c3
  movw %ax,%bx
# CHECK-NEXT: data(3): 8b 04 24
  movl (%esp),%eax
# CHECK-NEXT: data(6): 81 c3 e8 03 00 00
  addl $1000,%ebx
# CHECK-NEXT: data(2): d1 e0
  shll $1,%eax
# CHECK-NEXT: data(3): 0f be d8
  movsx %al,%ebx
# CHECK-NEXT: data(4): 66 0f be d8
  movsbw %al,%bx
# CHECK-NEXT: data(3): 67 8b 07
  movl (%bx),%eax
# CHECK-NEXT: data(2): 64 a4
  movsb %fs:(%esi),%es:(%edi)
# CHECK-NEXT: data(1): aa
  stosb %al,%es:(%edi)
# CHECK-NEXT: data(2): 66 98
  cbw
# CHECK-NEXT: data(3): 9b db e3
  finit
# CHECK-NEXT: data(7): ea 20 00 00 00 10 00
  ljmp $0x10,$0x20

  .code16
# CHECK-NEXT: data(2): 89 c3
  movw %ax,%bx
# CHECK-NEXT: data(3): 67 8b 00
  movw (%eax),%ax
# CHECK-NEXT: data(3): 8b 47 80
  movw 0xff80(%bx),%ax
# CHECK-NEXT: data(2): d1 e0
  shl $1,%ax
# CHECK-NEXT: data(2): 66 98
  cwde
# CHECK-NEXT: data(3): 68 e8 03
  push $1000

  .code32
# CHECK-NEXT: data(2): 66 98
  cbw
