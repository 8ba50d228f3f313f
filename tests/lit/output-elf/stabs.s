# REQUIRES: binutils
# ELF32 writes stabs records as .stab (a header entry first) and .stabstr,
# the source name being the last named N_SO record; values based on symbols
# get R_386_32 entries in .rel.stab. ELF64 and -nosym write no stabs at all.
# RUN: %ruvo_x86 -quiet -Felf -o %t.o %s
# RUN: readelf -S -r -s %t.o 2>&1 | FileCheck --check-prefix=HDR --implicit-check-not=Warning %s
# RUN: objdump -G %t.o | FileCheck --check-prefix=STAB %s
# RUN: %ruvo_x86 -quiet -Felf -m64 -o %t64.o %s
# RUN: readelf -S -s %t64.o 2>&1 | FileCheck --check-prefixes=NONE,NONE64 --implicit-check-not=.stab %s
# RUN: %ruvo_x86 -quiet -Felf -nosym -o %tn.o %s
# RUN: readelf -S -s %tn.o 2>&1 | FileCheck --check-prefixes=NONE,NOSYM --implicit-check-not=.stab %s

        .text
        .stabs  "dir/",100,0,0,0
        .stabs  "stabs.c",100,0,0,start
        .byte   1
start:  ret
        .stabs  "",36,0,3,start+1
        .stabn  68,0,7,ext
        .stabd  68,0,9
        .stabs  "",100,0,0,0

# HDR:      [ 1] .text     PROGBITS 00000000 000034 000002 00 AX 0 0 1
# HDR-NEXT: [ 2] .stab     PROGBITS 00000000 000036 000054 0c 3 0 4
# HDR-NEXT: [ 3] .stabstr  STRTAB   00000000 00008a 000016 00 0 0 1
# HDR-NEXT: [ 4] .rel.stab REL      00000000 000280 000018 08 6 2 4
# HDR-NEXT: [ 5] .shstrtab STRTAB   00000000 0000a0 00003a 00 0 0 1
# HDR:      Relocation section '.rel.stab' at offset 0x280 contains 3 entries:
# HDR-NEXT: Offset Info Type Sym.Value Sym. Name
# HDR-NEXT: 00000020 00000101 R_386_32 00000000 .text
# HDR-NEXT: 0000002c 00000101 R_386_32 00000000 .text
# HDR-NEXT: 00000038 00000401 R_386_32 00000000 ext
# HDR:      4: 00000000 0 NOTYPE GLOBAL DEFAULT UND ext

# STAB:      -1 HdrSym 0 6 00000016 1
# STAB-NEXT: 0 SO 0 0 00000000 9 dir/
# STAB-NEXT: 1 SO 0 0 00000001 14 stabs.c
# STAB-NEXT: 2 FUN 0 3 00000002 0
# STAB-NEXT: 3 SLINE 0 7 00000000 0
# STAB-NEXT: 4 SLINE 0 9 00000000 0
# STAB-NEXT: 5 SO 0 0 00000000 0

# NONE:        .text
# NONE64:      Symbol table '.symtab' contains 4 entries:
# NOSYM:       Symbol table '.symtab' contains 3 entries:
# NONE:        FILE LOCAL DEFAULT ABS stabs.s
# NONE64-NEXT: NOTYPE LOCAL DEFAULT 1 start
# NONE-EMPTY:
