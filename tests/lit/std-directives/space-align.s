# Space and alignment directives: counts, fills, padding limits and the
# checks on counts and alignments.
# Deliberate differences from GNU as:
# - .balign 0 is an error (GNU as: no alignment), and so is a negative count
#   (GNU as: a warning, and the directive is ignored);
# - .p2align above 63 warns and aligns nothing (GNU as: it assumes 63).
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/good.out %t/good.s && FileCheck %s --check-prefix=GOOD < %t/good.out
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- good.s
.data
.byte 1
.space 3, 0xab
.skip 2
.zero 1
.space 2*2, 1+1
.byte 2
.even
.byte 3
.balign 8, 0xcc
.byte 4
.p2align 2, 0x11
.short 5
.balignw 4, 0x1234
.long 6
.balignl 8, 0x11223344
.byte 7
.align 4
.byte 8
# Padding of 3 is allowed, padding of 7 is more than 2: none is made.
.balign 8,0x90,3
.byte 9
.balign 8,0x77,2
.byte 10
# No fill, at most 1 byte of padding: the 2 needed are not made.
.align 4,,1
.byte 11
.p2align 0
.balign 1
.p2align 3
.p2alignw 1, 0x4142
.p2alignl 3
# GOOD:      section .data (attr=<adrw> align=8):
# GOOD-NEXT:        0: data(1): 01 {{$}}
# GOOD-NEXT:        1: space(3,fill=ab)
# GOOD-NEXT:        4: space(2,fill=00)
# GOOD-NEXT:        6: space(1,fill=00)
# GOOD-NEXT:        7: space(4,fill=02)
# GOOD-NEXT:        b: data(1): 02 {{$}}
# GOOD-NEXT:        c: space(0,fill=00)
# GOOD-NEXT:        c: data(1): 03 {{$}}
# GOOD-NEXT:       10: space(0,fill=cc)
# GOOD-NEXT:       10: data(1): 04 {{$}}
# GOOD-NEXT:       14: space(0,fill=11)
# GOOD-NEXT:       14: data(2): 05 00 {{$}}
# GOOD-NEXT:       18: space(0,fill=34 12)
# GOOD-NEXT:       18: data(4): 06 00 00 00 {{$}}
# GOOD-NEXT:       20: space(0,fill=44 33 22 11)
# GOOD-NEXT:       20: data(1): 07 {{$}}
# GOOD-NEXT:       24: space(0,fill=00)
# GOOD-NEXT:       24: data(1): 08 {{$}}
# GOOD-NEXT:       28: space(0,fill=90)
# GOOD-NEXT:       28: data(1): 09 {{$}}
# GOOD-NEXT:       29: space(0,fill=77)
# GOOD-NEXT:       29: data(1): 0a {{$}}
# GOOD-NEXT:       2a: space(0,fill=00)
# GOOD-NEXT:       2a: data(1): 0b {{$}}
# GOOD-NEXT:       2b: space(0,fill=00)
# GOOD-NEXT:       2b: space(0,fill=00)
# GOOD-NEXT:       30: space(0,fill=00)
# GOOD-NEXT:       30: space(0,fill=42 41)
# GOOD-NEXT:       30: space(0,fill=00 00 00 00)
# GOOD-NEXT: Symbols:

#--- bad.s
.data
# Alignments must be positive powers of two, counts must not be negative.
.balign 3
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.align 0
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.balignw -4
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.balignl 12, 0
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.p2align -1
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.p2align 64
# BAD: warning 1024 in line [[#@LINE-1]] of "{{.*}}": alignment too big
.space -2
# BAD: error 46 in line [[#@LINE-1]] of "{{.*}}": address space overflow
.skip 1-3, 0xff
# BAD: error 46 in line [[#@LINE-1]] of "{{.*}}": address space overflow
.zero -1
# BAD: error 46 in line [[#@LINE-1]] of "{{.*}}": address space overflow
.space 4 junk
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.even 2
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.balign undefined_alignment
# BAD: error 31 in line [[#@LINE-1]] of "{{.*}}": expression must be constant
