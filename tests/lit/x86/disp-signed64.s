# A 64-bit address takes a 32-bit displacement sign-extended: one from
# 0x80000000 to 0xffffffff is an error there, with a base, with an index only,
# as an absolute address and next to %rip; -0x80000000..-1 are fine, and so
# are a 32-bit address (which wraps) and the 64-bit address of movabs.
# Bytes as GNU as writes them.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t/ok.out %t/ok.s
# RUN: FileCheck %s < %t/ok.out
# RUN: %ruvo_x86 -quiet -m64 -Felf -o %t/ok.o %t/ok.s
# RUN: llvm-objdump -d %t/ok.o | FileCheck %s --check-prefix=ELF
# RUN: not %ruvo_x86 -quiet -m64 -maxerrors=0 -Ftest -o %t/bad.out %t/bad.s 2>&1 \
# RUN:   | FileCheck %s --check-prefix=BAD --implicit-check-not=error

#--- ok.s
.code64
# CHECK:      data(7): 48 8d 98 00 00 00 80 {{$}}
# ELF:        48 8d 98 00 00 00 80
leaq -0x80000000(%rax),%rbx
# CHECK-NEXT: data(7): 48 8d 98 ff ff ff 7f {{$}}
leaq 0x7fffffff(%rax),%rbx
# CHECK-NEXT: data(7): 8b 1c 25 00 00 00 80 {{$}}
# ELF:        8b 1c 25 00 00 00 80
movl -0x80000000,%ebx
# CHECK-NEXT: data(7): 8b 1c 25 ff ff ff 7f {{$}}
movl 0x7fffffff,%ebx
# CHECK-NEXT: data(8): 48 8d 1c 45 ff ff ff ff {{$}}
leaq -1(,%rax,2),%rbx
# CHECK-NEXT: data(7): 67 8d 98 00 00 00 80 {{$}}
# ELF:        67 8d 98 00 00 00 80
leal 0x80000000(%eax),%ebx
# CHECK-NEXT: data(9): a1 00 00 00 80 00 00 00 00 {{$}}
# ELF:        a1 00 00 00 80 00 00 00 00
movabs 0x80000000,%eax
# CHECK-NEXT: data(9): a2 ff ff ff ff 00 00 00 00 {{$}}
movabs %al,0xffffffff

#--- bad.s
.code64
# BAD: error 2027 in line [[#@LINE+1]] of "{{.*}}bad.s": 0x80000000 out of range of signed 32bit displacement
leaq 0x80000000(%rax),%rbx
# BAD: error 2027 in line [[#@LINE+1]] of "{{.*}}bad.s": 0xffffffff out of range of signed 32bit displacement
movl %ebx,0xffffffff(%r8)
# BAD: error 2027 in line [[#@LINE+1]] of "{{.*}}bad.s": 0x80000000 out of range of signed 32bit displacement
movl 0x80000000,%ebx
# BAD: error 2027 in line [[#@LINE+1]] of "{{.*}}bad.s": 0xfffffff0 out of range of signed 32bit displacement
leaq 0xfffffff0(,%rax,2),%rbx
# BAD: error 2027 in line [[#@LINE+1]] of "{{.*}}bad.s": 0x80000000 out of range of signed 32bit displacement
movl 0x80000000(%rip),%ebx
# BAD: error 2027 in line [[#@LINE+1]] of "{{.*}}bad.s": 0x80000000 out of range of signed 32bit displacement
mov 0x80000000,%eax
# REQUIRES: binutils
