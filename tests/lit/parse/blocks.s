# Macros with defaults, repeat counts, irp/irpc values, escapes in macro
# bodies, incbin and a Ctrl-Z that ends an included file for every include.
# RUN: %ruvo_x86 -quiet -Fbin -o %t %s && od -An -tx1 -v -w256 %t | FileCheck %s

        .macro pair a, b=5
        .byte \a, \b
        .endm
        pair 2
        pair 3, 4
# A count of 0 or less repeats nothing, and is never an irp list.
        .rept 0
        .byte 0xee
        .endr
        .rept -1
        .byte 0xee
        .endr
        .rept -100
        .byte 0xee
        .endr
        .rept 2
        .byte 1
        .endr
        .irp x, 6, 7
        .byte \x
        .endr
        .irpc c, 89
        .byte \c
        .endr
# A backslash that names no parameter reaches the string reader unchanged.
        .macro nlstr
        .ascii "a\nb"
        .endm
        nlstr
        .incbin "Inputs/ten.bin"
        .include "Inputs/ctrlz.i"
        .include "Inputs/ctrlz.i"
# CHECK: 02 05 03 04 01 01 06 07 08 09 61 0a 62 30 31 32 33 34 35 36 37 38 39 01 01{{$}}
