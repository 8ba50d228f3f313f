; Data elements: 8 and 16 bits little-endian, the 8-bit range -128..255, and
; the byte operators (< > and their spellings /256, %256, &255).
; RUN: %ruvo_6502 -quiet -Fbin -o %t.bin %s
; RUN: od -An -tx1 -v %t.bin | FileCheck --match-full-lines %s
; CHECK:      ff 80 00 34 12 34 12 34 34 12 ff ff 00 01 78 56
; CHECK-NEXT: 56 00
 byte 255,-128,0
 byte <$1234,>$1234,$1234&255,$1234/256,$1234%256
 word $1234,-1,$100
 word lab
lab = $5678
 byte >lab
 byte <lab/256
