# A repeated instruction takes the row choice of the first one settled with
# the same key (row, operand types, the suffix the registers give) and its
# bytes. With -debug every instruction is chosen and built for itself, in
# the final pass: the same bytes.
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %s && FileCheck %s < %t
# RUN: %ruvo_x86 -quiet -m64 -debug -Ftest -o %t.debug %s > %t.trace && FileCheck %s < %t.debug

  .code32
# CHECK: data(2): 89 c3
  mov %eax,%ebx
# CHECK-NEXT: data(2): 89 c3
  mov %eax,%ebx
# CHECK-NEXT: data(2): d1 e0
  shll $1,%eax
# CHECK-NEXT: data(2): d1 e0
  shll $1,%eax
# CHECK-NEXT: data(2): d1 e1
  shl $1,%ecx
# CHECK-NEXT: data(2): d1 e1
  shl $1,%ecx
# CHECK-NEXT: data(3): c1 e0 02
  shll $2,%eax
# CHECK-NEXT: data(3): c1 e0 02
  shll $2,%eax
# CHECK-NEXT: data(4): 66 b8 05 00
  mov $5,%ax
# CHECK-NEXT: data(4): 66 b8 05 00
  mov $5,%ax
# CHECK-NEXT: data(2): ff c1
  inc %ecx
# CHECK-NEXT: data(2): ff c1
  inc %ecx
# CHECK-NEXT: data(3): 0f b6 c8
  movzbl %al,%ecx
# CHECK-NEXT: data(3): 0f b6 c8
  movzbl %al,%ecx
# CHECK-NEXT: data(4): 66 0f be c8
  movsx %al,%cx
# CHECK-NEXT: data(4): 66 0f be c8
  movsx %al,%cx
  .code64
# CHECK-NEXT: data(1): 50
  push %rax
# CHECK-NEXT: data(1): 50
  push %rax
# CHECK-NEXT: data(2): ff c1
  inc %ecx
# CHECK-NEXT: data(2): ff c1
  inc %ecx
# CHECK-NEXT: data(2): 89 c3
  mov %eax,%ebx
# CHECK-NEXT: data(2): 89 c3
  mov %eax,%ebx
# CHECK-NEXT: data(7): 48 c7 c0 01 00 00 00
  movq $1,%rax
# CHECK-NEXT: data(7): 48 c7 c0 01 00 00 00
  movq $1,%rax
# CHECK-NEXT: data(3): 49 d1 e1
  shl $1,%r9
# CHECK-NEXT: data(3): 49 d1 e1
  shl $1,%r9
