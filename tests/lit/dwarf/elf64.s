# 64-bit ELF with DWARF 3 line information: the tools read the file and
# line of every instruction back, and gdb stops at a label's line.
# RUN: %ruvo_x86 -quiet -Felf -m64 -dwarf -I%S/Inputs -o %t.o %s
# RUN: readelf --debug-dump=info %t.o | FileCheck %s --check-prefix=INFO
# RUN: readelf --debug-dump=rawline %t.o | FileCheck %s --check-prefix=RAW
# RUN: objdump --dwarf=decodedline %t.o | FileCheck %s --check-prefix=LINE
# RUN: ld -Ttext=0x401000 -o %t.exe %t.o
# RUN: addr2line -e %t.exe 0x401000 0x401006 0x40100b | FileCheck %s --check-prefix=ADDR
# RUN: gdb -batch -ex 'break elf64.s:17' -ex run -ex 'info line *$pc' %t.exe | FileCheck %s --check-prefix=GDB

	.text
	.globl _start
# ADDR:      elf64.s:[[#@LINE+1]]
_start:	nop
	movl $60,%eax
# ADDR-NEXT: elf64.s:[[#@LINE+1]]
here:	movl $0,%edi
# GDB:      Breakpoint 1, here () at {{.*}}elf64.s:[[#@LINE-1]]
# GDB-NEXT: [[#@LINE-2]] here: movl $0,%edi
# GDB:      Line [[#@LINE-3]] of "{{.*}}elf64.s" starts at address 0x401006 <here>
# ADDR-NEXT: rows.i:2
	.include "rows.i"
	syscall

# LINE:      elf64.s 14 0 x
# LINE-NEXT: elf64.s 15 0x1 x
# LINE-NEXT: elf64.s 17 0x6 x
# LINE:      rows.i 2 0xb x
# LINE-NEXT: rows.i 3 0x10 x
# LINE:      elf64.s 23 0x11 x
# LINE-NEXT: elf64.s - 0x13

# INFO:      Version: 3
# INFO:      Pointer Size: 8
# INFO:      DW_AT_producer : ruvo 1.0 x86
# INFO-NEXT: DW_AT_language : 32769 (MIPS assembler)
# INFO-NEXT: DW_AT_name : {{.*}}elf64.s
# INFO-NEXT: DW_AT_comp_dir : /
# INFO-NEXT: DW_AT_stmt_list : 0
# INFO-NEXT: DW_AT_ranges : 0
# INFO-NOT:  DW_AT_low_pc

# RAW:      DWARF Version: 3
# RAW:      The Directory Table
# RAW-NEXT: 1 {{/.*}}/dwarf
# RAW-NEXT: 2 {{/.*}}/dwarf/Inputs
# RAW:      Entry Dir Time Size Name
# RAW-NEXT: 1 1 0 0 elf64.s
# RAW-NEXT: 2 2 0 0 rows.i
# RAW:      Extended opcode 2: set Address to 0{{$}}
# RAW-NEXT: Advance Line by 13 to 14
# RAW-NEXT: Copy
# RAW-NEXT: Special opcode 25: advance Address by 1 to 0x1 and Line by 1 to 15
# RAW-NEXT: Special opcode 90: advance Address by 5 to 0x6 and Line by 2 to 17
# RAW-NEXT: Set File Name to entry 2 in the File Name Table
# RAW-NEXT: Advance Line by -15 to 2
# RAW-NEXT: Special opcode 88: advance Address by 5 to 0xb and Line by 0 to 2
# RAW-NEXT: Special opcode 89: advance Address by 5 to 0x10 and Line by 1 to 3
# RAW-NEXT: Set File Name to entry 1 in the File Name Table
# RAW-NEXT: Advance Line by 20 to 23
# RAW-NEXT: Special opcode 24: advance Address by 1 to 0x11 and Line by 0 to 23
# RAW-NEXT: Extended opcode 2: set Address to 0x13
# RAW-NEXT: Extended opcode 1: End of Sequence
# REQUIRES: binutils, gdb
