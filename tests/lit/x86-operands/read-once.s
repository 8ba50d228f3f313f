# An operand is read once for all rows of its mnemonic where no row can read
# it differently. Forward references, which each failed row's rollback
# removes again, and operands with messages are read for every row tried, so
# that the kept operands never name a removed symbol and every message comes
# as often as before; so are operands under the parse_operand trace.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
# RUN: not %ruvo_x86 -quiet -DMSG=1 -Ftest -o %t.msg %s 2>&1 | FileCheck --check-prefix=MSG %s
# RUN: %ruvo_x86 -quiet -DTRACE=1 -cpudebug=2 -Ftest -o %t.trace %s | FileCheck --check-prefix=TRACE %s
        .ifndef TRACE
        .ifndef MSG
        movl $fwd, fwd(%eax)
# CHECK: 0: data(10): c7 80 1d 00 00 00 1d 00 00 00 rabs(6,0-31,0xffffffff,0x1d,fwd LAB (0x1d) REF sec=.text ) rabs(2,0-31,0xffffffff,0x1d,fwd LAB (0x1d) REF sec=.text )
        addl fwd2, %ecx
# CHECK-NEXT: a: data(6): 03 0d 1e 00 00 00 rabs(2,0-31,0xffffffff,0x1e,fwd2 LAB (0x1e) REF sec=.text )
        cmpl $5, ext(,%ebx,4)
# CHECK-NEXT: 10: data(8): 83 3c 9d 00 00 00 00 05 rabs(3,0-31,0xffffffff,0x0,ext IMP REF )
        movl $fwd, %edx
# CHECK-NEXT: 18: data(5): ba 1d 00 00 00 rabs(1,0-31,0xffffffff,0x1d,fwd LAB (0x1d) REF sec=.text )
fwd:    nop
fwd2:   nop
        .set three, 3
        addl $three, 8(%ebp)
# CHECK: 1f: data(4): 83 45 08 03
        movl $ext, ext(%ebx)
# CHECK-NEXT: 23: data(10): c7 83 00 00 00 00 00 00 00 00 rabs(6,0-31,0xffffffff,0x0,ext IMP REF ) rabs(2,0-31,0xffffffff,0x0,ext IMP REF )
# CHECK: Symbols:
# CHECK-NEXT: three EXPR(3=0x3)
# CHECK-NEXT: ext IMP REF
# CHECK-NEXT: fwd2 LAB (0x1e) REF sec=.text
# CHECK-NEXT: fwd LAB (0x1d) REF sec=.text
        .endif
        .endif

# Each row tried reads the first operand again: its two messages alternate.
        .ifdef MSG
        movl (1, %eax
# MSG: warning 7 in line [[#@LINE-1]] of "{{.*}}.s": ) expected
# MSG-COUNT-21: warning 2002 in line [[#@LINE-2]] of "{{.*}}.s": trailing garbage in operand
# MSG: error 1 in line [[#@LINE-3]] of "{{.*}}.s": illegal operand types
        movl $1, %eax junk
# MSG: warning 2002 in line [[#@LINE-1]] of "{{.*}}.s": trailing garbage in operand
# MSG-NOT: warning
# MSG-NOT: error
        .endif

        .ifdef TRACE
        movl $1, %ebx
# TRACE:      parse_operand (reqs=00003000): "$1"
# TRACE-NEXT: type given: 000003f0  overlap with reqs: 00000000 - failed
# TRACE-NEXT: parse_operand (reqs=00400000): "$1"
# TRACE-NEXT: type given: 000003f0  overlap with reqs: 00000000 - failed
# TRACE-NEXT: parse_operand (reqs=0000000f): "$1"
# TRACE-NEXT: type given: 000003f0  overlap with reqs: 00000000 - failed
# TRACE-NEXT: parse_operand (reqs=8001780f): "$1"
# TRACE-NEXT: type given: 000003f0  overlap with reqs: 00000000 - failed
# TRACE-NEXT: parse_operand (reqs=000001d0): "$1"
# TRACE-NEXT: type given: 000003f0  overlap with reqs: 000001d0 - MATCHED!
# TRACE-NEXT: parse_operand (reqs=00000007): "%ebx"
# TRACE-NEXT: type given: 00000004  overlap with reqs: 00000004 - MATCHED!
        .endif
