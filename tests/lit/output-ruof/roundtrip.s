# Round trips through ruofdump in 32- and 64-bit form: section symbols first,
# labels, imports, commons, absolute symbols; relocations at their offsets in
# the section (alignment applied from 0), a reference through the current-pc
# label written against the section symbol with its addend unchanged; file
# size stopping before trailing zero space, a nonzero fill written out.
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -Fruof -o %t/rt.o %t/rt.s
# RUN: %ruofdump %t/rt.o | FileCheck --check-prefixes=COMMON,X32 --match-full-lines %s
# RUN: %ruvo_x86 -quiet -m64 -Fruof -o %t/rt64.o %t/rt.s
# RUN: %ruofdump %t/rt64.o | FileCheck --check-prefixes=COMMON,X64 --match-full-lines %s

# COMMON:{{^$}}
# COMMON-NEXT: ------------------------------------------------------------------------------
# X32-NEXT: RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# X64-NEXT: RUOF x86 (little endian), 8 bits per byte, 8 bytes per word.
# COMMON-NEXT: 10 symbols.
# COMMON-NEXT: 4 sections.
# COMMON-EMPTY:
# COMMON-NEXT: ------------------------------------------------------------------------------
# X32-NEXT: 00000082: SECTION ".text" (attributes="acrx")
# X64-NEXT: 00000092: SECTION ".text" (attributes="acrx")
# COMMON-NEXT: Flags: 1         Alignment: 8      Total size: 24        File size: 24
# COMMON-NEXT: 4 Relocations present.
# COMMON-EMPTY:
# COMMON-NEXT: file offs sectoffs pos sz mask     type     symbol+addend
# X32-NEXT: 000000aa: 00000001  00 32 ffffffff PC       ext-4
# X64-NEXT: 000000ba: 00000001  00 32 ffffffffffffffff PC       ext-4
# X32-NEXT: 000000b9: 00000006  00 32 ffffffff ABS      data1+0
# X64-NEXT: 000000d1: 00000006  00 32 ffffffffffffffff ABS      data1+0
# X32-NEXT: 000000c4: 00000010  00 32 ffffffff ABS      .text+16
# X64-NEXT: 000000e0: 00000010  00 32 ffffffffffffffff ABS      .text+16
# X32-NEXT: 000000cf: 00000014  00 32 ffffffff ABS      here+20
# X64-NEXT: 000000ef: 00000014  00 32 ffffffffffffffff ABS      here+20
# COMMON-EMPTY:
# COMMON-NEXT: ------------------------------------------------------------------------------
# X32-NEXT: 000000da: SECTION ".data" (attributes="adrw")
# X64-NEXT: 000000fe: SECTION ".data" (attributes="adrw")
# COMMON-NEXT: Flags: 1         Alignment: 1      Total size: 16        File size: 8
# COMMON-NEXT: 1 Relocation present.
# COMMON-EMPTY:
# COMMON-NEXT: file offs sectoffs pos sz mask     type     symbol+addend
# X32-NEXT: 000000f2: 00000004  00 32 ffffffff ABS      ext-8
# X64-NEXT: 00000116: 00000004  00 32 ffffffffffffffff ABS      ext-8
# COMMON-EMPTY:
# COMMON-NEXT: ------------------------------------------------------------------------------
# X32-NEXT: 00000101: SECTION ".bss" (attributes="aurw")
# X64-NEXT: 0000012d: SECTION ".bss" (attributes="aurw")
# COMMON-NEXT: Flags: 0         Alignment: 1      Total size: 16        File size: 0
# COMMON-EMPTY:
# COMMON-NEXT: ------------------------------------------------------------------------------
# X32-NEXT: 00000110: SECTION "fill" (attributes="")
# X64-NEXT: 0000013c: SECTION "fill" (attributes="")
# COMMON-NEXT: Flags: 0         Alignment: 1      Total size: 4         File size: 4
# COMMON-EMPTY:
# COMMON-EMPTY:
# COMMON-NEXT: ------------------------------------------------------------------------------
# COMMON-NEXT: SYMBOL TABLE
# COMMON-NEXT: file offs bind size     type def      value    name
# COMMON-NEXT: 0000000d: LOCL 00000000 sect    .text        0 .text
# COMMON-NEXT: 00000018: LOCL 00000000 sect    .data        0 .data
# COMMON-NEXT: 00000023: LOCL 00000000 sect     .bss        0 .bss
# COMMON-NEXT: 0000002d: LOCL 00000000 sect     fill        0 fill
# COMMON-NEXT: 00000037: COMM 00000020 obj     *UND*        1 cbuf
# COMMON-NEXT: 00000041: GLOB 00000000         *ABS*    12345 big
# X32-NEXT: 0000004e: LOCL 00000000         .text       10 here
# X64-NEXT: 00000052: LOCL 00000000         .text       10 here
# X32-NEXT: 0000005c: LOCL 00000000         .data        0 data1
# X64-NEXT: 00000064: LOCL 00000000         .data        0 data1
# X32-NEXT: 0000006b: LOCL 00000000         *UND*        0 ext
# X64-NEXT: 00000077: LOCL 00000000         *UND*        0 ext
# X32-NEXT: 00000078: GLOB 00000000         .text        0 main
# X64-NEXT: 00000088: GLOB 00000000         .text        0 main

#--- rt.s
.text
.globl main
main:
	call ext
	movl $data1, %eax
	ret
.p2align 3
here:
	.long .
	.long here+4
.data
data1:
	.long 200
	.long ext-8
	.space 8
.section .bss
	.space 16
.section fill
	.space 4,0xee
.globl big
.set big, 0x12345
.comm cbuf, 32
