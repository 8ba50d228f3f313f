# Instructions settled while they are appended are written from their sizing
# build: scales, implied displacements, doubled registers and rows chosen
# by the immediate come out as a final build gives them.
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %s && FileCheck %s < %t

# CHECK: data(3): 8b 0c 18
  movl (%eax,%ebx,1),%ecx
# CHECK-NEXT: data(3): 8b 0c 58
  movl (%eax,%ebx,2),%ecx
# CHECK-NEXT: data(4): 8b 4c 98 08
  movl 8(%eax,%ebx,4),%ecx
# CHECK-NEXT: data(7): 8b 8c d8 38 ff ff ff
  movl -200(%eax,%ebx,8),%ecx
# CHECK-NEXT: data(7): 8d 14 f5 00 00 00 00
  leal (,%esi,8),%edx
# CHECK-NEXT: data(3): 8b 45 00
  movl (%ebp),%eax
# CHECK-NEXT: data(3): 8b 04 24
  movl (%esp),%eax
# CHECK-NEXT: data(5): 67 66 8b 46 00
  movw (%bp),%ax
# CHECK-NEXT: data(3): 6b c0 03
  imul $3,%eax
# CHECK-NEXT: data(6): 69 c9 2c 01 00 00
  imul $300,%ecx
# CHECK-NEXT: data(5): 05 e8 03 00 00
  addl $1000,%eax
# CHECK-NEXT: data(2): 04 01
  addb $1,%al
# CHECK-NEXT: data(5): bb ff ff ff ff
  movl $-1,%ebx
# CHECK-NEXT: data(2): d1 fa
  sarl $1,%edx
# CHECK-NEXT: data(3): c1 fa 03
  sarl $3,%edx
# CHECK-NEXT: data(4): 66 0f be 10
  movsbw (%eax),%dx
  .code64
# CHECK-NEXT: data(7): 48 8b 05 00 00 00 00
  movq (%rip),%rax
# CHECK-NEXT: data(4): 4f 8b 14 c8
  movq (%r8,%r9,8),%r10
# CHECK-NEXT: data(8): 4a 8d 04 5d 10 00 00 00
  leaq 16(,%r11,2),%rax
# CHECK-NEXT: data(6): 48 05 a0 86 01 00
  addq $100000,%rax
# CHECK-NEXT: data(4): 41 88 34 24
  movb %sil,(%r12)
