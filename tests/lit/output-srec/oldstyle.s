# S-records in the 16-bit builds:
# addresses and the start address are masked to 16 bits, and the
# 6800 build's words are big-endian.
# RUN: rm -rf %t && split-file %s %t

# RUN: %ruvo_6502 -quiet -Fsrec -exec=go -o %t/go.srec %t/go.s
# RUN: FileCheck --check-prefix=GO --match-full-lines %s < %t/go.srec
# GO: S7050000C0003A
# RUN: %ruvo_6800 -quiet -Fsrec -s19 -o %t/be.srec %t/be.s
# RUN: FileCheck --check-prefix=BE --match-full-lines %s < %t/be.srec
# BE: S10601001234565C
# A section that ends at the top of the address space fits S1 records.
# RUN: %ruvo_6502 -quiet -Fsrec -s19 -o %t/top.srec %t/top.s
# RUN: FileCheck --check-prefix=TOP --match-full-lines %s < %t/top.srec
# TOP: S105FFFE0102FA

#--- go.s
 org $c000
go db $60
#--- be.s
 org $100
 fdb $1234
 fcb $56
#--- top.s
 org $fffe
 byte 1,2
