; Data in a flat image: words high byte first, bytes from -128 to 255, the
; byte operators on labels of an absolute program, and strings.
; RUN: %ruvo_6800 -quiet -Fbin -o %t.bin %s
; RUN: od -An -tx1 -v -w8 %t.bin | FileCheck --match-full-lines %s
; CHECK:      12 34 ab cd 00 01 ff ff
; CHECK-NEXT: 80 ff 00 7f 01 2e 01 2e
; CHECK-NEXT: 01 01 2e 41 42 00 00 ff
; CHECK-NEXT: fe{{$}}
 org $120
 dw $1234
 word $abcd
 fdb 1,-1
 fcb -128,255,0,127
 fcb >here,<here
here fdb here
 db >here,here/256,here%256
 fcb 'A',"B"
 fdb 0,-2
