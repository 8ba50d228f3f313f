# Plain decimal numbers ended by a delimiter, beside the forms that only look
# like them: each gives the value of the full expression reader.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t

# CHECK:      0: data(5): b8 05 00 00 00
# CHECK-NEXT: 5: data(5): b8 05 00 00 00
# CHECK-NEXT: a: data(5): b8 fb ff ff ff
# CHECK-NEXT: f: data(5): b8 06 00 00 00
# CHECK-NEXT: 14: data(5): b8 06 00 00 00
# CHECK-NEXT: 19: data(5): b8 05 00 00 00
# CHECK-NEXT: 1e: data(5): b8 08 00 00 00
# CHECK-NEXT: 23: data(5): b8 00 00 00 00
# CHECK-NEXT: 28: data(5): b8 10 00 00 00
# CHECK-NEXT: 2d: data(5): b8 05 00 00 00
# CHECK-NEXT: 32: data(5): b8 ff ff ff ff
# CHECK-NEXT: 37: data(5): b8 00 00 00 80
# CHECK-NEXT: 3c: data(3): 8b 45 08
# CHECK-NEXT: 3f: data(3): 8b 45 f8
# CHECK-NEXT: 42: data(3): 8b 45 08
# CHECK-NEXT: 45: data(5): b8 0c 00 00 00
# CHECK-NEXT: 4a: data(5): b8 04 00 00 00
# CHECK-NEXT: 4f: data(4): 01 00 00 00
# CHECK-NEXT: 53: data(4): 02 00 00 00
# CHECK-NEXT: 57: data(4): fd ff ff ff
# CHECK-NEXT: 5b: data(4): 08 00 00 00
# CHECK-NEXT: 5f: data(1): ff
# CHECK-NEXT: 60: data(5): b8 09 00 00 00
# CHECK-NEXT: 65: data(8): 00 00 00 00 00 00 00 00
# CHECK-NEXT: 6d: data(8): 00 00 00 00 00 00 f0 3f
 movl $5,%eax
 movl $5 ,%eax
 movl $-5,%eax
 movl $5+1,%eax
 movl $5 + 1,%eax
 movl $2*3-1,%eax
 movl $010,%eax
 movl $0,%eax
 movl $0x10,%eax
 movl $0b101,%eax
 movl $4294967295,%eax
 movl $-2147483648,%eax
 movl 8(%ebp),%eax
 movl -8(%ebp),%eax
 movl 8 (%ebp),%eax
 movl $3<<2,%eax
 movl $(4),%eax
 .long 1, 2 ,-3, 4+4
 .byte 255
 movl $9,%eax # comment
 .quad 18446744073709551616
 .double 1
