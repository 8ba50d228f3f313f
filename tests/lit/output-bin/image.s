# The flat image: sections in address order whatever their creation order,
# gaps zero-filled, nothing after the highest section, space written out,
# alignment padding with the directive's fill, the optional load address.
# RUN: rm -rf %t && split-file %s %t

# An org section made first, a plain one (at 0) after it.
# RUN: %ruvo_x86 -quiet -Fbin -o %t/gap.bin %t/gap.s
# RUN: od -An -tx1 -v %t/gap.bin | FileCheck --check-prefix=GAP --match-full-lines %s
# GAP: 01 02 03 04 00 00 00 00 00 00 00 00 00 00 00 00
# GAP-NEXT: 05 06
# GAP-NOT: {{.}}

# The load address is the lowest org, low byte first.
# RUN: %ruvo_x86 -quiet -Fbin -cbm-prg -o %t/prg.bin %t/gap.s
# RUN: od -An -tx1 -v %t/prg.bin | FileCheck --check-prefix=PRG --match-full-lines %s
# PRG: 00 00 01 02 03 04 00 00 00 00 00 00 00 00 00 00
# PRG-NEXT: 00 00 05 06
# RUN: %ruvo_x86 -quiet -Fbin -cbm-prg -o %t/basic.bin %t/basic.s
# RUN: od -An -tx1 -v %t/basic.bin | FileCheck --check-prefix=BASIC --match-full-lines %s
# BASIC: 01 08 60 00

# Empty sections hold no byte: one inside another or at its end is no
# overlap and does not pull the position back (the next gap is filled
# once); one above all others extends the image up to its org.
# RUN: %ruvo_x86 -quiet -Fbin -o %t/inside.bin %t/inside.s
# RUN: od -An -tx1 -v %t/inside.bin | FileCheck --check-prefix=INSIDE --match-full-lines %s
# INSIDE: 01 02 03 04 00 00 00 00 05 06
# INSIDE-NOT: {{.}}
# RUN: %ruvo_x86 -quiet -Fbin -o %t/atend.bin %t/atend.s
# RUN: od -An -tx1 -v %t/atend.bin | FileCheck --check-prefix=ATEND --match-full-lines %s
# ATEND: 01 02 03 04
# ATEND-NOT: {{.}}
# RUN: %ruvo_x86 -quiet -Fbin -o %t/above.bin %t/above.s
# RUN: od -An -tx1 -v %t/above.bin | FileCheck --check-prefix=ABOVE --match-full-lines %s
# ABOVE: 01 02 03 04 00 00 00 00 00 00 00 00 00 00 00 00
# ABOVE-NOT: {{.}}

# Uninitialised space is written; alignment pads with the directive's fill.
# RUN: %ruvo_x86 -quiet -Fbin -o %t/space.bin %t/space.s
# RUN: od -An -tx1 -v %t/space.bin | FileCheck --check-prefix=SPACE --match-full-lines %s
# SPACE: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
# SPACE-NEXT: 01 90 90 90 02 00 00 00 03 aa aa
# SPACE-NOT: {{.}}

# Relocations are ignored: the bytes are written as the final pass left them.
# RUN: %ruvo_x86 -quiet -Fbin -o %t/reloc.bin %t/reloc.s
# RUN: od -An -tx1 -v %t/reloc.bin | FileCheck --check-prefix=RELOC --match-full-lines %s
# RELOC: 01 00 00 00 08 00 00 00 02 00 00 00

# No section at all: an empty file.
# RUN: %ruvo_x86 -quiet -Fbin -o %t/none.bin %t/none.s
# RUN: od -An -tx1 %t/none.bin | count 0

#--- gap.s
.org 0x10
.byte 5,6
.section .text
.byte 1,2,3,4
#--- basic.s
.org 0x801
.short 0x60
#--- inside.s
.org 8
.byte 5,6
.section .text
.byte 1,2,3,4
.section empty
#--- atend.s
.org 4
.section .text
.byte 1,2,3,4
#--- above.s
.org 16
.section .text
.byte 1,2,3,4
#--- space.s
.data
.space 16
.byte 1
.balign 4,0x90
.byte 2
.balign 4
.byte 3
.space 2,0xaa
#--- reloc.s
.data
.byte 1
.balign 4
here:
.long here+4
.long 2
#--- none.s
