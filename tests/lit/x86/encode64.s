# 64-bit code: REX prefixes, operand sizes and addressing.
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %s && FileCheck %s < %t
  .code64
# CHECK: data(3): 48 89 c3
  movq %rax,%rbx
# CHECK-NEXT: data(2): 41 54
  push %r12
# CHECK-NEXT: data(4): 41 8b 45 00
  movl (%r13),%eax
# CHECK-NEXT: data(10): 48 b8 f0 de bc 9a 78 56 34 12
  movabs $0x123456789abcdef0,%rax
# CHECK-NEXT: data(4): 45 0f 28 39
  movaps (%r9),%xmm15
# CHECK-NEXT: data(5): f2 48 0f 2a c0
  cvtsi2sdq %rax,%xmm0
# CHECK-NEXT: data(2): ff c0
  incl %eax
# CHECK-NEXT: data(3): 40 88 f0
  movb %sil,%al
# CHECK-NEXT: data(3): 67 8b 00
  movl (%eax),%eax
# CHECK-NEXT: data(2): 66 50
  pushw %ax
# CHECK-NEXT: data(1): c9
  leave
# CHECK-NEXT: data(2): 48 98
  cdqe
# CHECK-NEXT: data(3): 67 e2 fd
  loopl .
# CHECK-NEXT: data(2): e3 fe
  jrcxz .
# CHECK-NEXT: data(7): 48 8d 05 08 00 00 00
  lea 8(%rip),%rax
# CHECK-NEXT: data(1): 48
  rex64
