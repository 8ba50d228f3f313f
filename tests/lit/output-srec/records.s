# REQUIRES: binutils, srecord
# S-record text: one S0 header per section with its name, data records of up
# to 32 bytes that never span sections, one termination record; the record
# type by -s19/-s28/-s37 and the start address by -exec. Every file is also
# read back by srec_cat and objcopy, which check counts and checksums.
# RUN: rm -rf %t && split-file %s %t

# RUN: %ruvo_x86 -quiet -Fsrec -o %t/text.srec %t/text.s
# RUN: FileCheck --check-prefix=TEXT --match-full-lines %s < %t/text.srec
# TEXT: S00800002E7465787404
# TEXT-NEXT: S307000000004E7535
# TEXT-NEXT: S70500000000FA
# TEXT-NOT: {{.}}
# RUN: srec_cat %t/text.srec -o %t/text.bin -binary
# RUN: od -An -tx1 %t/text.bin | FileCheck --check-prefix=TEXTBIN %s
# TEXTBIN: 4e 75

# RUN: %ruvo_x86 -quiet -Fsrec -s19 -o %t/s19.srec %t/zeros.s
# RUN: FileCheck --check-prefix=S19 --match-full-lines %s < %t/s19.srec
# S19: S12310000000000000000000000000000000000000000000000000000000000000000000CC
# S19-NEXT: S10B10200000000000000000C4
# S19-NEXT: S9030000FC
# RUN: %ruvo_x86 -quiet -Fsrec -s19 -exec -o %t/exec.srec %t/zeros.s
# RUN: FileCheck --check-prefix=EXEC --match-full-lines %s < %t/exec.srec
# EXEC: S10B10200000000000000000C4
# EXEC-NEXT: S9031000EC
# RUN: srec_info %t/exec.srec | FileCheck --check-prefix=EXECINFO %s
# EXECINFO: Execution Start Address: 00001000
# EXECINFO: Data: 1000 - 1027
# The last option wins; -exec= names any symbol.
# RUN: %ruvo_x86 -quiet -Fsrec -s19 -exec=other -s28 -o %t/s28.srec %t/zeros.s
# RUN: FileCheck --check-prefix=S28 --match-full-lines %s < %t/s28.srec
# S28: S2240010000000000000000000000000000000000000000000000000000000000000000000CB
# S28-NEXT: S20C0010200000000000000000C3
# S28-NEXT: S804001010DB
# RUN: %ruvo_x86 -quiet -Fsrec -s19 -s37 -o %t/s37.srec %t/zeros.s
# RUN: FileCheck --check-prefix=S37 --match-full-lines %s < %t/s37.srec
# S37: S325000010000000000000000000000000000000000000000000000000000000000000000000CA
# S37-NEXT: S30D000010200000000000000000C2
# S37-NEXT: S70500000000FA
# RUN: objcopy -I srec -O binary %t/s37.srec %t/s37.bin
# RUN: objcopy -I srec -O binary %t/s19.srec %t/s19.bin
# RUN: cmp %t/s19.bin %t/s37.bin

# Several sections, alignment padding with the directive's fill, space with
# a fill, an empty section (its header alone), a 33-character name cut to 32.
# RUN: %ruvo_x86 -quiet -Fsrec -o %t/multi.srec %t/multi.s
# RUN: FileCheck --check-prefix=MULTI --match-full-lines %s < %t/multi.srec
# MULTI: S00800002E7465787404
# MULTI-NEXT: S30D0000000001FFFFFF02AAAAAAF4
# MULTI-NEXT: S00700006E6F6E6548
# MULTI-NEXT: S023000061626364656667686A6B6C6D6E6F707172737475767778797A30313233343536C1
# MULTI-NEXT: S306000000006396
# MULTI-NEXT: S70500000000FA
# MULTI-NOT: {{.}}
# RUN: srec_info %t/multi.srec | FileCheck --check-prefix=MULTIINFO %s
# MULTIINFO: Header: "abcdefghjklmnopqrstuvwxyz0123456"

# A section longer than one record: the records follow each other without a gap.
# RUN: %ruvo_x86 -quiet -Fsrec -o %t/long.srec %t/long.s
# RUN: FileCheck --check-prefix=LONG --match-full-lines %s < %t/long.srec
# LONG: S00A000073656732303030F4
# LONG-NEXT: S3250000200001010101010101010101010101010101010101010101010101010101010101019A
# LONG-NEXT: S3250000202001010101010101010101010101010101010101010101010101010101010101017A
# LONG-NEXT: S30700002040AABB33
# LONG-NEXT: S70500000000FA
# RUN: srec_info %t/long.srec | FileCheck --check-prefix=LONGINFO %s
# LONGINFO: Data: 2000 - 2041

# No section at all: an empty file.
# RUN: %ruvo_x86 -quiet -Fsrec -o %t/none.srec %t/none.s
# RUN: count 0 < %t/none.srec

#--- text.s
.section .text
.byte 0x4e,0x75
#--- zeros.s
.org 0x1000
start:
.space 40
.set other, 0x1010
#--- multi.s
.byte 1
.balign 4,0xff
.byte 2
.space 3,0xaa
.section none
.section abcdefghjklmnopqrstuvwxyz01234567
.byte 0x63
#--- long.s
.org 0x2000
.space 64,1
.byte 0xaa,0xbb
#--- none.s
