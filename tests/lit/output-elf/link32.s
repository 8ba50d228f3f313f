# Two 32-bit objects linked into a program: calls both ways across the
# objects, absolute data and bss references, a data pointer, and stabs that
# the linker relocates. The program exits with the status it computed.
# REQUIRES: binutils, i386-run
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -Felf -o %t/main.o %t/main.s
# RUN: %ruvo_x86 -quiet -Felf -o %t/lib.o %t/lib.s
# RUN: objdump -dr %t/lib.o | FileCheck --check-prefix=CODE %s
# RUN: ld -m elf_i386 -o %t/prog %t/main.o %t/lib.o
# RUN: sh -c '%t/prog; test $? -eq 42'

# CODE:      <compute>:
# CODE-NEXT: a1 0c 00 00 00 mov
# CODE-NEXT: R_386_32 .data
# CODE-NEXT: 8b 38 mov (%eax),%edi
# CODE-NEXT: e8 fc ff ff ff call
# CODE-NEXT: R_386_PC32 twice
# CODE-NEXT: 03 05 00 00 00 00 add
# CODE-NEXT: R_386_32 bias
# CODE-NEXT: a3 08 00 00 00 mov
# CODE-NEXT: R_386_32 .bss
# CODE-NEXT: b8 00 00 00 00 mov
# CODE-NEXT: a1 08 00 00 00 mov
# CODE-NEXT: R_386_32 .bss

#--- main.s
        .text
        .globl  _start
_start: call    compute
        movl    %eax, %ebx
        movl    $1, %eax
        int     $0x80
        .globl  twice
twice:  movl    %edi, %eax
        addl    %eax, %eax
        ret
        .data
        .globl  bias
bias:   .long   2

#--- lib.s
        .text
        .stabs  "lib.s",100,0,0,compute
        .globl  compute
compute:
        movl    ptr, %eax
        movl    (%eax), %edi
        call    twice
        addl    bias, %eax
        movl    %eax, buf+8
        movl    $0, %eax
        movl    buf+8, %eax
        ret
        .data
table:  .long   1, 20, 3
ptr:    .long   table+4
        .bss
buf:    .space  16
