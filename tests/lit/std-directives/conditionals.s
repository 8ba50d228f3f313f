# The conditional directives: values, definedness, blank operands, nesting.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/good.out %t/good.s && FileCheck %s --check-prefix=GOOD < %t/good.out
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- good.s
# Each test that holds emits its own number; one that fails emits 0xee.
.data
.equ two, 2
.if 1
.byte 1
.else
.byte 0xee
.endif
.ifne two-2
.byte 0xee
.else
.byte 2
.endif
.ifeq two-2
.byte 3
.endif
.ifgt two
.byte 4
.endif
.ifgt 0
.byte 0xee
.endif
.ifge 0
.byte 5
.endif
.iflt -1
.byte 6
.endif
.iflt 0
.byte 0xee
.endif
.ifle 0
.byte 7
.endif
.ifle 1
.byte 0xee
.endif
# A symbol only referenced so far is not defined.
.long later
.ifdef later
.byte 0xee
.endif
.ifndef later
.byte 8
.endif
later:
.ifdef later
.byte 9
.endif
.ifdef two
.byte 10
.endif
.ifb
.byte 11
.endif
.ifb # a comment is no operand
.byte 12
.endif
.ifnb x
.byte 13
.endif
.ifb x
.byte 0xee
.endif
# Nested levels inside a skipped block stay skipped, up to their .endif.
.if 0
.if 1
.byte 0xee
.else
.byte 0xee
.endif
.ifdef two
.byte 0xee
.endif
.else
.byte 14
.endif
# GOOD:      section .data (attr=<adrw> align=1):
# GOOD-NEXT:        0: data(1): 01 {{$}}
# GOOD-NEXT:        1: data(1): 02 {{$}}
# GOOD-NEXT:        2: data(1): 03 {{$}}
# GOOD-NEXT:        3: data(1): 04 {{$}}
# GOOD-NEXT:        4: data(1): 05 {{$}}
# GOOD-NEXT:        5: data(1): 06 {{$}}
# GOOD-NEXT:        6: data(1): 07 {{$}}
# GOOD-NEXT:        7: data(4): {{.*}}later
# GOOD-NEXT:        b: data(1): 08 {{$}}
# GOOD-NEXT:        c: symbol: later
# GOOD-NEXT:        c: data(1): 09 {{$}}
# GOOD-NEXT:        d: data(1): 0a {{$}}
# GOOD-NEXT:        e: data(1): 0b {{$}}
# GOOD-NEXT:        f: data(1): 0c {{$}}
# GOOD-NEXT:       10: data(1): 0d {{$}}
# GOOD-NEXT:       11: data(1): 0e {{$}}
# GOOD-NEXT: Symbols:

#--- bad.s
.data
# A value that is not constant opens a skipped level.
.if undefined_symbol
# BAD: error 31 in line [[#@LINE-1]] of "{{.*}}": expression must be constant
.byte 0xee
.else
.byte 1
.endif
.ifdef
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.if 1 junk
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.else junk
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.endif
.if 1
.endif junk
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.else
# BAD: error 64 in line [[#@LINE-1]] of "{{.*}}": unexpected "else" without "if"
.endif
# BAD: error 65 in line [[#@LINE-1]] of "{{.*}}": unexpected "endif" without "if"
