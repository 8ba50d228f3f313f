# Instructions that do not exist in 64-bit code are refused there, also when
# the table has a row for every selection; their neighbours that exist there
# (Inputs/valid64.s) keep the bytes GNU as gives them.
# RUN: not %ruvo_x86 -quiet -m64 -maxerrors=0 %s 2>&1 | FileCheck %s
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %S/Inputs/valid64.s && FileCheck %S/Inputs/valid64.s < %t
# RUN: %ruvo_x86 -quiet -m64 -Felf -o %t.o %S/Inputs/valid64.s
# RUN: llvm-objdump -d %t.o | FileCheck %S/Inputs/valid64.s --check-prefix=ELF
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
# CHECK: error 2001 in line [[@LINE+1]] of "{{.*}}invalid64.s": instruction not supported on selected architecture
  arpl %ax,%bx
# CHECK: error 2001 in line [[@LINE+1]]
  arplw %ax,(%rbx)
# CHECK: error 2001 in line [[@LINE+1]]
  movl %tr6,%ecx
# CHECK: error 2001 in line [[@LINE+1]]
  mov %ecx,%tr7
# Operand sizes that 64-bit code lacks: enter, leave and the near call have
# no 32-bit form, lgdt and its kin always move ten bytes, lfs/lgs/lss have no
# 64-bit form, and ljmp/lcall through memory read m16:32 (l) only.
# CHECK: error 2001 in line [[@LINE+1]]
  leavel
# CHECK: error 2001 in line [[@LINE+1]]
  enterl $1,$2
# CHECK: error 2001 in line [[@LINE+1]]
  calll .
# CHECK: error 2001 in line [[@LINE+1]]
  lgdtl (%rax)
# CHECK: error 2001 in line [[@LINE+1]]
  sidtw (%rax)
# CHECK: error 2001 in line [[@LINE+1]]
  lfsq (%rax),%rax
# CHECK: error 2001 in line [[@LINE+1]]
  lss (%rax),%rcx
# CHECK: error 2001 in line [[@LINE+1]]
  ljmpq *(%rax)
# CHECK: error 2001 in line [[@LINE+1]]
  lcallq *(%rax)
# No byte register stands in for a wider one with the b suffix: the REX byte
# registers take the numbers of %spl..%dil.
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}invalid64.s": %cx not allowed with 'b' suffix
  movb %cx,%cx
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}invalid64.s": %eax not allowed with 'b' suffix
  addb $1,%eax
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}invalid64.s": %ax not allowed with 'b' suffix
  inb %dx,%ax
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}invalid64.s": %rdx not allowed with 'b' suffix
  movb 8(%rbx),%rdx
# CHECK-NOT: error
  push %fs
  incl %eax
# REQUIRES: binutils
