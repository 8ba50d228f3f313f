# Calls and jumps between relocatable code and the labels of an org section.
# In the flat images every section lies at its address, so the field holds the
# distance; an object gets a pc-relative relocation against no symbol with the
# address in the addend, as GNU as writes for `call 0x1000`.
# RUN: rm -rf %t && split-file %s %t
# RUN: %ruvo_x86 -quiet -Fbin -o %t/t.bin %t/t.s
# RUN: od -An -tx1 %t/t.bin | FileCheck --check-prefix=BIN --match-full-lines %s
# RUN: %ruvo_x86 -quiet -Fsrec -o %t/t.srec %t/t.s
# RUN: FileCheck --check-prefix=SREC --match-full-lines %s < %t/t.srec
# RUN: %ruvo_x86 -quiet -Felf -o %t/t.o %t/t.s
# RUN: objdump -s -j .text %t/t.o > %t/t.dump && readelf -r %t/t.o >> %t/t.dump
# RUN: FileCheck --check-prefix=ELF32 %s < %t/t.dump
# RUN: %ruvo_x86 -quiet -Felf -m64 -o %t/t64.o %t/t.s
# RUN: readelf -r %t/t64.o | FileCheck --check-prefix=ELF64 %s
# RUN: %ruvo_x86 -quiet -Faout -o %t/t.aout %t/t.s
# RUN: od -An -tx1 -v %t/t.aout | FileCheck --check-prefix=AOUT --match-full-lines %s
# RUN: %ruvo_x86 -quiet -Fbin -o %t/back.bin %t/back.s
# RUN: od -An -tx1 %t/back.bin | FileCheck --check-prefix=BACK --match-full-lines %s
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/far.bin %t/far.s 2>&1 | FileCheck --check-prefix=FAR %s
# RUN: not ls %t/far.bin

# call 0x1000 from 0 is e8 fb 0f 00 00, the jump after it e9 f6 0f 00 00;
# 16-bit code likewise.
# BIN:      e8 fb 0f 00 00 e9 f6 0f 00 00 e8 f3 0f e9 f0 0f
# BIN-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
# BIN-NEXT: *
# BIN-NEXT: c3
# BIN-NOT:  {{.}}

# The org section's call back to the label at 0 is e8 fb ef ff ff.
# BACK:      c3 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
# BACK-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
# BACK-NEXT: *
# BACK-NEXT: e8 fb ef ff ff
# BACK-NOT:  {{.}}

# SREC:      S00A000073656731303030F5
# SREC-NEXT: S30600001000C326
# SREC-NEXT: S00800002E7465787404
# SREC-NEXT: S31500000000E8FB0F0000E9F60F0000E8F30FE9F00F38
# SREC-NEXT: S70500000000FA

# ELF32:      0000 e8fc0f00 00e9fc0f 0000e8fe 0fe9fe0f
# ELF32:      00000001 00000002 R_386_PC32
# ELF32-NEXT: 00000006 00000002 R_386_PC32
# ELF32-NEXT: 0000000b 00000015 R_386_PC16
# ELF32-NEXT: 0000000e 00000015 R_386_PC16
# ELF32-NOT:  R_
# ELF64:      000000000001 000000000002 R_X86_64_PC32 ffc
# ELF64-NEXT: 000000000006 000000000002 R_X86_64_PC32 ffc
# ELF64-NEXT: 00000000000b 00000000000d R_X86_64_PC16 ffe
# ELF64-NEXT: 00000000000e 00000000000d R_X86_64_PC16 ffe

# a.out: text of 16 + 1 bytes, four pc-relative records against N_ABS (2),
# the fields measured from the start of the text segment.
# AOUT:      40 64 01 07 14 00 00 00 00 00 00 00 00 00 00 00
# AOUT-NEXT: 00 00 00 00 00 00 00 00 20 00 00 00 00 00 00 00
# AOUT-NEXT: e8 fb 0f 00 00 e9 f6 0f 00 00 e8 f3 0f e9 f0 0f
# AOUT-NEXT: c3 00 00 00 01 00 00 00 02 00 00 05 06 00 00 00
# AOUT-NEXT: 02 00 00 05 0b 00 00 00 02 00 00 03 0e 00 00 00
# AOUT-NEXT: 02 00 00 03
# AOUT-NOT:  {{.}}

# An 8-bit distance that does not reach the address is an error.
# FAR: error 3013 in line 5 of "{{.*}}far.s": reloc type 2, mask 0xffffffff to symbol target + 0xfff does not fit into 8 bits
# FAR-NEXT: >        loop target

#--- t.s
        .org 0x1000
target: ret
        .text
        call target
        jmp target
        .code16
        call target
        jmp target

#--- back.s
        .text
back:   ret
        .org 0x1000
        call back

#--- far.s
        .org 0x1000
target: ret
        .text
        jmp target
        loop target
