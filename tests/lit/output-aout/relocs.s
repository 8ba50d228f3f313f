# Relocation records and patched fields. Local records name the target's
# class (4 text, 6 data, 8 bss) and the field holds its address in the
# object; external ones name the nlist entry, appended as N_UNDF|N_EXT after
# all others. Pc-relative fields count from the field's address, which in
# the data segment starts at the data base (16 here). A relocated space fill
# is patched once and repeats.
# RUN: %ruvo_x86 -quiet -Faout -o %t %s
# RUN: python3 %S/Inputs/aout.py %t | FileCheck %s

        .text
start:  nop
        call    ext
        .byte   0x90, 0x90
        .long   dlab+3
        .word   start+1
        .byte   blab
        .data
        .long   7
dlab:   .long   ext - .
        .long   start - .
        .long   ext
        .space  3, dlab
        .long   dlab - .
        .bss
        .space  8
blab:   .space  4

# CHECK:      magic 0x00640107 omagic 0x107 mid 100 flags 0x00
# CHECK-NEXT: text 16 data 24 bss 12 syms 48 entry 0 trsize 32 drsize 48
# CHECK-NEXT: text: 90 e8 fa ff ff ff 90 90 17 00 00 00 01 00 30 00
# CHECK-NEXT: data: 07 00 00 00 ec ff ff ff e8 ff ff ff 00 00 00 00 14 14 14 f1 ff ff ff 00
# CHECK-NEXT: trel 0: address 0x2 symbolnum 3 pcrel 1 length 2 extern 1 baserel 0
# CHECK-NEXT: trel 1: address 0x8 symbolnum 6 pcrel 0 length 2 extern 0 baserel 0
# CHECK-NEXT: trel 2: address 0xc symbolnum 4 pcrel 0 length 1 extern 0 baserel 0
# CHECK-NEXT: trel 3: address 0xe symbolnum 8 pcrel 0 length 0 extern 0 baserel 0
# CHECK-NEXT: drel 0: address 0x4 symbolnum 3 pcrel 1 length 2 extern 1 baserel 0
# CHECK-NEXT: drel 1: address 0x8 symbolnum 4 pcrel 1 length 2 extern 0 baserel 0
# CHECK-NEXT: drel 2: address 0xc symbolnum 3 pcrel 0 length 2 extern 1 baserel 0
# CHECK-NEXT: drel 3: address 0x12 symbolnum 6 pcrel 0 length 0 extern 0 baserel 0
# CHECK-NEXT: drel 4: address 0x11 symbolnum 6 pcrel 0 length 0 extern 0 baserel 0
# CHECK-NEXT: drel 5: address 0x10 symbolnum 6 pcrel 0 length 0 extern 0 baserel 0
# CHECK-NEXT: strings 24
# CHECK-NEXT: sym 0: type 0x08 other 0x00 desc 0 value 0x30 name <blab>
# CHECK-NEXT: sym 1: type 0x06 other 0x00 desc 0 value 0x14 name <dlab>
# CHECK-NEXT: sym 2: type 0x04 other 0x00 desc 0 value 0x0 name <start>
# CHECK-NEXT: sym 3: type 0x01 other 0x00 desc 0 value 0x0 name <ext>
# CHECK-NEXT: end
