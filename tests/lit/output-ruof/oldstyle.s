# RUOF objects of the 16-bit and z80 builds: two-byte words (0x82 and two bytes for long numbers), and
# the 6800 build's big-endian flag and contents.
# RUN: rm -rf %t && split-file %s %t

# RUN: %ruvo_6502 -quiet -Fruof -o %t/one6502.o %t/one6502.s
# RUN: od -An -tx1 -v -w256 %t/one6502.o | FileCheck --check-prefix=ONE6502 --match-full-lines %s
# ONE6502: 52 55 4f 46 02 08 02 36 35 30 32 00 01 {{.*}} 82 c8 00 {{.*}}
# RUN: %ruvo_6800 -quiet -Fruof -o %t/be.o %t/be.s
# RUN: od -An -tx1 -v -w256 %t/be.o | FileCheck --check-prefix=BE --match-full-lines %s
# BE: 52 55 4f 46 01 08 02 36 38 30 30 00 {{.*}} 12 34{{$}}
# RUN: %ruofdump %t/be.o | FileCheck --check-prefix=BEDUMP %s
# BEDUMP: RUOF 6800 (big endian), 8 bits per byte, 2 bytes per word.
# RUN: not %ruvo_z80 -quiet -Fruof -o /dev/full %t/bigz80.s 2>&1 | FileCheck --check-prefix=FULL %s
# FULL: fatal error 3003: write error

#--- one6502.s
 section code
 ds 200,1
l
 global l
#--- be.s
 section code
 fdb $1234
#--- bigz80.s
 ds 100000,1
