# The same alignment directive, repeated, pads each place by its own
# distance, with its fill, its limit and its element size (bytes as GNU as
# writes them).
# RUN: %ruvo_x86 -quiet -Fbin -o %t.bin %s
# RUN: od -An -tx1 -v %t.bin | FileCheck %s
# CHECK:      c3 fc fc fc fc fc fc fc c3 c3 fc fc fc fc fc fc
# CHECK-NEXT: c3 c3 34 12 34 12 34 12 34 12 34 12 34 12 34 12
# CHECK-NEXT: c3 c3 c3 c3 c3 c3 c3 c3 c3 c3 c3 fc fc fc fc fc
# CHECK-NEXT: c3 c3 34 12 c3
        .text
        ret
        .p2align 3,0xfc
        ret
        ret
        .p2align 3,0xfc
        ret
        ret
        .balignw 16,0x1234
        ret
        .rept 10
        ret
        .endr
        .p2align 3,0xfc,4
        .p2align 4,0xfc,5
        ret
        ret
        .balignw 4,0x1234
        ret
