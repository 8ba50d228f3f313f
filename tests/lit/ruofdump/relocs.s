# Relocation records: every type name, the checks of a standard record (each
# failed one prints its line and the dump goes on), special records, and the
# special records that stop the dump.
# RUN: rm -rf %t && split-file %s %t && python3 %S/Inputs/mkruof.py %t
# RUN: %ruofdump %t/types.o | FileCheck --check-prefix=TYPES --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/checks.o | FileCheck --check-prefix=CHECKS --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/checks64.o | FileCheck --check-prefix=CHECKS64 --strict-whitespace --match-full-lines %s
# RUN: %ruofdump %t/be16.o | FileCheck --check-prefix=BE16 --strict-whitespace --match-full-lines %s
# A negative special size is reported on standard output and ends the run.
# RUN: not %ruofdump %t/badspecial.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=BADSPECIAL --strict-whitespace --match-full-lines %s < %t.out
# RUN: count 0 < %t.err
# A special record longer than the file: the section is corrupt.
# RUN: not %ruofdump %t/longspecial.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=LONGSPECIAL --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=LONGSPECIAL-ERR --strict-whitespace --match-full-lines %s < %t.err

# Types 0 to 16 by name; 17 is a standard record with no name.
#--- types.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=lbl type=1 flags=8 sec=1 value=4
symbol name=" *current pc" type=1 sec=1 value=8
section name=.text attrs=acrx flags=1 align=4 total=32 data=00000000
reloc type=0 off=0 size=8 mask=0xff addend=0 sym=2
reloc type=1 off=1 size=8 mask=0xff addend=1 sym=2
reloc type=2 off=2 size=8 mask=0xff addend=2 sym=2
reloc type=3 off=3 size=8 mask=0xff addend=3 sym=2
reloc type=4 off=4 size=8 mask=0xff addend=4 sym=2
reloc type=5 off=5 size=8 mask=0xff addend=5 sym=2
reloc type=6 off=6 size=8 mask=0xff addend=6 sym=2
reloc type=7 off=7 size=8 mask=0xff addend=7 sym=2
reloc type=8 off=8 size=8 mask=0xff addend=8 sym=2
reloc type=9 off=9 size=8 mask=0xff addend=9 sym=2
reloc type=10 off=10 size=8 mask=0xff addend=10 sym=2
reloc type=11 off=11 size=8 mask=0xff addend=11 sym=2
reloc type=12 off=12 size=8 mask=0xff addend=12 sym=2
reloc type=13 off=13 size=8 mask=0xff addend=13 sym=2
reloc type=14 off=14 size=8 mask=0xff addend=14 sym=2
reloc type=15 off=15 size=8 mask=0xff addend=15 sym=2
reloc type=16 off=16 size=8 mask=0xff addend=16 sym=2
reloc type=17 off=17 size=8 mask=0xff addend=17 sym=2
# TYPES:{{^$}}
# TYPES-NEXT:------------------------------------------------------------------------------
# TYPES-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# TYPES-NEXT:3 symbols.
# TYPES-NEXT:1 section.
# TYPES-EMPTY:
# TYPES-NEXT:------------------------------------------------------------------------------
# TYPES-NEXT:00000033: SECTION ".text" (attributes="acrx")
# TYPES-NEXT:Flags: 1         Alignment: 4      Total size: 32        File size: 4{{ {8}$}}
# TYPES-NEXT:18 Relocations present.
# TYPES-EMPTY:
# TYPES-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# TYPES-NEXT:00000047: 00000000  00 08       ff NONE     lbl+0
# TYPES-NEXT:00000052: 00000001  00 08       ff ABS      lbl+1
# TYPES-NEXT:0000005d: 00000002  00 08       ff PC       lbl+2
# TYPES-NEXT:00000068: 00000003  00 08       ff GOT      lbl+3
# TYPES-NEXT:00000073: 00000004  00 08       ff GOTPC    lbl+4
# TYPES-NEXT:0000007e: 00000005  00 08       ff GOTOFF   lbl+5
# TYPES-NEXT:00000089: 00000006  00 08       ff GLOBDAT  lbl+6
# TYPES-NEXT:00000094: 00000007  00 08       ff PLT      lbl+7
# TYPES-NEXT:0000009f: 00000008  00 08       ff PLTPC    lbl+8
# TYPES-NEXT:000000aa: 00000009  00 08       ff PLTOFF   lbl+9
# TYPES-NEXT:000000b5: 0000000a  00 08       ff SD       lbl+10
# TYPES-NEXT:000000c0: 0000000b  00 08       ff UABS     lbl+11
# TYPES-NEXT:000000cb: 0000000c  00 08       ff LOCALPC  lbl+12
# TYPES-NEXT:000000d6: 0000000d  00 08       ff LOADREL  lbl+13
# TYPES-NEXT:000000e1: 0000000e  00 08       ff COPY     lbl+14
# TYPES-NEXT:000000ec: 0000000f  00 08       ff JMPSLOT  lbl+15
# TYPES-NEXT:000000f7: 00000010  00 08       ff SECOFF   lbl+16
# TYPES-NEXT:00000102: 00000011  00 08       ff ???      lbl+17
# TYPES-EMPTY:
# TYPES-EMPTY:
# TYPES-NEXT:------------------------------------------------------------------------------
# TYPES-NEXT:SYMBOL TABLE
# TYPES-NEXT:file offs bind size     type def      value    name
# TYPES-NEXT:0000000d: LOCL 00000000 sect    .text        0 .text
# TYPES-NEXT:00000018: GLOB 00000000         .text        4 lbl

# 32-bit records: only the low byte of the type counts; a " *current pc"
# symbol shows the section's name; the checks in their order; special records.
#--- checks.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=lbl type=1 flags=8 sec=1 value=4
symbol name=" *current pc" type=1 sec=1 value=8
section name=.text attrs=acrx flags=1 align=4 total=32 data=00000000
reloc type=0x101 off=0 size=32 sym=2
reloc type=2 off=4 size=32 addend=-4 sym=3
reloc type=1 off=8 bitoff=4 size=4 mask=0xf0 addend=1 sym=1
reloc type=1 off=28 bitoff=0 size=32 sym=1
reloc type=1 off=32 size=8 sym=1
reloc type=1 off=31 bitoff=8 size=8 sym=1
reloc type=1 off=-1 size=8 sym=1
reloc type=1 off=40 size=99 sym=0
reloc type=1 off=0 size=8 sym=0
reloc type=1 off=0 size=8 sym=4
reloc type=1 off=0 size=33 sym=1
reloc type=1 off=0 bitoff=8 size=32 sym=1
reloc type=1 off=0 bitoff=1 size=32 sym=1
special type=18 data=aabbcc
special type=0xff
special type=0x112 data=00
special type=0x2345 size=raw:80
reloc type=1 off=16 size=16 mask=0xffff sym=2
section name=.data attrs=adrw total=4 relocs=0 data=01020304
# CHECKS:{{^$}}
# CHECKS-NEXT:------------------------------------------------------------------------------
# CHECKS-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# CHECKS-NEXT:3 symbols.
# CHECKS-NEXT:2 sections.
# CHECKS-EMPTY:
# CHECKS-NEXT:------------------------------------------------------------------------------
# CHECKS-NEXT:00000033: SECTION ".text" (attributes="acrx")
# CHECKS-NEXT:Flags: 1         Alignment: 4      Total size: 32        File size: 4{{ {8}$}}
# CHECKS-NEXT:18 Relocations present.
# CHECKS-EMPTY:
# CHECKS-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# CHECKS-NEXT:00000047: 00000000  00 32 ffffffff ABS      lbl+0
# CHECKS-NEXT:00000056: 00000004  00 32 ffffffff PC       .text-4
# CHECKS-NEXT:00000065: 00000008  04 04       f0 ABS      .text+1
# CHECKS-NEXT:00000070: 0000001c  00 32 ffffffff ABS      .text+0
# CHECKS-NEXT:0000007b: offset 0x20 is outside of section!
# CHECKS-NEXT:00000086: offset 0x20 is outside of section!
# CHECKS-NEXT:00000091: offset 0xffffffff is outside of section!
# CHECKS-NEXT:000000a0: offset 0x28 is outside of section!
# CHECKS-NEXT:000000ab: symbol index 0 is illegal!
# CHECKS-NEXT:000000b6: symbol index 4 is illegal!
# CHECKS-NEXT:000000c1: size of 33 bits is illegal!
# CHECKS-NEXT:000000cc: bit field start=8, size=32 doesn't fit into target address type (32 bits)!
# CHECKS-NEXT:000000d7: bit field start=1, size=32 doesn't fit into target address type (32 bits)!
# CHECKS-NEXT:000000e2: special relocation type 18  with a size of 3 bytes
# CHECKS-NEXT:000000e7: special relocation type 255 with a size of 0 bytes
# CHECKS-NEXT:000000ed: special relocation type 18  with a size of 1 bytes
# CHECKS-NEXT:000000f4: special relocation type 69  with a size of 0 bytes
# CHECKS-NEXT:000000fa: 00000010  00 16     ffff ABS      lbl+0
# CHECKS-EMPTY:
# CHECKS-NEXT:------------------------------------------------------------------------------
# CHECKS-NEXT:00000105: SECTION ".data" (attributes="adrw")
# CHECKS-NEXT:Flags: 0         Alignment: 1      Total size: 4         File size: 4{{ {8}$}}
# CHECKS-EMPTY:
# CHECKS-EMPTY:
# CHECKS-NEXT:------------------------------------------------------------------------------
# CHECKS-NEXT:SYMBOL TABLE
# CHECKS-NEXT:file offs bind size     type def      value    name
# CHECKS-NEXT:0000000d: LOCL 00000000 sect    .text        0 .text
# CHECKS-NEXT:00000018: GLOB 00000000         .text        4 lbl

# 64-bit records: negative offsets, bit offsets, sizes and symbol indexes;
# an offset sum that wraps is outside too.
#--- checks64.desc
header n=8 cpu=x86
symbol name=.text type=1 flags=3 sec=1
section name=.text attrs=acrx total=0x7fffffffffffffff
reloc type=1 off=-1 size=64 sym=1
reloc type=1 off=4 bitoff=-8 size=8 sym=1
reloc type=1 off=4 size=-1 sym=1
reloc type=1 off=0x7ffffffffffffffe bitoff=0x7fffffffffffffff size=8 sym=1
reloc type=1 off=0x7ffffffffffffff0 bitoff=56 size=8 mask=0xff00000000000000 addend=-0x8000000000000000 sym=1
reloc type=12 off=0 size=64 sym=0x7fffffffffffffff
reloc type=12 off=0 size=64 sym=-1
# CHECKS64:{{^$}}
# CHECKS64-NEXT:------------------------------------------------------------------------------
# CHECKS64-NEXT:RUOF x86 (little endian), 8 bits per byte, 8 bytes per word.
# CHECKS64-NEXT:1 symbol.
# CHECKS64-NEXT:1 section.
# CHECKS64-EMPTY:
# CHECKS64-NEXT:------------------------------------------------------------------------------
# CHECKS64-NEXT:00000018: SECTION ".text" (attributes="acrx")
# CHECKS64-NEXT:Flags: 0         Alignment: 1      Total size: 9223372036854775807 File size: 0{{ {8}$}}
# CHECKS64-NEXT:7 Relocations present.
# CHECKS64-EMPTY:
# CHECKS64-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# CHECKS64-NEXT:00000030: offset 0xffffffffffffffff is outside of section!
# CHECKS64-NEXT:00000047: bit field start=-8, size=8 doesn't fit into target address type (64 bits)!
# CHECKS64-NEXT:0000005e: size of -1 bits is illegal!
# CHECKS64-NEXT:00000075: offset 0x8ffffffffffffffd is outside of section!
# CHECKS64-NEXT:00000094: 7ffffffffffffff0  56 08 ff00000000000000 ABS      .text-9223372036854775808
# CHECKS64-NEXT:000000b3: symbol index 9223372036854775807 is illegal!
# CHECKS64-NEXT:000000ca: symbol index -1 is illegal!
# CHECKS64-EMPTY:
# CHECKS64-EMPTY:
# CHECKS64-NEXT:------------------------------------------------------------------------------
# CHECKS64-NEXT:SYMBOL TABLE
# CHECKS64-NEXT:file offs bind size     type def      value    name
# CHECKS64-NEXT:0000000d: LOCL 00000000 sect    .text        0 .text

# 16-bit big-endian records: fields wider than 16 bits are illegal.
#--- be16.desc
header endian=1 n=2 cpu=6800
symbol name=CODE type=1 flags=3 sec=1
section name=CODE attrs=acrwx total=4 data=7e000012
reloc type=1 off=1 size=17 sym=1
reloc type=1 off=1 bitoff=1 size=16 sym=1
reloc type=1 off=1 size=16 addend=0x7fff sym=1
# BE16:{{^$}}
# BE16-NEXT:------------------------------------------------------------------------------
# BE16-NEXT:RUOF 6800 (big endian), 8 bits per byte, 2 bytes per word.
# BE16-NEXT:1 symbol.
# BE16-NEXT:1 section.
# BE16-EMPTY:
# BE16-NEXT:------------------------------------------------------------------------------
# BE16-NEXT:00000018: SECTION "CODE" (attributes="acrwx")
# BE16-NEXT:Flags: 0         Alignment: 1      Total size: 4         File size: 4{{ {8}$}}
# BE16-NEXT:3 Relocations present.
# BE16-EMPTY:
# BE16-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# BE16-NEXT:0000002c: size of 17 bits is illegal!
# BE16-NEXT:00000035: bit field start=1, size=16 doesn't fit into target address type (16 bits)!
# BE16-NEXT:0000003e: 00000001  00 16     ffff ABS      CODE+32767
# BE16-EMPTY:
# BE16-EMPTY:
# BE16-NEXT:------------------------------------------------------------------------------
# BE16-NEXT:SYMBOL TABLE
# BE16-NEXT:file offs bind size     type def      value    name
# BE16-NEXT:0000000e: LOCL 00000000 sect     CODE        0 CODE

#--- badspecial.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
section name=.text attrs=acrx total=4 relocs=2
special type=20 size=-1
raw 00
# BADSPECIAL:{{^$}}
# BADSPECIAL-NEXT:------------------------------------------------------------------------------
# BADSPECIAL-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# BADSPECIAL-NEXT:1 symbol.
# BADSPECIAL-NEXT:1 section.
# BADSPECIAL-EMPTY:
# BADSPECIAL-NEXT:------------------------------------------------------------------------------
# BADSPECIAL-NEXT:00000018: SECTION ".text" (attributes="acrx")
# BADSPECIAL-NEXT:Flags: 0         Alignment: 1      Total size: 4         File size: 0{{ {8}$}}
# BADSPECIAL-NEXT:2 Relocations present.
# BADSPECIAL-EMPTY:
# BADSPECIAL-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# BADSPECIAL-NEXT:00000028: Bad special relocation size (-1)!

#--- longspecial.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
section name=.text attrs=acrx total=4 relocs=2
special type=20 size=3 data=0102
# LONGSPECIAL:{{^$}}
# LONGSPECIAL-NEXT:------------------------------------------------------------------------------
# LONGSPECIAL-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# LONGSPECIAL-NEXT:1 symbol.
# LONGSPECIAL-NEXT:1 section.
# LONGSPECIAL-EMPTY:
# LONGSPECIAL-NEXT:------------------------------------------------------------------------------
# LONGSPECIAL-NEXT:00000018: SECTION ".text" (attributes="acrx")
# LONGSPECIAL-NEXT:Flags: 0         Alignment: 1      Total size: 4         File size: 0{{ {8}$}}
# LONGSPECIAL-NEXT:2 Relocations present.
# LONGSPECIAL-EMPTY:
# LONGSPECIAL-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# LONGSPECIAL-NEXT:00000028:{{ {1}$}}
# LONGSPECIAL-ERR:{{^$}}
# LONGSPECIAL-ERR-NEXT:Section ".text" is corrupt! Aborting.
