# Damaged objects: files cut short at various points and counts or sizes far
# beyond the bytes left. The report stops where the damage is met, with the
# corrupt-file or corrupt-section message on standard error and status 1; a
# count never sizes an allocation or a read beyond the file.
# RUN: rm -rf %t && split-file %s %t && python3 %S/Inputs/mkruof.py %t
# RUN: not %ruofdump %t/cutsym.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=CUTSYM --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=CUTSYM-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/cutdata.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=CUTDATA --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=CUTDATA-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/cutnumber.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=CUTNUMBER --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=CUTNUMBER-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/cutspecial.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=CUTSPECIAL --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=CUTSPECIAL-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/cutlast.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=CUTLAST --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=CUTLAST-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/hugesyms.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGESYMS --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=HUGESYMS-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/hugesyms64.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGESYMS64 --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=HUGESYMS64-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/hugesecs.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGESECS --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=HUGESECS-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/hugerelocs.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGERELOCS --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=HUGERELOCS-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/hugefile.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGEFILE --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=HUGEFILE-ERR --strict-whitespace --match-full-lines %s < %t.err
# RUN: not %ruofdump %t/hugespecial.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGESPECIAL --strict-whitespace --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=HUGESPECIAL-ERR --strict-whitespace --match-full-lines %s < %t.err

#--- base.inc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 data=0102
section name=.data attrs=adrw total=4

# Cut inside the first symbol's name.
#--- cutsym.desc
include base.inc
truncate 20
# CUTSYM:{{^$}}
# CUTSYM-NEXT:------------------------------------------------------------------------------
# CUTSYM-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# CUTSYM-NEXT:2 symbols.
# CUTSYM-NEXT:2 sections.
# CUTSYM-ERR:{{^$}}
# CUTSYM-ERR-NEXT:Object file is corrupt! Aborting.

# Cut inside the section contents.
#--- cutdata.desc
include base.inc
truncate 57
# CUTDATA:{{^$}}
# CUTDATA-NEXT:------------------------------------------------------------------------------
# CUTDATA-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# CUTDATA-NEXT:2 symbols.
# CUTDATA-NEXT:2 sections.
# CUTDATA-EMPTY:
# CUTDATA-NEXT:------------------------------------------------------------------------------
# CUTDATA-NEXT:00000027: SECTION ".text" (attributes="acrx")
# CUTDATA-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# CUTDATA-NEXT:2 Relocations present.
# CUTDATA-ERR:{{^$}}
# CUTDATA-ERR-NEXT:Section ".text" is corrupt! Aborting.

# A count byte says 4 bytes follow while only 2 remain.
#--- cutnumber.desc
include base.inc
truncate 72
# CUTNUMBER:{{^$}}
# CUTNUMBER-NEXT:------------------------------------------------------------------------------
# CUTNUMBER-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# CUTNUMBER-NEXT:2 symbols.
# CUTNUMBER-NEXT:2 sections.
# CUTNUMBER-EMPTY:
# CUTNUMBER-NEXT:------------------------------------------------------------------------------
# CUTNUMBER-NEXT:00000027: SECTION ".text" (attributes="acrx")
# CUTNUMBER-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# CUTNUMBER-NEXT:2 Relocations present.
# CUTNUMBER-EMPTY:
# CUTNUMBER-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# CUTNUMBER-NEXT:0000003c:{{ {1}$}}
# CUTNUMBER-ERR:{{^$}}
# CUTNUMBER-ERR-NEXT:Object file is corrupt! Aborting.

# Cut inside a special record's bytes.
#--- cutspecial.desc
include base.inc
truncate 77
# CUTSPECIAL:{{^$}}
# CUTSPECIAL-NEXT:------------------------------------------------------------------------------
# CUTSPECIAL-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# CUTSPECIAL-NEXT:2 symbols.
# CUTSPECIAL-NEXT:2 sections.
# CUTSPECIAL-EMPTY:
# CUTSPECIAL-NEXT:------------------------------------------------------------------------------
# CUTSPECIAL-NEXT:00000027: SECTION ".text" (attributes="acrx")
# CUTSPECIAL-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# CUTSPECIAL-NEXT:2 Relocations present.
# CUTSPECIAL-EMPTY:
# CUTSPECIAL-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# CUTSPECIAL-NEXT:0000003c: 00000001  00 32 ffffffff PC       start-4
# CUTSPECIAL-NEXT:0000004b:{{ {1}$}}
# CUTSPECIAL-ERR:{{^$}}
# CUTSPECIAL-ERR-NEXT:Section ".text" is corrupt! Aborting.

# Cut before the last byte: the last section record is incomplete.
#--- cutlast.desc
include base.inc
truncate -1
# CUTLAST:{{^$}}
# CUTLAST-NEXT:------------------------------------------------------------------------------
# CUTLAST-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# CUTLAST-NEXT:2 symbols.
# CUTLAST-NEXT:2 sections.
# CUTLAST-EMPTY:
# CUTLAST-NEXT:------------------------------------------------------------------------------
# CUTLAST-NEXT:00000027: SECTION ".text" (attributes="acrx")
# CUTLAST-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# CUTLAST-NEXT:2 Relocations present.
# CUTLAST-EMPTY:
# CUTLAST-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# CUTLAST-NEXT:0000003c: 00000001  00 32 ffffffff PC       start-4
# CUTLAST-NEXT:0000004b: special relocation type 20  with a size of 2 bytes
# CUTLAST-ERR:{{^$}}
# CUTLAST-ERR-NEXT:Object file is corrupt! Aborting.

# Symbol counts the file cannot hold, 4- and 8-byte.
#--- hugesyms.desc
header n=4 cpu=x86 symbols=0x7fffffff
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 data=0102
section name=.data attrs=adrw total=4
# HUGESYMS:{{^$}}
# HUGESYMS-NEXT:------------------------------------------------------------------------------
# HUGESYMS-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# HUGESYMS-NEXT:2147483647 symbols.
# HUGESYMS-NEXT:2 sections.
# HUGESYMS-ERR:{{^$}}
# HUGESYMS-ERR-NEXT:Object file is corrupt! Aborting.

#--- hugesyms64.desc
header n=8 cpu=x86 symbols=-1
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 data=0102
section name=.data attrs=adrw total=4
# HUGESYMS64:{{^$}}
# HUGESYMS64-NEXT:------------------------------------------------------------------------------
# HUGESYMS64-NEXT:RUOF x86 (little endian), 8 bits per byte, 8 bytes per word.
# HUGESYMS64-NEXT:18446744073709551615 symbols.
# HUGESYMS64-NEXT:2 sections.
# HUGESYMS64-ERR:{{^$}}
# HUGESYMS64-ERR-NEXT:Object file is corrupt! Aborting.

# A section count the file cannot hold: the sections there are printed.
#--- hugesecs.desc
header n=4 cpu=x86 sections=0xffffffff
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 data=0102
section name=.data attrs=adrw total=4
# HUGESECS:{{^$}}
# HUGESECS-NEXT:------------------------------------------------------------------------------
# HUGESECS-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# HUGESECS-NEXT:2 symbols.
# HUGESECS-NEXT:4294967295 sections.
# HUGESECS-EMPTY:
# HUGESECS-NEXT:------------------------------------------------------------------------------
# HUGESECS-NEXT:0000002b: SECTION ".text" (attributes="acrx")
# HUGESECS-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# HUGESECS-NEXT:2 Relocations present.
# HUGESECS-EMPTY:
# HUGESECS-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# HUGESECS-NEXT:00000040: 00000001  00 32 ffffffff PC       start-4
# HUGESECS-NEXT:0000004f: special relocation type 20  with a size of 2 bytes
# HUGESECS-EMPTY:
# HUGESECS-NEXT:------------------------------------------------------------------------------
# HUGESECS-NEXT:00000053: SECTION ".data" (attributes="adrw")
# HUGESECS-NEXT:Flags: 0         Alignment: 1      Total size: 4         File size: 0{{ {8}$}}
# HUGESECS-ERR:{{^$}}
# HUGESECS-ERR-NEXT:Object file is corrupt! Aborting.

# A relocation count the file cannot hold: what follows is read as records.
#--- hugerelocs.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff relocs=0x7fffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 data=0102
section name=.data attrs=adrw total=4
# HUGERELOCS:{{^$}}
# HUGERELOCS-NEXT:------------------------------------------------------------------------------
# HUGERELOCS-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# HUGERELOCS-NEXT:2 symbols.
# HUGERELOCS-NEXT:2 sections.
# HUGERELOCS-EMPTY:
# HUGERELOCS-NEXT:------------------------------------------------------------------------------
# HUGERELOCS-NEXT:00000027: SECTION ".text" (attributes="acrx")
# HUGERELOCS-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# HUGERELOCS-NEXT:2147483647 Relocations present.
# HUGERELOCS-EMPTY:
# HUGERELOCS-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# HUGERELOCS-NEXT:00000040: 00000001  00 32 ffffffff PC       start-4
# HUGERELOCS-NEXT:0000004f: special relocation type 20  with a size of 2 bytes
# HUGERELOCS-NEXT:00000053:{{ {1}$}}
# HUGERELOCS-ERR:{{^$}}
# HUGERELOCS-ERR-NEXT:Section ".text" is corrupt! Aborting.

# Contents longer than the file.
#--- hugefile.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff filesize=0x7fffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 data=0102
section name=.data attrs=adrw total=4
# HUGEFILE:{{^$}}
# HUGEFILE-NEXT:------------------------------------------------------------------------------
# HUGEFILE-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# HUGEFILE-NEXT:2 symbols.
# HUGEFILE-NEXT:2 sections.
# HUGEFILE-EMPTY:
# HUGEFILE-NEXT:------------------------------------------------------------------------------
# HUGEFILE-NEXT:00000027: SECTION ".text" (attributes="acrx")
# HUGEFILE-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 2147483647
# HUGEFILE-NEXT:2 Relocations present.
# HUGEFILE-ERR:{{^$}}
# HUGEFILE-ERR-NEXT:Section ".text" is corrupt! Aborting.

# A special record longer than the file.
#--- hugespecial.desc
header n=4 cpu=x86
symbol name=.text type=1 flags=3 sec=1
symbol name=start type=1 flags=8 sec=1 value=0x200 size=3
section name=.text attrs=acrx flags=1 align=4 data=e8fcffffff
reloc type=2 off=1 size=32 addend=-4 sym=2
special type=20 size=0x7fffffff
section name=.data attrs=adrw total=4
# HUGESPECIAL:{{^$}}
# HUGESPECIAL-NEXT:------------------------------------------------------------------------------
# HUGESPECIAL-NEXT:RUOF x86 (little endian), 8 bits per byte, 4 bytes per word.
# HUGESPECIAL-NEXT:2 symbols.
# HUGESPECIAL-NEXT:2 sections.
# HUGESPECIAL-EMPTY:
# HUGESPECIAL-NEXT:------------------------------------------------------------------------------
# HUGESPECIAL-NEXT:00000027: SECTION ".text" (attributes="acrx")
# HUGESPECIAL-NEXT:Flags: 1         Alignment: 4      Total size: 5         File size: 5{{ {8}$}}
# HUGESPECIAL-NEXT:2 Relocations present.
# HUGESPECIAL-EMPTY:
# HUGESPECIAL-NEXT:file offs sectoffs pos sz mask     type     symbol+addend
# HUGESPECIAL-NEXT:0000003c: 00000001  00 32 ffffffff PC       start-4
# HUGESPECIAL-NEXT:0000004b:{{ {1}$}}
# HUGESPECIAL-ERR:{{^$}}
# HUGESPECIAL-ERR-NEXT:Section ".text" is corrupt! Aborting.
