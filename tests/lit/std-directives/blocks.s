# Repeat blocks and macros: .rept, .irp, .irpc, .macro and stray end words.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/good.out %t/good.s && FileCheck %s --check-prefix=GOOD < %t/good.out
# RUN: %ruvo_x86 -quiet -nodotneeded -Ftest -o %t/plain.out %t/plain.s && FileCheck %s --check-prefix=PLAIN < %t/plain.out
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- good.s
.data
.rept 3
.byte 1
.endr
.rept 0
.byte 0xee
.endr
.rept -1
.byte 0xee
.endr
.irp r, 4, 5
.byte \r
.endr
.irpc c 67
.byte \c
.endr
.macro m a, b
.byte \a, \b
.endm
m 8, 9
.macro empty
.byte 10
.endm
empty
# Nested repeats.
.rept 2
.rept 2
.byte 11
.endr
.endr
# GOOD:      section .data (attr=<adrw> align=1):
# GOOD-NEXT:        0: data(1): 01 {{$}}
# GOOD-NEXT:        1: data(1): 01 {{$}}
# GOOD-NEXT:        2: data(1): 01 {{$}}
# GOOD-NEXT:        3: data(1): 04 {{$}}
# GOOD-NEXT:        4: data(1): 05 {{$}}
# GOOD-NEXT:        5: data(1): 06 {{$}}
# GOOD-NEXT:        6: data(1): 07 {{$}}
# GOOD-NEXT:        7: data(1): 08 {{$}}
# GOOD-NEXT:        8: data(1): 09 {{$}}
# GOOD-NEXT:        9: data(1): 0a {{$}}
# GOOD-NEXT:        a: data(1): 0b {{$}}
# GOOD-NEXT:        b: data(1): 0b {{$}}
# GOOD-NEXT:        c: data(1): 0b {{$}}
# GOOD-NEXT:        d: data(1): 0b {{$}}
# GOOD-NEXT: Symbols:

#--- plain.s
# Under -nodotneeded the bodies end with the plain words too.
data
rept 2
byte 1
endr
irp v, 2, 3
byte \v
endr
macro pm x
byte \x
endm
pm 4
# PLAIN:      section .data (attr=<adrw> align=1):
# PLAIN-NEXT:        0: data(1): 01 {{$}}
# PLAIN-NEXT:        1: data(1): 01 {{$}}
# PLAIN-NEXT:        2: data(1): 02 {{$}}
# PLAIN-NEXT:        3: data(1): 03 {{$}}
# PLAIN-NEXT:        4: data(1): 04 {{$}}
# PLAIN-NEXT: Symbols:

#--- bad.s
.data
.endr
# BAD: error 1013 in line [[#@LINE-1]] of "{{.*}}": unexpected ".endr" without ".rept"
.endm
# BAD: error 1013 in line [[#@LINE-1]] of "{{.*}}": unexpected ".endm" without ".macro"
.macro
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.irp
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.irpc 1, 2
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.rept 2 junk
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.endr
