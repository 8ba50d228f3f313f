# Failures of the flat image: overlapping sections (fatal, no image),
# unresolved references (every one reported, no file kept), a full disk.
# RUN: rm -rf %t && split-file %s %t

# Two non-empty sections both at 0.
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/both0.bin %t/both0.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# RUN: not ls %t/both0.bin
# A section wholly inside another one, either way round.
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/inner.bin %t/inner.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/outer.bin %t/outer.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# The end of one section running into the next.
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/tail.bin %t/tail.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# RUN: not ls %t/inner.bin
# RUN: not ls %t/outer.bin
# RUN: not ls %t/tail.bin
# OVERLAP: fatal error 3001: sections must not overlap
# OVERLAP-NEXT: aborting...

# RUN: not %ruvo_x86 -quiet -Fbin -o %t/undef.bin %t/undef.s 2>&1 | FileCheck --check-prefix=UNDEF %s
# RUN: not ls %t/undef.bin
# UNDEF-DAG: error 3007: undefined symbol <far_away>
# UNDEF-DAG: error 3007: undefined symbol <elsewhere>

# A failed write is fatal; run twice, so a device removed as a failed
# output would show as a second run that succeeds.
# RUN: not %ruvo_x86 -quiet -Fbin -o /dev/full %t/big.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Fbin -o /dev/full %t/big.s 2>&1 | FileCheck --check-prefix=FULL %s
# FULL: fatal error 3003: write error

#--- both0.s
.section one
.byte 1
.section two
.byte 2
#--- inner.s
.org 2
.byte 2
.section .text
.byte 1,1,1,1,1,1
#--- outer.s
.org 1
.byte 2,2,2,2,2,2
.section .text
.byte 1,1
#--- tail.s
.org 2
.byte 2,2
.section .text
.byte 1,1,1
#--- undef.s
.long far_away
.long elsewhere+4
#--- big.s
.space 100000,1
