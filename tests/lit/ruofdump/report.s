# Reports of well-formed objects in each number width (2, 4 and 8 bytes) and
# byte order, as the assemblers' object writer lays them out.
# RUN: rm -rf %t && split-file %s %t && python3 %S/Inputs/mkruof.py %t
# RUN: %ruofdump %t/x86.o | FileCheck --check-prefix=X86 --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/x64.o | FileCheck --check-prefix=X64 --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/z80.o | FileCheck --check-prefix=Z80 --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/m6800.o | FileCheck --check-prefix=M6800 --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/m6502.o | FileCheck --check-prefix=M6502 --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/empty.o | FileCheck --check-prefix=EMPTY --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/one.o | FileCheck --check-prefix=ONE --strict-whitespace --match-full-lines %s
# Nothing goes to standard error after a complete report.
# RUN: %ruofdump %t/x86.o > %t.out 2> %t.err && count 0 < %t.err

# 32-bit x86: section symbols, every symbol kind and binding, sections of
# several flags with and without contents and relocations.
#--- x86.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=.data type=1 flags=3 sec=2
symbol name=.bss type=1 flags=3 sec=3
symbol name=averyverylongname type=1 flags=3 sec=4
symbol name=main type=1 flags=0xa sec=1 value=0 size=0x10
symbol name=table type=1 flags=0x1001 sec=2 value=4 size=0x80
symbol name=ext type=2 flags=0x400
symbol name=weakglob type=1 flags=0x48 sec=1 value=0xc
symbol name=buf type=1 flags=0x20 value=8 size=0x1000
symbol name=limit type=3 flags=0x800 value=0x12345
symbol name=src.s type=1 flags=4
symbol name=stray type=1 flags=5 sec=9 value=-1 size=0x123456789
symbol name=odd type=7 flags=0x87
section name=.text attrs=acrx flags=1 align=16 total=16 data=e800000000b8ffffffffc3
reloc type=2 off=1 size=32 addend=-4 sym=7
reloc type=1 off=6 size=32 addend=4 sym=2
section name=.data attrs=adrw flags=0x9 align=4 total=300 data=0102030405060708
reloc type=1 off=4 size=32 addend=0 sym=5
section name=.bss attrs=aurw flags=0x4 align=32 total=0x1000 filesize=0
section name=averyverylongname attrs="" flags=0x7f align=0
# X86:{{^$}}
# X86-NEXT:------------------------------------------------------------------------------
# X86-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# X86-NEXT:13 symbols.
# X86-NEXT:4 sections.
# X86-EMPTY:
# X86-NEXT:------------------------------------------------------------------------------
# X86-NEXT:000000c7: SECTION ".text" (attributes="acrx")
# X86-NEXT:Flags: 1         Alignment: 16     Total size: 16        File size: 11{{ {7}$}}
# X86-NEXT:2 Relocations present.
# X86-EMPTY:
# X86-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# X86-NEXT:000000e2: 00000001  00 32 ffffffff PC       ext-4
# X86-NEXT:000000f1: 00000006  00 32 ffffffff ABS      .data+4
# X86-EMPTY:
# X86-NEXT:------------------------------------------------------------------------------
# X86-NEXT:000000fc: SECTION ".data" (attributes="adrw")
# X86-NEXT:Flags: 9         Alignment: 4      Total size: 300       File size: 8{{ {8}$}}
# X86-NEXT:1 Relocation present.
# X86-EMPTY:
# X86-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# X86-NEXT:00000118: 00000004  00 32 ffffffff ABS      main+0
# X86-EMPTY:
# X86-NEXT:------------------------------------------------------------------------------
# X86-NEXT:00000123: SECTION ".bss" (attributes="aurw")
# X86-NEXT:Flags: 4         Alignment: 32     Total size: 4096      File size: 0{{ {8}$}}
# X86-EMPTY:
# X86-NEXT:------------------------------------------------------------------------------
# X86-NEXT:00000136: SECTION "averyverylongname" (attributes="")
# X86-NEXT:Flags: 7f        Alignment: 0      Total size: 0         File size: 0{{ {8}$}}
# X86-EMPTY:
# X86-EMPTY:
# X86-NEXT:------------------------------------------------------------------------------
# X86-NEXT:SYMBOL TABLE
# X86-NEXT:file offs bind size     type def      value    name
# X86-NEXT:0000000d: LOCL 00000000 sect    .text        0 .text
# X86-NEXT:00000018: LOCL 00000000 sect    .data        0 .data
# X86-NEXT:00000023: LOCL 00000000 sect     .bss        0 .bss
# X86-NEXT:0000002d: LOCL 00000000 sect averyver        0 averyverylongname
# X86-NEXT:00000044: GLOB 00000010 func    .text        0 main
# X86-NEXT:0000004e: LOCL 00000080 obj     .data        4 table
# X86-NEXT:00000061: LOCL 00000000         *UND*        0 ext
# X86-NEXT:0000006e: WEAK 00000000         .text        c weakglob
# X86-NEXT:0000007c: COMM 00001000           ???        8 buf
# X86-NEXT:00000089: LOCL 00000000         *ABS*    12345 limit
# X86-NEXT:0000009c: LOCL 00000000 file      ???        0 src.s
# X86-NEXT:000000a7: LOCL 23456789 ???       ??? ffffffff stray
# X86-NEXT:000000ba: LOCL 00000000 ???       ???        0 odd

# 64-bit x86: offsets, masks and values keep all 64 bits; negative addends.
#--- x64.desc
header n=8 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=puts type=2 flags=0x400
symbol name=high type=1 flags=0x8 sec=1 value=0xffffffff80000000 size=0x100000010
section name=.text attrs=acrx flags=1 align=16 total=0x100000000 data=488d0500000000e800000000
reloc type=2 off=3 size=32 mask=-1 addend=-4 sym=1
reloc type=7 off=8 size=32 mask=-1 addend=-4 sym=2
reloc type=1 off=0xfffffff8 size=64 mask=-1 addend=0x7fffffffffffffff sym=3
# X64:{{^$}}
# X64-NEXT:------------------------------------------------------------------------------
# X64-NEXT:RUOF x86 (little endian), 8 bits per byte, 8 bytes per word.
# X64-NEXT:3 symbols.
# X64-NEXT:1 section.
# X64-EMPTY:
# X64-NEXT:------------------------------------------------------------------------------
# X64-NEXT:00000044: SECTION ".text" (attributes="acrx")
# X64-NEXT:Flags: 1         Alignment: 16     Total size: 4294967296 File size: 12{{ {7}$}}
# X64-NEXT:3 Relocations present.
# X64-EMPTY:
# X64-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# X64-NEXT:00000068: 00000003  00 32 ffffffffffffffff PC       .text-4
# X64-NEXT:0000007f: 00000008  00 32 ffffffffffffffff PLT      puts-4
# X64-NEXT:00000096: fffffff8  00 64 ffffffffffffffff ABS      high+9223372036854775807
# X64-EMPTY:
# X64-EMPTY:
# X64-NEXT:------------------------------------------------------------------------------
# X64-NEXT:SYMBOL TABLE
# X64-NEXT:file offs bind size     type def      value    name
# X64-NEXT:0000000d: LOCL 00000000 sect    .text        0 .text
# X64-NEXT:00000018: LOCL 00000000         *UND*        0 puts
# X64-NEXT:0000002a: GLOB 00000010         .text ffffffff80000000 high

# z80 family: 16-bit numbers, so addends and masks are sign-extended from 16 bits.
#--- z80.desc
header n=2 cpu=Rabbit3000
symbol name=CODE type=1 flags=3 sec=1
symbol name=loop type=1 flags=0 sec=1 value=0x8000
symbol name=far type=2 flags=0x400
section name=CODE attrs=acrwx flags=0x11 align=1 total=0x9000 data=c30000cd0000
reloc type=1 off=1 size=16 mask=0xffff addend=0x8000 sym=1
reloc type=1 off=4 size=16 mask=-1 addend=-2 sym=3
# Z80:{{^$}}
# Z80-NEXT:------------------------------------------------------------------------------
# Z80-NEXT:RUOF Rabbit3000 (little endian), 8 bits per byte, 2 bytes per word.
# Z80-NEXT:3 symbols.
# Z80-NEXT:1 section.
# Z80-EMPTY:
# Z80-NEXT:------------------------------------------------------------------------------
# Z80-NEXT:00000035: SECTION "CODE" (attributes="acrwx")
# Z80-NEXT:Flags: 11        Alignment: 1      Total size: 36864     File size: 6{{ {8}$}}
# Z80-NEXT:2 Relocations present.
# Z80-EMPTY:
# Z80-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# Z80-NEXT:0000004d: 00000001  00 16     ffff ABS      CODE-32768
# Z80-NEXT:00000058: 00000004  00 16     ffff ABS      far-2
# Z80-EMPTY:
# Z80-EMPTY:
# Z80-NEXT:------------------------------------------------------------------------------
# Z80-NEXT:SYMBOL TABLE
# Z80-NEXT:file offs bind size     type def      value    name
# Z80-NEXT:00000014: LOCL 00000000 sect     CODE        0 CODE
# Z80-NEXT:0000001e: LOCL 00000000          CODE     8000 loop
# Z80-NEXT:0000002a: LOCL 00000000         *UND*        0 far

# 6800: big-endian contents are printed the same way.
#--- m6800.desc
header endian=1 n=2 cpu=6800
symbol name=CODE type=1 flags=3 sec=1
symbol name=vec type=1 flags=0x8 sec=1 value=0xfffe size=2
section name=CODE attrs=acrwx flags=1 align=1 total=5 data=bdfffe7e12
reloc type=1 off=1 size=16 addend=0xfffe sym=1
reloc type=1 off=4 bitoff=0 size=8 mask=0xff00 addend=0x1234 sym=1
# M6800:{{^$}}
# M6800-NEXT:------------------------------------------------------------------------------
# M6800-NEXT:RUOF 6800 (big endian), 8 bits per byte, 2 bytes per word.
# M6800-NEXT:2 symbols.
# M6800-NEXT:1 section.
# M6800-EMPTY:
# M6800-NEXT:------------------------------------------------------------------------------
# M6800-NEXT:00000023: SECTION "CODE" (attributes="acrwx")
# M6800-NEXT:Flags: 1         Alignment: 1      Total size: 5         File size: 5{{ {8}$}}
# M6800-NEXT:2 Relocations present.
# M6800-EMPTY:
# M6800-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# M6800-NEXT:00000038: 00000001  00 16     ffff ABS      CODE-2
# M6800-NEXT:00000043: 00000004  00 08     ff00 ABS      CODE+4660
# M6800-EMPTY:
# M6800-EMPTY:
# M6800-NEXT:------------------------------------------------------------------------------
# M6800-NEXT:SYMBOL TABLE
# M6800-NEXT:file offs bind size     type def      value    name
# M6800-NEXT:0000000e: LOCL 00000000 sect     CODE        0 CODE
# M6800-NEXT:00000018: GLOB 00000002          CODE     fffe vec

# 6502: byte-selection relocations of 8 bits with the masks 0xff and 0xff00.
#--- m6502.desc
header n=2 cpu=6502
symbol name=CODE type=1 flags=3 sec=1
symbol name=msg type=2 flags=0x400
section name=CODE attrs=acrwx flags=1 align=1 total=4 data=a900a200
reloc type=1 off=1 size=8 mask=0xff sym=2
reloc type=1 off=3 size=8 mask=0xff00 sym=2
# M6502:{{^$}}
# M6502-NEXT:------------------------------------------------------------------------------
# M6502-NEXT:RUOF 6502 (little endian), 8 bits per byte, 2 bytes per word.
# M6502-NEXT:2 symbols.
# M6502-NEXT:1 section.
# M6502-EMPTY:
# M6502-NEXT:------------------------------------------------------------------------------
# M6502-NEXT:00000023: SECTION "CODE" (attributes="acrwx")
# M6502-NEXT:Flags: 1         Alignment: 1      Total size: 4         File size: 4{{ {8}$}}
# M6502-NEXT:2 Relocations present.
# M6502-EMPTY:
# M6502-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# M6502-NEXT:00000037: 00000001  00 08       ff ABS      msg+0
# M6502-NEXT:00000040: 00000003  00 08     ff00 ABS      msg+0
# M6502-EMPTY:
# M6502-EMPTY:
# M6502-NEXT:------------------------------------------------------------------------------
# M6502-NEXT:SYMBOL TABLE
# M6502-NEXT:file offs bind size     type def      value    name
# M6502-NEXT:0000000e: LOCL 00000000 sect     CODE        0 CODE
# M6502-NEXT:00000018: LOCL 00000000         *UND*        0 msg

# No sections and no symbols: the header alone, counts in the plural.
#--- empty.desc
header n=4 cpu=x86
# EMPTY:{{^$}}
# EMPTY-NEXT:------------------------------------------------------------------------------
# EMPTY-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# EMPTY-NEXT:0 symbols.
# EMPTY-NEXT:0 sections.
# EMPTY-NOT:{{.}}

# One symbol and two sections: singular and plural; empty sections.
#--- one.desc
header n=4 cpu=z80
symbol name=A type=1 flags=3 sec=1
section name=A attrs=a
section name=B attrs=a
# ONE:{{^$}}
# ONE-NEXT:------------------------------------------------------------------------------
# ONE-NEXT:RUOF z80 (little endian), 8 bits per byte, 4 bytes per word.
# ONE-NEXT:1 symbol.
# ONE-NEXT:2 sections.
# ONE-EMPTY:
# ONE-NEXT:------------------------------------------------------------------------------
# ONE-NEXT:00000014: SECTION "A" (attributes="a")
# ONE-NEXT:Flags: 0         Alignment: 1      Total size: 0         File size: 0{{ {8}$}}
# ONE-EMPTY:
# ONE-NEXT:------------------------------------------------------------------------------
# ONE-NEXT:0000001d: SECTION "B" (attributes="a")
# ONE-NEXT:Flags: 0         Alignment: 1      Total size: 0         File size: 0{{ {8}$}}
# ONE-EMPTY:
# ONE-EMPTY:
# ONE-NEXT:------------------------------------------------------------------------------
# ONE-NEXT:SYMBOL TABLE
# ONE-NEXT:file offs bind size     type def      value    name
# ONE-NEXT:0000000d: LOCL 00000000 sect        A        0 A
