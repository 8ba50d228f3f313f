# RUOF objects byte for byte: header, section symbols ahead of the others,
# packed numbers (one byte up to 127, else 0x80+n and n bytes), contents
# that stop after the last initialised byte, relocation records.
# RUN: rm -rf %t && split-file %s %t

# No section and no symbol to write (internal symbols never are): the
# header ends with two zero counts.
# RUN: %ruvo_x86 -quiet -Fruof -o %t/none.o %t/none.s
# RUN: od -An -tx1 -v -w256 %t/none.o | FileCheck --check-prefix=NONE --match-full-lines %s
# NONE: 52 55 4f 46 02 08 04 78 38 36 00 00 00
# RUN: %ruvo_x86 -quiet -Fruof -m64 -o %t/none64.o %t/none.s
# RUN: od -An -tx1 -v -w256 %t/none64.o | FileCheck --check-prefix=NONE64 --match-full-lines %s
# NONE64: 52 55 4f 46 02 08 08 78 38 36 00 00 00

# One byte and a label at 200: the value in the long form.
# RUN: %ruvo_x86 -quiet -Fruof -o %t/one.o %t/one.s
# RUN: od -An -tx1 -v -w256 %t/one.o | FileCheck --check-prefix=ONE --match-full-lines %s
# ONE: 52 55 4f 46 02 08 04 78 38 36 00 01 02 2e 74 65 78 74 00 01 03 01 00 00 6c 00 01 08 01 84 c8 00 00 00 00 2e 74 65 78 74 00 61 63 72 78 00 01 01 84 c8 00 00 00 00 01 01

# A relocation with the default mask: 0x84 and four 0xff bytes, or 0x88 and
# eight once 64-bit code is selected.
# RUN: %ruvo_x86 -quiet -Fruof -o %t/ext.o %t/ext.s
# RUN: od -An -tx1 -v -w256 %t/ext.o | FileCheck --check-prefix=EXT --match-full-lines %s
# EXT: 52 55 4f 46 02 08 04 78 38 36 00 01 02 2e 74 65 78 74 00 01 03 01 00 00 65 78 74 00 02 84 00 44 00 00 00 00 00 2e 74 65 78 74 00 61 63 72 78 00 00 01 08 01 08 01 02 03 04 00 00 00 00 01 04 00 20 84 ff ff ff ff 00 02
# RUN: %ruvo_x86 -quiet -Fruof -m64 -o %t/ext64.o %t/ext.s
# RUN: od -An -tx1 -v -w256 %t/ext64.o | FileCheck --check-prefix=EXT64 --match-full-lines %s
# EXT64: 52 55 4f 46 02 08 08 78 38 36 00 01 02 2e 74 65 78 74 00 01 03 01 00 00 65 78 74 00 02 88 00 44 00 00 00 00 00 00 00 00 00 2e 74 65 78 74 00 61 63 72 78 00 00 01 08 01 08 01 02 03 04 00 00 00 00 01 04 00 20 88 ff ff ff ff ff ff ff ff 00 02

# Two empty sections and nothing else to write: both section symbols, and
# each section as its four leading fields and three zeros.
# RUN: %ruvo_x86 -quiet -Fruof -o %t/empty.o %t/empty.s
# RUN: od -An -tx1 -v -w256 %t/empty.o | FileCheck --check-prefix=EMPTY --match-full-lines %s
# EMPTY: 52 55 4f 46 02 08 04 78 38 36 00 02 02 61 00 01 03 01 00 00 62 00 01 03 02 00 00 61 00 00 00 01 00 00 00 62 00 61 00 00 01 00 00 00

# A full disk is a write error and the run fails.
# RUN: not %ruvo_x86 -quiet -Fruof -o /dev/full %t/big.s 2>&1 | FileCheck --check-prefix=FULL %s
# FULL: fatal error 3003: write error

#--- none.s
#--- one.s
.section .text
.byte 1
.space 199
l:
.globl l
#--- ext.s
.section .text
.byte 1,2,3,4
.long ext
#--- empty.s
.section a
.section b,"a"
#--- big.s
.space 100000,1
