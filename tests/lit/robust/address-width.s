# A 32-bit object holds addresses, sizes and offsets in 32 bits: an alignment
# beyond them is an error on its line, code past the top of them is an address
# space overflow, and a writer whose format cannot hold the file refuses it
# before writing anything. All runs are capped in file size and time: without
# the checks they would write gigabytes.
# RUN: rm -rf %t && split-file %s %t
# RUN: not timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -maxerrors=0 -Felf -o %t/align.o %t/align.s 2>&1 | FileCheck --check-prefix=ALIGN %s
# RUN: not test -e %t/align.o
# RUN: not timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -maxerrors=0 -Fbin -o %t/align.bin %t/align.s 2>&1 | FileCheck --check-prefix=ALIGN %s
# RUN: not test -e %t/align.bin
# The same alignments fit a 64-bit object.
# RUN: timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -m64 -Felf -o %t/align64.o %t/align64.s
# RUN: readelf -S -W %t/align64.o | FileCheck --check-prefix=ALIGN64 %s
# RUN: not timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -Felf -o %t/top.o %t/top.s 2>&1 | FileCheck --check-prefix=TOP %s
# RUN: not timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -Felf -o %t/big.o %t/big.s 2>&1 | FileCheck --check-prefix=BIG %s
# RUN: not test -e %t/big.o
# RUN: not timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -Felf -o %t/bss.o %t/bss.s 2>&1 | FileCheck --check-prefix=BSS %s
# RUN: not test -e %t/bss.o
# RUN: not timeout 60 prlimit --fsize=1000000 %ruvo_x86 -quiet -Faout -o %t/big.aout %t/big.s 2>&1 | FileCheck --check-prefix=AOUT %s
# RUN: not test -e %t/big.aout

# ALIGN:      error 79 in line 2 of "{{.*}}align.s": alignment 0x100000000 does not fit into the 32-bit address space
# ALIGN-NEXT: >        .p2align 32
# ALIGN:      error 79 in line 4 of "{{.*}}align.s": alignment 0x8000000000000000 does not fit into the 32-bit address space
# ALIGN:      error 79 in line 6 of "{{.*}}align.s": alignment 0x100000000 does not fit into the 32-bit address space
# ALIGN-NEXT: >        .balign 0x100000000
# ALIGN:      error 79 in line 8 of "{{.*}}align.s": alignment 0x100000000 does not fit into the 32-bit address space
# ALIGN-NEXT: >        .lcomm buf, 4, 0x100000000
# ALIGN:      error 79 in line 9 of "{{.*}}align.s": alignment 0x100000000 does not fit into the 32-bit address space
# ALIGN-NEXT: >        .comm com, 4, 0x100000000
# ALIGN-NOT:  error

# ALIGN64: .data PROGBITS 0000000000000000 {{[0-9a-f]+}} 000001 00 WA 0 0 4294967296

# TOP:      error 46 in line 4 of "{{.*}}top.s": address space overflow
# TOP-NOT:  error

# BIG:      error 3012: address 0x100000194 out of range for selected format
# BSS:      error 3012: address 0x100000000 out of range for selected format
# AOUT:     error 3012: address 0x100000000 out of range for selected format

#--- align.s
        .byte 1
        .p2align 32
        .byte 2
        .p2align 63
        .byte 3
        .balign 0x100000000
        .byte 4
        .lcomm buf, 4, 0x100000000
        .comm com, 4, 0x100000000
        .p2align 31

#--- align64.s
        .data
        .p2align 32
        .byte 1

#--- top.s
# Ending at the top of the 32 bits is fine, one byte more is not.
        .org 0xfffffffc
        .byte 1, 2, 3, 4
        .byte 5

#--- big.s
# Each section fits, the file holding both does not.
        .text
        .space 0x80000000, 0x90
        .data
        .space 0x80000000

#--- bss.s
        .bss
        .space 0x100000000
