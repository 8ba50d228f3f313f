# Sizes stay right when an instruction is sized again: operands with only
# registers and numbers keep their first size, operands naming symbols
# defined later are sized anew, and the -debug check (size again after the
# final pass, with and without the -cpudebug trace) agrees with the bytes.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
# RUN: %ruvo_x86 -quiet -debug -Ftest -o %t2 %s
# RUN: %ruvo_x86 -quiet -debug -cpudebug=16 -Ftest -o %t3 %s
# RUN: cmp %t %t3

.code32
# CHECK: data(3): 89 73 10
  movl %esi,16(%ebx)
# CHECK-NEXT: data(3): 8b 73 80
  movl -128(%ebx),%esi
# CHECK-NEXT: data(3): 89 73 7f
  movl %esi,127(%ebx)
# CHECK-NEXT: data(6): 89 b3 80 00 00 00
  movl %esi,128(%ebx)
# CHECK-NEXT: data(6): 89 b3 7f ff ff ff
  movl %esi,-129(%ebx)
# CHECK-NEXT: data(4): 8d 44 8b 08
  leal 8(%ebx,%ecx,4),%eax
# CHECK-NEXT: data(5): 67 66 89 76 fe
  movw %si,-2(%bp)
# CHECK-NEXT: data(6): 89 83 e8 03 00 00
  movl %eax,later(%ebx)
# CHECK-NEXT: data(5): 05 e8 03 00 00
  addl $later,%eax
# CHECK-NEXT: data(3): 83 c0 01
  addl $small,%eax
# CHECK-NEXT: data(3): 83 c0 01
  addl $1,%eax
# CHECK-NEXT: data(5): 05 c8 00 00 00
  addl $200,%eax
# CHECK-NEXT: data(2): d1 e0
  shll $1,%eax
.set later, 1000
.set small, 1
