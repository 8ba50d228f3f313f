# Flat images in the 16-bit builds: every org opens a section of its own,
# so creation order can be either way round; the 6800 build stores words big-endian.
# RUN: rm -rf %t && split-file %s %t

# RUN: %ruvo_6502 -quiet -Fbin -o %t/up.bin %t/up.s
# RUN: od -An -tx1 -v %t/up.bin | FileCheck --check-prefix=GAP --match-full-lines %s
# RUN: %ruvo_6502 -quiet -Fbin -o %t/down.bin %t/down.s
# RUN: cmp %t/up.bin %t/down.bin
# GAP: 01 02 03 04 00 00 00 00 00 00 00 00 00 00 00 00
# GAP-NEXT: 05 06
# GAP-NOT: {{.}}
# RUN: %ruvo_6502 -quiet -Fbin -cbm-prg -o %t/prg.bin %t/down.s
# RUN: od -An -tx1 -v %t/prg.bin | FileCheck --check-prefix=PRG --match-full-lines %s
# PRG: 00 10 01 02 03 04 00 00 00 00 00 00 00 00 00 00
# PRG-NEXT: 00 00 05 06

# An empty section at the end of another, one inside it, one above all.
# RUN: %ruvo_6502 -quiet -Fbin -o %t/empty.bin %t/empty.s
# RUN: od -An -tx1 -v %t/empty.bin | FileCheck --check-prefix=EMPTY --match-full-lines %s
# EMPTY: 01 02 03 04 00 00 00 00 05 06 00 00 00 00 00 00
# EMPTY-NEXT: 00 00 00 00
# EMPTY-NOT: {{.}}

# RUN: not %ruvo_6502 -quiet -Fbin -o %t/inner.bin %t/inner.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# RUN: not %ruvo_6502 -quiet -Fbin -o %t/outer.bin %t/outer.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# OVERLAP: fatal error 3001: sections must not overlap

# RUN: %ruvo_6800 -quiet -Fbin -o %t/be.bin %t/be.s
# RUN: od -An -tx1 -v %t/be.bin | FileCheck --check-prefix=BE --match-full-lines %s
# BE: 12 34 56

#--- up.s
 org $1000
 byte 1,2,3,4
 org $1010
 byte 5,6
#--- down.s
 org $1010
 byte 5,6
 org $1000
 byte 1,2,3,4
#--- empty.s
 org $1000
 byte 1,2,3,4
 org $1004
 org $1002
 org $1008
 byte 5,6
 org $1014
#--- inner.s
 org $1000
 ds 16,1
 org $1004
 byte 2,2
#--- outer.s
 org $1004
 byte 2,2
 org $1000
 ds 16,1
#--- be.s
 org $100
 fdb $1234
 fcb $56
