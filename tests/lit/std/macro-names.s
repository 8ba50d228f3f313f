# Macro names found in any case, at every length, beside instructions and
# names that share their length or first letter.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t

        .macro Mixed
        .byte 1
        .endm
        .macro q
        .byte 2
        .endm
        .macro a_name_of_seventy_characters_that_is_longer_than_sixty_three_bytes
        .byte 3
        .endm
        .macro movx
        .byte 4
        .endm
        mIXED
        Q
        A_NAME_OF_SEVENTY_CHARACTERS_THAT_IS_LONGER_THAN_SIXTY_THREE_BYTES
        movx
        movl $5,%eax            # the same first letters and length: an instruction
        mixes:                  # a label, no call
        Q
# CHECK:      0: data(1): 01
# CHECK-NEXT: 1: data(1): 02
# CHECK-NEXT: 2: data(1): 03
# CHECK-NEXT: 3: data(1): 04
# CHECK-NEXT: 4: data(5): b8 05 00 00 00
# CHECK-NEXT: 9: symbol: mixes
# CHECK-NEXT: 9: data(1): 02
