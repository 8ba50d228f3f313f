# Alignment without a fill in a code section ("c" or "x") pads with
# no-operation instructions: GNU as's long nops for a processor that has them,
# single 90 bytes otherwise. A fill value, or a data section, pads with the
# fill or zeros. A label on the line of the alignment lands on the aligned
# address, and the padding before it is the alignment's own (fill and limit).
# The padding is made for its final length: the jump at the start shrinks in
# the resolve passes and changes the first padding from 11 to 14 bytes.
# Deliberate difference from GNU as: padding after .code16 uses the 16-bit
# forms (GNU as 2.40 pads with the forms of the mode at the end of the file,
# which do not decode as intended in 16-bit code).
# The lengths 1 to 255 and longer ones are compared with GNU as by the
# x86_code_padding_differential test.
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -mpentiumpro -Felf -o %t/long.o %t/code.s
# RUN: objdump -s %t/long.o | FileCheck --check-prefix=LONG %s
# RUN: %ruvo_x86 -quiet -Felf -o %t/single.o %t/code.s
# RUN: objdump -s %t/single.o | FileCheck --check-prefix=SINGLE %s
# RUN: %ruvo_x86 -quiet -mi686 -Fbin -o %t/flat.bin %t/flat.s
# RUN: od -An -tx1 -v %t/flat.bin | FileCheck --check-prefix=FLAT --match-full-lines %s
# RUN: %ruvo_x86 -quiet -m64 -Fbin -o %t/flat64.bin %t/flat.s
# RUN: od -An -tx1 -v %t/flat64.bin | FileCheck --check-prefix=FLAT64 --match-full-lines %s
# RUN: %ruvo_x86 -quiet -m64 -Fsrec -o %t/flat64.srec %t/flat.s
# RUN: FileCheck --check-prefix=SREC --match-full-lines %s < %t/flat64.srec

# LONG:      Contents of section .text:
# LONG-NEXT:  0000 eb276666 2e0f1f84 00000000 000f1f00
# LONG-NEXT:  0010 400f1f80 00000000 480f1f00 f8000000
# LONG-NEXT:  0020 f8cccccc cccccccc f8f48db4 00006690
# LONG-NEXT:  0030 f4
# LONG:      Contents of section .text.startup:
# LONG-NEXT:  0000 c30f1f00 c3
# LONG:      Contents of section .data:
# LONG-NEXT:  0000 01000000 02

# SINGLE:      Contents of section .text:
# SINGLE-NEXT:  0000 eb279090 90909090 90909090 90909090
# SINGLE-NEXT:  0010 40909090 90909090 48909090 f8000000
# SINGLE-NEXT:  0020 f8cccccc cccccccc f8f49090 90909090
# SINGLE-NEXT:  0030 f4
# SINGLE:      Contents of section .text.startup:
# SINGLE-NEXT:  0000 c3909090 c3
# SINGLE:      Contents of section .data:
# SINGLE-NEXT:  0000 01000000 02

# FLAT:      c3 90 90 90 90 90 90 90 90 90 90 90 90 90 90 90
# FLAT-NEXT: c3 90 90 90 c3 00 00 00 c3
# FLAT-NOT:  {{.}}
# FLAT64:      c3 66 66 2e 0f 1f 84 00 00 00 00 00 0f 1f 40 00
# FLAT64-NEXT: c3 0f 1f 00 c3 00 00 00 c3
# FLAT64-NOT:  {{.}}
# SREC:      S00800002E7465787404
# SREC-NEXT: S31E00000000C366662E0F1F8400000000000F1F4000C30F1F00C3000000C38D
# SREC-NEXT: S70500000000FA

#--- code.s
        .text
        jmp fwd
        .p2align 4
        inc %eax
loop:   .p2align 3
        dec %eax
        .balignw 4
        .byte 0xf8
        .balign 8, 0
        .byte 0xf8
x:      .balign 8, 0xcc
        .byte 0xf8
y:      .balign 8,,2
fwd:    hlt
        .code16
        .balign 16
        hlt
        .code32
        .section .text.startup,"ax",@progbits
        ret
        .p2align 2
        ret
        .data
        .byte 1
        .p2align 2
        .byte 2

#--- flat.s
        ret
        .p2align 4
        ret
        .balign 4
        ret
        .balign 4, 0
        ret
