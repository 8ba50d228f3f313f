# An equate too large to copy into every tree that names it is shared, but
# reads as a copy would: a symbol it names that is defined later makes it a
# constant where a constant is needed, and a redefinition changes only the
# trees read after it.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
# CHECK:      0: data(1): 07
# CHECK-NEXT: 1: data(1): 07
# CHECK-NEXT: 2: data(1): 46
# CHECK-NEXT: 3: data(1): 8c
# CHECK-NEXT: 4: data(1): 46
        .set x, a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a + a
        .set a, 1
        .rept x / 70 + 1
        .byte 7
        .endr
        .byte x
        .set y, x + 0
        .set a, 2
        .byte x, y
