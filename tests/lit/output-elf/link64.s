# REQUIRES: binutils
# Two 64-bit objects linked into a program: calls both ways across the
# objects, rip-relative data and bss references, a 64-bit data pointer. The
# program exits with the status it computed (20 * 2 + 2).
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -Felf -m64 -o %t/main.o %t/main.s
# RUN: %ruvo_x86 -quiet -Felf -m64 -o %t/lib.o %t/lib.s
# RUN: objdump -dr %t/main.o %t/lib.o | FileCheck --check-prefix=CODE %s
# RUN: readelf -r %t/lib.o | FileCheck --check-prefix=RELA %s
# RUN: ld -o %t/prog %t/main.o %t/lib.o
# RUN: sh -c '%t/prog; test $? -eq 42'

# CODE:      <_start>:
# CODE-NEXT: e8 fc ff ff ff call
# CODE-NEXT: R_X86_64_PC32 compute-0x4
# CODE:      <compute>:
# CODE-NEXT: 8b 05 08 00 00 00 mov
# CODE-NEXT: R_X86_64_PC32 .data+0x8
# CODE-NEXT: 8b 38 mov (%rax),%edi
# CODE-NEXT: e8 fc ff ff ff call
# CODE-NEXT: R_X86_64_PC32 twice-0x4
# CODE-NEXT: 03 05 fc ff ff ff add
# CODE-NEXT: R_X86_64_PC32 bias-0x4
# CODE-NEXT: 89 05 04 00 00 00 mov
# CODE-NEXT: R_X86_64_PC32 .bss+0x4
# CODE-NEXT: b8 00 00 00 00 mov
# CODE-NEXT: 8b 05 04 00 00 00 mov
# CODE-NEXT: R_X86_64_PC32 .bss+0x4

# RELA:      Relocation section '.rela.data' at offset {{.*}} contains 1 entry:
# RELA:      00000000000c 000200000001 R_X86_64_64 0000000000000000 .data + 4

#--- main.s
        .code64
        .text
        .globl  _start
_start: call    compute
        movl    %eax, %edi
        movl    $60, %eax
        syscall
        .globl  twice
twice:  movl    %edi, %eax
        addl    %eax, %eax
        ret
        .data
        .globl  bias
bias:   .long   2

#--- lib.s
        .code64
        .text
        .globl  compute
compute:
        movl    ptr(%rip), %eax
        movl    (%rax), %edi
        call    twice
        addl    bias(%rip), %eax
        movl    %eax, buf+8(%rip)
        movl    $0, %eax
        movl    buf+8(%rip), %eax
        ret
        .data
table:  .long   1, 20, 3
ptr:    .quad   table+4
        .bss
buf:    .space  16
