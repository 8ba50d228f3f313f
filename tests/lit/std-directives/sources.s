# .include, .incbin and .incdir.
# RUN: split-file --leading-lines %s %t
# RUN: split-file %s %t/plain
# RUN: %ruvo_x86 -quiet -Ftest -o %t/main.out %t/main.s && FileCheck %s --check-prefix=MAIN < %t/main.out
# RUN: not %ruvo_x86 -quiet -o %t/missing.out %t/missing.s 2>&1 | FileCheck %s --check-prefix=MISSING

#--- main.s
.data
.include "inc1.s"
.include inc1.s
# Without a name nothing happens.
.include
.incdir sub
.include "inc2.s"
.incbin "plain/raw.bin"
.incbin plain/raw.bin
.incbin
.byte 0xff
# MAIN:      section .data (attr=<adrw> align=1):
# MAIN-NEXT:        0: data(1): 01 {{$}}
# MAIN-NEXT:        1: data(1): 01 {{$}}
# MAIN-NEXT:        2: data(1): 02 {{$}}
# MAIN-NEXT:        3: data(3): 41 42 0a {{$}}
# MAIN-NEXT:        6: data(3): 41 42 0a {{$}}
# MAIN-NEXT:        9: data(1): ff {{$}}
# MAIN-NEXT: Symbols:

#--- inc1.s
.byte 1
#--- sub/inc2.s
.byte 2
#--- raw.bin
AB
#--- missing.s
.include "no-such-file.s"
# MISSING: error 13 in line [[#@LINE-1]] of "{{.*}}": could not open <no-such-file.s> for input
