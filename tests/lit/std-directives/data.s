# Data directives. The bytes of the first part are those GNU as (--64) gives
# for the same lines (objdump -s of .data).
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/gas.out %t/gas.s && FileCheck %s --check-prefix=GAS < %t/gas.out
# RUN: %ruvo_x86 -quiet -Ftest -o %t/own.out %t/own.s && FileCheck %s --check-prefix=OWN < %t/own.out
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- gas.s
.data
.byte 1, 2, -1, 255, 0x7f
.byte (1+2)*3, 'a'
.short 0x1234, -2
.word 0xbeef
.int 0x11223344
.long -2
.quad 0x1122334455667788, -1
.2byte 0x0102
.4byte 0x01020304
.8byte 0x0102030405060708
.float 1.5
.single -2.0
.double 1.5, 0.1
.ascii "ab\n", "\x41\101"
.asciz "hi"
.string "ok"
.BYTE 7
# GAS:      section .data (attr=<adrw> align=1):
# GAS-NEXT:        0: data(1): 01 {{$}}
# GAS-NEXT:        1: data(1): 02 {{$}}
# GAS-NEXT:        2: data(1): ff {{$}}
# GAS-NEXT:        3: data(1): ff {{$}}
# GAS-NEXT:        4: data(1): 7f {{$}}
# GAS-NEXT:        5: data(1): 09 {{$}}
# GAS-NEXT:        6: data(1): 61 {{$}}
# GAS-NEXT:        7: data(2): 34 12 {{$}}
# GAS-NEXT:        9: data(2): fe ff {{$}}
# GAS-NEXT:        b: data(2): ef be {{$}}
# GAS-NEXT:        d: data(4): 44 33 22 11 {{$}}
# GAS-NEXT:       11: data(4): fe ff ff ff {{$}}
# GAS-NEXT:       15: data(8): 88 77 66 55 44 33 22 11 {{$}}
# GAS-NEXT:       1d: data(8): ff ff ff ff ff ff ff ff {{$}}
# GAS-NEXT:       25: data(2): 02 01 {{$}}
# GAS-NEXT:       27: data(4): 04 03 02 01 {{$}}
# GAS-NEXT:       2b: data(8): 08 07 06 05 04 03 02 01 {{$}}
# GAS-NEXT:       33: data(4): 00 00 c0 3f {{$}}
# GAS-NEXT:       37: data(4): 00 00 00 c0 {{$}}
# GAS-NEXT:       3b: data(8): 00 00 00 00 00 00 f8 3f {{$}}
# GAS-NEXT:       43: data(8): 9a 99 99 99 99 99 b9 3f {{$}}
# GAS-NEXT:       4b: data(3): 61 62 0a {{$}}
# GAS-NEXT:       4e: data(2): 41 41 {{$}}
# GAS-NEXT:       50: data(2): 68 69 {{$}}
# GAS-NEXT:       52: space(1,fill=00)
# GAS-NEXT:       53: data(2): 6f 6b {{$}}
# GAS-NEXT:       55: space(1,fill=00)
# GAS-NEXT:       56: data(1): 07 {{$}}
# GAS-NEXT: Symbols:

#--- own.s
# Deliberate differences from GNU as, each as this assembler defines it:
# - text is allowed in the 8- and 16-bit directives (GNU as: .byte "ab"
#   gives one zero byte, .short "ab" a zero element);
# - .asciz and .string close the whole list with one zero byte (GNU as:
#   one after each text);
# - in .long a text is an expression: a character constant;
# - a one-character text is a character constant, so in .asciz "a", "bc"
#   only "bc" is a text and the list gets a single closing zero byte;
# - .string with no operand still gives its zero byte.
.data
.byte 1, "ab", 2
.short "ab"
.long "ab"
.asciz "a", "bc"
.string
.ascii
.byte
.uahalf 0x1122
.uaword 0x3344
.ualong 0x55667788
.uaquad 1
.byte "a""b", "\x41\n"
.quad ext + 4
# A one-character text is a character constant.
.byte "a"
# OWN:      section .data (attr=<adrw> align=1):
# OWN-NEXT:        0: data(1): 01 {{$}}
# OWN-NEXT:        1: data(2): 61 62 {{$}}
# OWN-NEXT:        3: data(1): 02 {{$}}
# OWN-NEXT:        4: data(4): 61 00 62 00 {{$}}
# OWN-NEXT:        8: data(4): 61 62 00 00 {{$}}
# OWN-NEXT:        c: data(1): 61 {{$}}
# OWN-NEXT:        d: data(2): 62 63 {{$}}
# OWN-NEXT:        f: space(1,fill=00)
# OWN-NEXT:       10: space(1,fill=00)
# OWN-NEXT:       11: data(2): 22 11 {{$}}
# OWN-NEXT:       13: data(2): 44 33 {{$}}
# OWN-NEXT:       15: data(4): 88 77 66 55 {{$}}
# OWN-NEXT:       19: data(8): 01 00 00 00 00 00 00 00 {{$}}
# OWN-NEXT:       21: data(3): 61 22 62 {{$}}
# OWN-NEXT:       24: data(2): 41 0a {{$}}
# OWN-NEXT:       26: data(8): 04 00 00 00 00 00 00 00 {{.*}}abs{{.*}}ext
# OWN-NEXT:       2e: data(1): 61 {{$}}

#--- bad.s
.data
.byte %eax
# BAD: error 1009 in line [[#@LINE-1]] of "{{.*}}": invalid data operand
.byte "ab" 3
# BAD: warning 7 in line [[#@LINE-1]] of "{{.*}}": , expected
.long (1
# BAD: warning 1005 in line [[#@LINE-1]] of "{{.*}}": missing closing parentheses
.short 1 # a comment ends the list
.byte 1, %eax, 2
# BAD: error 1009 in line [[#@LINE-1]] of "{{.*}}": invalid data operand
# BAD-NOT: {{error|warning}}
