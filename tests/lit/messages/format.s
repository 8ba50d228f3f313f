# The message format: position, include and macro chains, the echoed source
# line (also for messages of the passes after parsing), and the repeat filter.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t %s 2>&1 | FileCheck %s --strict-whitespace --match-full-lines
# RUN: not %ruvo_x86 -quiet -o %t -DLATE=1 %s 2>&1 | FileCheck --check-prefix=LATE %s --strict-whitespace --match-full-lines
        .ifndef LATE
        .include "Inputs/inner.i"
# CHECK:error 2 in line 2 of "{{.*}}Inputs/inner.i": unknown mnemonic <bogus1>
# CHECK-NEXT:	included from line 6 of "{{.*}}format.s"
# CHECK-NEXT:>        bogus1

        .macro m
        bogus2
        .endm
        m
# CHECK:error 2 in line 1 of "m": unknown mnemonic <bogus2>
# CHECK-NEXT:	called from line 14 of "{{.*}}format.s"
# CHECK-NEXT:>        bogus2

# The same message for the same line is printed once.
        bogus3 ; bogus3
# CHECK:error 2 in line 20 of "{{.*}}format.s": unknown mnemonic <bogus3>
# CHECK-NEXT:>        bogus3 ; bogus3
# CHECK-NOT:{{.*}}error
        .endif

        .ifdef LATE
        .data
        .long 1
        .org 0
# LATE:fatal error 21 in line [[#@LINE-1]] of "{{.*}}format.s": section offset is lower than current pc
# LATE-NEXT:>        .org 0
# LATE-NEXT:aborting...
        .endif
