# 32-bit ELF with DWARF 2: low and high pc instead of ranges, REL
# relocations against the code; rows of macro and repeat expansions name the
# lines of their bodies' definitions.
# RUN: %ruvo_x86 -quiet -Felf -dwarf=2 -o %t.o %s
# RUN: readelf -S %t.o | FileCheck %s --check-prefix=SEC
# RUN: readelf --debug-dump=info %t.o | FileCheck %s --check-prefix=INFO
# RUN: readelf -r %t.o | FileCheck %s --check-prefix=REL
# RUN: objdump --dwarf=decodedline %t.o | FileCheck %s --check-prefix=LINE
# RUN: ld -m elf_i386 -Ttext=0x8049000 -o %t.exe %t.o
# RUN: addr2line -e %t.exe 0x8049000 0x8049001 0x8049006 | FileCheck %s --check-prefix=ADDR
# RUN: %ruvo_x86 -quiet -Felf -dwarf=2 -DTWO_SECTIONS -o %t2.o %s
# RUN: readelf --debug-dump=info %t2.o | FileCheck %s --check-prefix=TWO

	.macro pair
	nop
	movl $1,%eax
	.endm
	.text
	.globl _start
_start:	pair
	.rept 2
	int3
	.endr
	.ifdef TWO_SECTIONS
	.section .text.two,"ax"
	ret
	.endif

# ADDR:      elf32.s:15
# ADDR-NEXT: elf32.s:16
# ADDR-NEXT: elf32.s:22

# LINE:      elf32.s 15 0 x
# LINE-NEXT: elf32.s 16 0x1 x
# LINE-NEXT: elf32.s 22 0x6 x
# LINE-NEXT: elf32.s 22 0x7 x
# LINE-NEXT: elf32.s - 0x8

# SEC-NOT: .debug_ranges
# SEC:     .debug_aranges PROGBITS
# SEC-NOT: .debug_ranges
# SEC:     .debug_line PROGBITS
# SEC-NOT: .debug_ranges

# INFO:      Version: 2
# INFO:      Pointer Size: 4
# INFO:      DW_AT_stmt_list : 0
# INFO-NEXT: DW_AT_low_pc : 0{{$}}
# INFO-NEXT: DW_AT_high_pc : 0x8
# INFO-NOT:  DW_AT_ranges

# REL:      '.rel.debug_aranges'
# REL:      R_386_32 00000000 .debug_info
# REL-NEXT: R_386_32 00000000 .text
# REL:      '.rel.debug_info'
# REL:      R_386_32 00000000 .debug_abbrev
# REL-NEXT: R_386_32 00000000 .debug_line
# REL-NEXT: R_386_32 00000000 .text
# REL-NEXT: R_386_32 00000000 .text
# REL:      '.rel.debug_line'
# REL:      R_386_32 00000000 .text
# REL-NEXT: R_386_32 00000000 .text

# With a second section of code the unit covers every address.
# TWO:      DW_AT_low_pc : 0{{$}}
# TWO-NEXT: DW_AT_high_pc : 0xffffffff
# REQUIRES: binutils
