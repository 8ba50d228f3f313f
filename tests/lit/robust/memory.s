# A repeat count too large for memory ends in the out-of-memory message, not
# in the kernel killing the process: here under a 200 MB data-size limit.
# (AddressSanitizer cannot start under such a limit.)
# UNSUPPORTED: asan
# RUN: not prlimit --data=200000000 %ruvo_x86 -quiet -Fbin -o %t.bin %s 2>&1 | FileCheck %s
# RUN: not test -e %t.bin
# CHECK: fatal error 18: out of memory
# CHECK-NEXT: aborting...

	.rept 0x7fffffff
	.byte 1
	.endr
