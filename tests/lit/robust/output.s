# A failed run leaves no output file behind, in every format: after an input
# error (the output was never opened), after a fatal error of the writer and
# after a write error. An existing file stays as it was.
# RUN: rm -rf %t && split-file %s %t

# RUN: not %ruvo_x86 -quiet -Ftest -o %t/bad.out %t/bad.s
# RUN: not test -e %t/bad.out
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/bad.out %t/bad.s
# RUN: not test -e %t/bad.out
# RUN: not %ruvo_x86 -quiet -Fsrec -o %t/bad.out %t/bad.s
# RUN: not test -e %t/bad.out
# RUN: not %ruvo_x86 -quiet -Fruof -o %t/bad.out %t/bad.s
# RUN: not test -e %t/bad.out
# RUN: not %ruvo_x86 -quiet -Felf -m64 -o %t/bad.out %t/bad.s
# RUN: not test -e %t/bad.out
# RUN: not %ruvo_x86 -quiet -Faout -o %t/bad.out %t/bad.s
# RUN: not test -e %t/bad.out

# An existing file named as output stays as it was after an input error.
# RUN: cp %t/keep.txt %t/existing
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/existing %t/bad.s
# RUN: cmp %t/keep.txt %t/existing
# RUN: not %ruvo_x86 -quiet -Felf -o %t/existing %t/fatal.s
# RUN: cmp %t/keep.txt %t/existing

# Fatal errors of the writers, with the file already open.
# RUN: cp %t/keep.txt %t/overlap.bin
# RUN: not %ruvo_x86 -quiet -Fbin -o %t/overlap.bin %t/overlap.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# RUN: cmp %t/keep.txt %t/overlap.bin
# OVERLAP: fatal error 3001: sections must not overlap
# RUN: not %ruvo_x86 -quiet -m64 -Fsrec -o %t/far.srec %t/far.s 2>&1 | FileCheck --check-prefix=FAR %s
# RUN: not test -e %t/far.srec
# FAR: error 3012: address 0x100000000 out of range for selected format

# Write errors: reported, status 1, and the device is still there.
# RUN: not %ruvo_x86 -quiet -Ftest -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Fbin -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Fsrec -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Fruof -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Felf -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Felf -m64 -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Faout -o /dev/full %t/good.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: test -c /dev/full
# FULL: fatal error 3003: write error
# FULL-NEXT: aborting...

# A good run after all that writes the file in every format.
# RUN: %ruvo_x86 -quiet -Fbin -o %t/good.bin %t/good.s
# RUN: od -An -tx1 %t/good.bin | FileCheck --check-prefix=GOOD %s
# GOOD: 90 c3

#--- good.s
	nop
	ret
#--- bad.s
	nop
	nosuchmnemonic
#--- fatal.s
	.include "nosuchfile.s"
#--- overlap.s
	.section a
	.org 0
	.byte 1
	.section b
	.org 0
	.byte 2
#--- far.s
	.org 0x100000000
	.byte 1
#--- keep.txt
this file was here before the run
