# Data values are converted to the directive's kind: integers become
# floating-point values in the float directives; an integer directive takes
# no floating-point value.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
# RUN: not %ruvo_x86 -quiet -DBAD=1 -o %t.bad %s 2>&1 | FileCheck --check-prefix=BAD %s
        .equ N, 3
        .double 3
# CHECK: data(8): 00 00 00 00 00 00 08 40
        .double N
# CHECK: data(8): 00 00 00 00 00 00 08 40
        .float 0x10
# CHECK: data(4): 00 00 80 41
        .long (1+2)*4
# CHECK: data(4): 0c 00 00 00
        .long ext
# CHECK: data(4): 00 00 00 00 rabs(0,0-31,0xffffffff,0x0,ext IMP REF )
        .ifdef BAD
        .long 1.5
# BAD: error 61 in line [[#@LINE-1]] of "{{.*}}.s": cannot evaluate floating point expression
        .endif
