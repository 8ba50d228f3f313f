# Instructions that do not exist in 64-bit code are refused there, also when
# the table has a row for every selection.
# RUN: not %ruvo_x86 -quiet -m64 -maxerrors=0 %s 2>&1 | FileCheck %s
  .code64
# CHECK: error 2001 in line [[@LINE+1]]
  aaa
# CHECK: error 2001 in line [[@LINE+1]]
  daa
# CHECK: error 2001 in line [[@LINE+1]]
  das
# CHECK: error 2001 in line [[@LINE+1]]
  aas
# CHECK: error 2001 in line [[@LINE+1]]
  aam
# CHECK: error 2001 in line [[@LINE+1]]
  aad
# CHECK: error 2001 in line [[@LINE+1]]
  into
# CHECK: error 2001 in line [[@LINE+1]]
  bound %eax,(%rbx)
# CHECK: error 2001 in line [[@LINE+1]]
  pusha
# CHECK: error 2001 in line [[@LINE+1]]
  popa
# CHECK: error 2001 in line [[@LINE+1]]
  push %es
# CHECK: error 2001 in line [[@LINE+1]]
  pop %ds
# CHECK-NOT: error
  push %fs
  incl %eax
