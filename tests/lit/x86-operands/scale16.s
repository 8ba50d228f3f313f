# 16-bit addressing has no scale: a scale other than 1 on a 16-bit index is
# an error in every code mode, also one that a symbol gives; 1 written out is
# the form without a scale, as GNU as takes it.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/ok.out %t/ok.s
# RUN: FileCheck %s < %t/ok.out
# RUN: %ruvo_x86 -quiet -Felf -o %t/ok.o %t/ok.s
# RUN: llvm-objdump -d --triple=i386 %t/ok.o | FileCheck %s --check-prefix=ELF
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -Ftest -o %t/bad.out %t/bad.s 2>&1 \
# RUN:   | FileCheck %s --check-prefix=BAD --implicit-check-not=error

#--- ok.s
.code16
# CHECK:      data(2): 8b 00 {{$}}
movw (%bx,%si,1),%ax
# CHECK-NEXT: data(3): 8b 43 02 {{$}}
movw 2(%bp,%di,1),%ax
.code32
# CHECK-NEXT: data(4): 67 66 8b 00 {{$}}
# ELF:        67 66 8b 00
movw (%bx,%si,1),%ax

#--- bad.s
.code16
.set two,2
# BAD: error 2028 in line [[#@LINE+1]] of "{{.*}}bad.s": scale factor other than 1 in 16-bit addressing
movw (%bx,%si,2),%ax
# BAD: error 2028 in line [[#@LINE+1]] of "{{.*}}bad.s": scale factor other than 1 in 16-bit addressing
movw 4(%bp,%di,8),%ax
# BAD: error 2028 in line [[#@LINE+1]] of "{{.*}}bad.s": scale factor other than 1 in 16-bit addressing
movw (%bx,%di,two),%ax
.code32
# BAD: error 2028 in line [[#@LINE+1]] of "{{.*}}bad.s": scale factor other than 1 in 16-bit addressing
movl (%bx,%si,4),%eax
# REQUIRES: binutils
