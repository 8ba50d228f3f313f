# REQUIRES: binutils
# Symbol table order: null, section symbols (index = header index), the file
# symbol, locals, then globals; undefined imports come last, once, when a
# relocation needs them. ELF32 relocations are REL with the addend in the
# field; ELF64 ones are RELA.
# RUN: %ruvo_x86 -quiet -Felf -o %t.o %s
# RUN: readelf -h -S -s -r %t.o 2>&1 | FileCheck --check-prefix=ELF32 --implicit-check-not=Warning --implicit-check-not=unused %s
# RUN: od -An -tx1 -j53 -N28 %t.o | FileCheck --check-prefix=DATA32 %s
# RUN: %ruvo_x86 -quiet -Felf -m64 -o %t64.o %s
# RUN: readelf -h -S -s -r %t64.o 2>&1 | FileCheck --check-prefix=ELF64 --implicit-check-not=Warning %s
# RUN: %ruvo_x86 -quiet -Felf -nosym -o %tn.o %s
# RUN: readelf -S -s %tn.o 2>&1 | FileCheck --check-prefix=NOSYM --implicit-check-not=Warning %s
# RUN: %ruvo_x86 -quiet -debug -Felf -o %td.o %s | FileCheck --check-prefix=DEBUG %s

        .text
        .globl  main
        .type   main,@function
main:   ret
        .size   main, 1
        .data
        .type   val,@object
        .globl  val
val:    .long   42
ptr:    .long   val+8
        .long   ext+4
        .long   ext
        .weak   wk
wk:     .long   wimp
        .weak   wimp
        .comm   cbuf, 32, 8
        .long   cbuf
        .set    eqx, 5
        .globl  eqx
        .equ    leq, 7
.Lhid:  .long   3
        .extern unused
        .bss
buf:    .space  16

# ELF32:      Class: ELF32
# ELF32:      Type: REL (Relocatable file)
# ELF32:      Machine: Intel 80386
# ELF32:      Start of section headers: 136 (bytes into file)
# ELF32:      Size of this header: 52 (bytes)
# ELF32:      Size of section headers: 40 (bytes)
# ELF32-NEXT: Number of section headers: 8
# ELF32-NEXT: Section header string table index: 5
# ELF32:      [ 0]           NULL     00000000 000000 000000 00      0   0  0
# ELF32-NEXT: [ 1] .text     PROGBITS 00000000 000034 000001 00  AX  0   0  1
# ELF32-NEXT: [ 2] .data     PROGBITS 00000000 000035 00001c 00  WA  0   0  1
# ELF32-NEXT: [ 3] .bss      NOBITS   00000000 000051 000010 00  WA  0   0  1
# ELF32-NEXT: [ 4] .rel.data REL      00000000 0002f0 000028 08      6   2  4
# ELF32-NEXT: [ 5] .shstrtab STRTAB   00000000 000051 000036 00      0   0  1
# ELF32-NEXT: [ 6] .symtab   SYMTAB   00000000 0001c8 0000f0 10      7   8  4
# ELF32-NEXT: [ 7] .strtab   STRTAB   00000000 0002b8 000035 00      0   0  1
# ELF32:      Relocation section '.rel.data' at offset 0x2f0 contains 5 entries:
# ELF32-NEXT: Offset Info Type Sym.Value Sym. Name
# ELF32-NEXT: 00000004 00000201 R_386_32 00000000 .data
# ELF32-NEXT: 00000008 00000e01 R_386_32 00000000 ext
# ELF32-NEXT: 0000000c 00000e01 R_386_32 00000000 ext
# ELF32-NEXT: 00000010 00000a01 R_386_32 00000000 wimp
# ELF32-NEXT: 00000014 00000901 R_386_32 00000008 cbuf
# ELF32:      Symbol table '.symtab' contains 15 entries:
# ELF32-NEXT: Num: Value Size Type Bind Vis Ndx Name
# ELF32-NEXT: 0: 00000000 0 NOTYPE LOCAL DEFAULT UND {{$}}
# ELF32-NEXT: 1: 00000000 0 SECTION LOCAL DEFAULT 1 .text
# ELF32-NEXT: 2: 00000000 0 SECTION LOCAL DEFAULT 2 .data
# ELF32-NEXT: 3: 00000000 0 SECTION LOCAL DEFAULT 3 .bss
# ELF32-NEXT: 4: 00000000 0 FILE LOCAL DEFAULT ABS symbols.s
# ELF32-NEXT: 5: 00000000 0 NOTYPE LOCAL DEFAULT 3 buf
# ELF32-NEXT: 6: 00000007 0 NOTYPE LOCAL DEFAULT ABS leq
# ELF32-NEXT: 7: 00000004 0 NOTYPE LOCAL DEFAULT 2 ptr
# ELF32-NEXT: 8: 00000005 0 NOTYPE GLOBAL DEFAULT ABS eqx
# ELF32-NEXT: 9: 00000008 32 OBJECT GLOBAL DEFAULT COM cbuf
# ELF32-NEXT: 10: 00000000 0 NOTYPE WEAK DEFAULT UND wimp
# ELF32-NEXT: 11: 00000010 0 NOTYPE WEAK DEFAULT 2 wk
# ELF32-NEXT: 12: 00000000 0 OBJECT GLOBAL DEFAULT 2 val
# ELF32-NEXT: 13: 00000000 1 FUNC GLOBAL DEFAULT 1 main
# ELF32-NEXT: 14: 00000000 0 NOTYPE GLOBAL DEFAULT UND ext
# ELF32-EMPTY:

# The .data bytes: REL addends stay in the fields.
# DATA32: 2a 00 00 00 08 00 00 00 04 00 00 00 00 00 00 00
# DATA32-NEXT: 00 00 00 00 00 00 00 00 03 00 00 00

# ELF64:      Class: ELF64
# ELF64:      Machine: Advanced Micro Devices X86-64
# ELF64:      Start of section headers: 148 (bytes into file)
# ELF64:      Size of this header: 64 (bytes)
# ELF64:      Size of section headers: 64 (bytes)
# ELF64-NEXT: Number of section headers: 8
# ELF64-NEXT: Section header string table index: 5
# ELF64:      [ 4] .rela.data RELA 0000000000000000 00000434
# ELF64-NEXT: 0000000000000078 0000000000000018 6 2 8
# ELF64:      [ 6] .symtab SYMTAB 0000000000000000 00000294
# ELF64-NEXT: 0000000000000168 0000000000000018 7 8 8
# ELF64:      Relocation section '.rela.data' at offset 0x434 contains 5 entries:
# ELF64-NEXT: Offset Info Type Sym. Value Sym. Name + Addend
# ELF64-NEXT: 000000000004 00020000000a R_X86_64_32 0000000000000000 .data + 8
# ELF64-NEXT: 000000000008 000e0000000a R_X86_64_32 0000000000000000 ext + 4
# ELF64-NEXT: 00000000000c 000e0000000a R_X86_64_32 0000000000000000 ext + 0
# ELF64-NEXT: 000000000010 000a0000000a R_X86_64_32 0000000000000000 wimp + 0
# ELF64-NEXT: 000000000014 00090000000a R_X86_64_32 0000000000000008 cbuf + 0
# ELF64:      Symbol table '.symtab' contains 15 entries:
# ELF64:      9: 0000000000000008 32 OBJECT GLOBAL DEFAULT COM cbuf
# ELF64:      14: 0000000000000000 0 NOTYPE GLOBAL DEFAULT UND ext
# ELF64-EMPTY:

# Without local symbols sh_info points just past the file symbol.
# NOSYM:      [ 6] .symtab SYMTAB 00000000 {{[0-9a-f]+}} 0000c0 10 7 5 4
# NOSYM:      Symbol table '.symtab' contains 12 entries:
# NOSYM:      4: 00000000 0 FILE LOCAL DEFAULT ABS symbols.s
# NOSYM-NEXT: 5: 00000005 0 NOTYPE GLOBAL DEFAULT ABS eqx
# NOSYM-NEXT: 6: 00000008 32 OBJECT GLOBAL DEFAULT COM cbuf
# NOSYM:      11: 00000000 0 NOTYPE GLOBAL DEFAULT UND ext
# NOSYM-EMPTY:

# Only symbols a relocation may name are in the name table: the nameless
# section symbols do not collide there.
# DEBUG-NOT: ELF symbol collisions
