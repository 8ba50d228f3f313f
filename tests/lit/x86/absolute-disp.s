# Absolute displacements at the edges of their width: 16-bit code takes
# -32768..65535 and refuses the rest; in 32-bit code a displacement of 2^32 or
# more keeps its low 32 bits with a warning and stays a memory operand.
# Bytes as GNU as writes them.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/ok.out %t/ok.s 2>&1 | FileCheck %s --check-prefix=WARN
# RUN: FileCheck %s < %t/ok.out
# RUN: not %ruvo_x86 -quiet -Ftest -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- ok.s
.code16
# CHECK: data(3): a1 fe ff {{$}}
movw 0xfffe,%ax
# CHECK-NEXT: data(3): a1 00 80 {{$}}
movw -32768,%ax
# CHECK-NEXT: data(4): 8b 1e ff ff {{$}}
movw 65535,%bx
# CHECK-NEXT: data(3): a0 00 80 {{$}}
movb 0x8000,%al
.code32
# WARN: warning 22 in line [[#@LINE+2]] of "{{.*}}ok.s": target data type overflow (32 bits)
# CHECK-NEXT: data(5): a1 04 00 00 00 {{$}}
movl 0x100000004,%eax
# WARN: warning 22 in line [[#@LINE+2]] of "{{.*}}ok.s": target data type overflow (32 bits)
# CHECK-NEXT: data(6): 89 1d f0 ff ff ff {{$}}
movl %ebx,0x1fffffff0
# WARN-NOT: warning
# CHECK-NEXT: data(5): a1 ff ff ff ff {{$}}
movl 0xffffffff,%eax

#--- bad.s
.code16
# BAD: error 2026 in line [[#@LINE+1]] of "{{.*}}bad.s": displacement doesn't fit into 16 bits
movw 65536,%ax
# BAD: error 2026 in line [[#@LINE+1]] of "{{.*}}bad.s": displacement doesn't fit into 16 bits
movw -32769,%ax
