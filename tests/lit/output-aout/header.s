# The header: the first word big-endian (OMAGIC, machine id cut to 10 bits,
# bit 30 while no record is absolute), segment sizes rounded to 4 except
# bss. Org sections follow the text section inside the text segment; their
# exported labels are N_ABS|N_EXT entries.
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -Faout -o %t/five %t/five.s
# RUN: python3 %S/Inputs/aout.py %t/five | FileCheck --check-prefix=FIVE %s
# RUN: od -An -tx1 %t/five | FileCheck --check-prefix=FIVEBYTES %s
# RUN: %ruvo_x86 -quiet -Faout -mid=2000 -o %t/pcrel %t/pcrel.s
# RUN: python3 %S/Inputs/aout.py %t/pcrel | FileCheck --check-prefix=PCREL %s
# RUN: %ruvo_x86 -quiet -Faout -mid=0 -o %t/abs %t/abs.s
# RUN: python3 %S/Inputs/aout.py %t/abs | FileCheck --check-prefix=ABS %s
# RUN: %ruvo_x86 -quiet -Faout -o %t/org %t/org.s
# RUN: python3 %S/Inputs/aout.py %t/org | FileCheck --check-prefix=ORG %s
# RUN: od -An -tx1 -j32 -N16 %t/org | FileCheck --check-prefix=ORGBYTES %s

# FIVE:      magic 0x40640107 omagic 0x107 mid 100 flags 0x10
# FIVE-NEXT: text 8 data 0 bss 0 syms 0 entry 0 trsize 0 drsize 0
# FIVE-NEXT: text: 01 02 03 04 05 00 00 00
# FIVE-NEXT: data:{{$}}
# FIVE-NEXT: end
# FIVEBYTES:      40 64 01 07 08 00 00 00 00 00 00 00 00 00 00 00
# FIVEBYTES-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
# FIVEBYTES-NEXT: 01 02 03 04 05 00 00 00
# FIVEBYTES-EMPTY:

# PCREL: magic 0x43d00107 omagic 0x107 mid 976 flags 0x10
# PCREL: trel 0: address 0x1 symbolnum 0 pcrel 1 length 2 extern 1 baserel 0

# ABS:      magic 0x00000107 omagic 0x107 mid 0 flags 0x00
# ABS-NEXT: text 0 data 4 bss 8 syms 12 entry 0 trsize 0 drsize 8
# ABS-NEXT: text:{{$}}
# ABS-NEXT: data: 04 00 00 00
# ABS-NEXT: drel 0: address 0x0 symbolnum 8 pcrel 0 length 2 extern 0 baserel 0

# ORG:      text 12 data 4 bss 0 syms 24 entry 0 trsize 0 drsize 0
# ORG-NEXT: text: 01 02 03 04 05 06 00 00 a1 a2 a3 a4
# ORG-NEXT: data: 00 01 00 00
# ORG-NEXT: strings 15
# ORG-NEXT: sym 0: type 0x03 other 0x10 desc 0 value 0x100 name <oexp>
# ORG-NEXT: sym 1: type 0x04 other 0x00 desc 0 value 0x0 name <start>
# ORG-NEXT: end
# ORGBYTES: 01 02 03 04 05 06 00 00 a1 a2 a3 a4 00 01 00 00

#--- five.s
        .text
        .byte   1, 2, 3, 4, 5

#--- pcrel.s
        .text
        call    ext

#--- abs.s
        .data
        .long   buf
        .bss
buf:    .space  8

#--- org.s
        .org    0x100
        .align  4
        .globl  oexp
oexp:   .byte   0xa1, 0xa2
oloc:   .byte   0xa3, 0xa4
        .text
start:  .byte   1, 2, 3, 4, 5, 6
        .data
        .long   oexp
