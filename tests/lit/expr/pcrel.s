# A constant added to or taken from a pc-relative difference keeps it
# pc-relative, wherever the constant stands.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
        .data
x:      .long 0
        .long ext - . + 2
        .long ext + 2 - .
        .long 2 + (ext - .)
        .long ext - . - 2
        .long ext - x + 1
# CHECK:      4: data(4): 02 00 00 00 rpc(0,0-31,0xffffffff,0x2,ext IMP REF )
# CHECK-NEXT: 8: data(4): 02 00 00 00 rpc(0,0-31,0xffffffff,0x2,ext IMP REF )
# CHECK-NEXT: c: data(4): 02 00 00 00 rpc(0,0-31,0xffffffff,0x2,ext IMP REF )
# CHECK-NEXT: 10: data(4): fe ff ff ff rpc(0,0-31,0xffffffff,0xfffffffe,ext IMP REF )
# CHECK-NEXT: 14: data(4): 15 00 00 00 rpc(0,0-31,0xffffffff,0x15,ext IMP REF )
