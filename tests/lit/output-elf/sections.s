# REQUIRES: binutils
# Section headers: type from the name (.note...) or the first of the letters
# c, d, u; flags from w, a, x; contents back to back with no alignment gaps;
# a NOBITS section takes no file space. An empty section without labels is
# left out unless -keepempty.
# RUN: %ruvo_x86 -quiet -Felf -o %t.o %s
# RUN: readelf -S -s %t.o 2>&1 | FileCheck --check-prefix=DEFAULT --implicit-check-not=Warning --implicit-check-not=.empty %s
# RUN: %ruvo_x86 -quiet -Felf -keepempty -o %tk.o %s
# RUN: readelf -S %tk.o 2>&1 | FileCheck --check-prefix=KEEP --implicit-check-not=Warning %s
# RUN: %ruvo_x86 -quiet -Felf -m64 -keepempty -o %tk64.o %s
# RUN: readelf -S -W %tk64.o 2>&1 | FileCheck --check-prefix=KEEP64 --implicit-check-not=Warning %s

        .section .note.tag,"a"
        .long   1
        .section .noteless,"ad"
        .byte   2
        .section .empty,"a"
        .section .marked,"ax"
mark:
        .section .ubuf,"aurw"
        .space  64
        .section .code,"acrx"
        .align  16
        .byte   0x90
        .section .plain,""
        .byte   3
        .section .letters,"rwuc"
        .space  1
        .section .mixed,"cu"
        .space  1

# DEFAULT:      [ 0]           NULL     00000000 000000 000000 00 0 0 0
# DEFAULT-NEXT: [ 1] .note.tag NOTE     00000000 000034 000004 00 A 0 0 1
# DEFAULT-NEXT: [ 2] .noteless NOTE     00000000 000038 000001 00 A 0 0 1
# DEFAULT-NEXT: [ 3] .marked   PROGBITS 00000000 000039 000000 00 AX 0 0 1
# DEFAULT-NEXT: [ 4] .ubuf     NOBITS   00000000 000039 000040 00 WA 0 0 1
# DEFAULT-NEXT: [ 5] .code     PROGBITS 00000000 000039 000001 00 AX 0 0 16
# DEFAULT-NEXT: [ 6] .plain    PROGBITS 00000000 00003a 000001 00 0 0 1
# DEFAULT-NEXT: [ 7] .letters  NOBITS   00000000 00003b 000001 00 W 0 0 1
# DEFAULT-NEXT: [ 8] .mixed    PROGBITS 00000000 00003b 000001 00 0 0 1
# DEFAULT-NEXT: [ 9] .shstrtab STRTAB   00000000 00003c 00005a 00 0 0 1
# DEFAULT-NEXT: [10] .symtab   SYMTAB   00000000 000278 0000b0 10 11 11 4
# DEFAULT-NEXT: [11] .strtab   STRTAB   00000000 000328 000011 00 0 0 1
# DEFAULT:      Symbol table '.symtab' contains 11 entries:
# DEFAULT:      3: 00000000 0 SECTION LOCAL DEFAULT 3 .marked
# DEFAULT:      8: 00000000 0 SECTION LOCAL DEFAULT 8 .mixed
# DEFAULT-NEXT: 9: 00000000 0 FILE LOCAL DEFAULT ABS sections.s
# DEFAULT-NEXT: 10: 00000000 0 NOTYPE LOCAL DEFAULT 3 mark

# KEEP:      [ 2] .noteless NOTE     00000000 000038 000001 00 A 0 0 1
# KEEP-NEXT: [ 3] .empty    PROGBITS 00000000 000039 000000 00 A 0 0 1
# KEEP-NEXT: [ 4] .marked   PROGBITS 00000000 000039 000000 00 AX 0 0 1

# KEEP64:      [ 0]           NULL     0000000000000000 000000 000000 00 0 0 0
# KEEP64-NEXT: [ 1] .note.tag NOTE     0000000000000000 000040 000004 00 A 0 0 1
# KEEP64-NEXT: [ 2] .noteless NOTE     0000000000000000 000044 000001 00 A 0 0 1
# KEEP64-NEXT: [ 3] .empty    PROGBITS 0000000000000000 000045 000000 00 A 0 0 1
# KEEP64-NEXT: [ 4] .marked   PROGBITS 0000000000000000 000045 000000 00 AX 0 0 1
# KEEP64-NEXT: [ 5] .ubuf     NOBITS   0000000000000000 000045 000040 00 WA 0 0 1
# KEEP64-NEXT: [ 6] .code     PROGBITS 0000000000000000 000045 000001 00 AX 0 0 16
# KEEP64-NEXT: [ 7] .plain    PROGBITS 0000000000000000 000046 000001 00 0 0 1
# KEEP64-NEXT: [ 8] .letters  NOBITS   0000000000000000 000047 000001 00 W 0 0 1
# KEEP64-NEXT: [ 9] .mixed    PROGBITS 0000000000000000 000047 000001 00 0 0 1
# KEEP64-NEXT: [10] .shstrtab STRTAB   0000000000000000 000048 000061 00 0 0 1
# KEEP64-NEXT: [11] .symtab   SYMTAB   0000000000000000 0003ec 000120 18 12 12 8
# KEEP64-NEXT: [12] .strtab   STRTAB   0000000000000000 00050c 000011 00 0 0 1
