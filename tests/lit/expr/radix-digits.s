# A digit that its number's radix does not have is error 77, naming the
# line; the stray digits are taken as part of the number, so nothing else is
# reported for them. GNU as rejects each of these lines too.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -DERRORS=1 -o %t.err %s 2>&1 | FileCheck --check-prefix=ERR --implicit-check-not=warning --implicit-check-not=error %s
# The valid forms keep their values.
# RUN: %ruvo_x86 -quiet -Fbin -o %t %s 2>&1 | count 0
# RUN: od -An -tx1 -v %t | FileCheck %s

        .ifdef ERRORS
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '8' in radix 8 number
        .long 08
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '8' in radix 8 number
        .long 0789
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '2' in radix 2 number
        .long 0b102
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '2' in radix 2 number
        .byte 0B12
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '3' in radix 2 number
        movl $0b3, %eax
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '9' in radix 8 number
        .quad 019 + 1
# A number too long for 64 bits is read as 128-bit, and checked the same.
# ERR: error 77 in line [[@LINE+1]] of "{{.*}}radix-digits.s": invalid digit '8' in radix 8 number
        .set big, 07777777777777777777778 >> 40
        .endif

        .long 0x1f, 0X1F, 0777, 017, 00, 0b101, 0B11
        .long 0d19, 0r7, 0f12, 0x, 0b, 0f
# CHECK:      1f 00 00 00 1f 00 00 00 ff 01 00 00 0f 00 00 00
# CHECK-NEXT: 00 00 00 00 05 00 00 00 03 00 00 00 13 00 00 00
# CHECK-NEXT: 07 00 00 00 0c 00 00 00 00 00 00 00 00 00 00 00
# CHECK-NEXT: 00 00 00 00
# CHECK-EMPTY:
