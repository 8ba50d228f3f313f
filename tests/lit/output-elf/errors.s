# Relocations the class cannot express are reported (3005) and the run
# fails without leaving an object; a full device is a write error.
# RUN: rm -rf %t && split-file %s %t
# RUN: not %ruvo_x86 -quiet -Felf -o %t/r32.o %t/reloc.s 2>&1 | FileCheck --check-prefix=R32 %s
# RUN: not ls %t/r32.o
# RUN: not %ruvo_x86 -quiet -Felf -m64 -o %t/r64.o %t/reloc.s 2>&1 | FileCheck --check-prefix=R64 %s
# RUN: not ls %t/r64.o
# RUN: not %ruvo_x86 -quiet -Felf -o /dev/full %t/small.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Felf -m64 -o /dev/full %t/large.s 2>&1 | FileCheck --check-prefix=FULL %s

# R32:     error 3005: reloc type 1, size 64, mask 0xffffffff (symbol ext + 0x8) not supported
# R32:     error 3005: reloc type 2, size 64, mask 0xffffffff (symbol ext + 0x0) not supported
# R32-NOT: error
# R64:     error 3005: reloc type 2, size 64, mask 0xffffffff (symbol ext + 0x0) not supported
# R64-NOT: error
# FULL:    fatal error 3003: write error

#--- reloc.s
        .data
        .long   ext
        .quad   ext+8
        .quad   ext - .

#--- small.s
        .data
        .long   1

#--- large.s
        .data
        .long   ext
        .space  100000, 0x55
