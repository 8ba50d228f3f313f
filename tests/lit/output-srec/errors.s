# S-record failures: an address the record type cannot hold (at the first
# or only at the last byte of a record, or the start address), a missing
# start symbol, unresolved references, a full disk. Each fails the run and
# leaves no file.
# RUN: rm -rf %t && split-file %s %t

# RUN: not %ruvo_x86 -quiet -Fsrec -s19 -o %t/high.srec %t/high.s 2>&1 | FileCheck --check-prefix=HIGH %s
# RUN: not ls %t/high.srec
# HIGH: error 3012: address 0x12345 out of range for selected format
# HIGH-NOT: error

# A record that starts in range and runs past it.
# RUN: not %ruvo_x86 -quiet -Fsrec -s19 -o %t/cross.srec %t/cross16.s 2>&1 | FileCheck --check-prefix=CROSS16 %s
# CROSS16: error 3012: address 0x1000f out of range for selected format
# RUN: not %ruvo_x86 -quiet -Fsrec -s28 -o %t/cross.srec %t/cross24.s 2>&1 | FileCheck --check-prefix=CROSS24 %s
# CROSS24: error 3012: address 0x1000003 out of range for selected format
# RUN: not ls %t/cross.srec
# Up to the last address of the range is fine.
# RUN: %ruvo_x86 -quiet -Fsrec -s19 -o %t/top.srec %t/top.s
# RUN: FileCheck --check-prefix=TOP --match-full-lines %s < %t/top.srec
# TOP: S105FFFE0102FA

# RUN: not %ruvo_x86 -quiet -Fsrec -s19 -exec=far -o %t/far.srec %t/far.s 2>&1 | FileCheck --check-prefix=FAR %s
# FAR: error 3012: address 0x10000 out of range for selected format

# RUN: not %ruvo_x86 -quiet -Fsrec -exec -o %t/nostart.srec %t/top.s 2>&1 | FileCheck --check-prefix=NOSTART %s
# RUN: not ls %t/nostart.srec
# NOSTART: error 3007: undefined symbol <start>
# RUN: not %ruvo_x86 -quiet -Fsrec -exec= -o %t/noname.srec %t/top.s 2>&1 | FileCheck --check-prefix=NONAME %s
# NONAME: error 3007: undefined symbol <>

# RUN: not %ruvo_x86 -quiet -Fsrec -o %t/undef.srec %t/undef.s 2>&1 | FileCheck --check-prefix=UNDEF %s
# RUN: not ls %t/undef.srec
# UNDEF: error 3007: undefined symbol <far_away>

# RUN: not %ruvo_x86 -quiet -Fsrec -o /dev/full %t/big.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Fsrec -o /dev/full %t/big.s 2>&1 | FileCheck --check-prefix=FULL %s
# FULL: fatal error 3003: write error

#--- high.s
.org 0x12345
.byte 1
#--- cross16.s
.org 0xfff0
.space 32
#--- cross24.s
.org 0xfffff0
.space 20,1
#--- top.s
.org 0xfffe
.byte 1,2
#--- far.s
.org 0x100
.set far, 0x10000
.byte 0
#--- undef.s
.long far_away
#--- big.s
.space 10000,1
