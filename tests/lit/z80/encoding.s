; Encoding of the z80 selection: indexed operands and their offsets, the
; parenthesised forms, values at their edges, the index halves, byte
; selection of constants, and blanks inside operands. -Fbin writes the same
; bytes as the -Ftest dump.
; RUN: %ruvo_z80 -quiet -Ftest -o %t.out %s && FileCheck %s < %t.out
; RUN: %ruvo_z80 -quiet -Fbin -o %t.bin %s
; RUN: od -An -tx1 -v -w8 %t.bin | FileCheck --check-prefix=BIN --match-full-lines %s
; BIN:      dd 36 05 12 fd cb fe 5e
; BIN-NEXT: dd 7e 00 dd 7e fb fd 77

; CHECK: 0: data(4): dd 36 05 12
 ld (ix+5),0x12
; CHECK-NEXT: 4: data(4): fd cb fe 5e
 bit 3,(iy-2)
; CHECK-NEXT: 8: data(3): dd 7e 00
 ld a,(ix)
; CHECK-NEXT: b: data(3): dd 7e fb
 ld a,(ix-5)
; CHECK-NEXT: e: data(3): fd 77 7f
 ld (iy+127),a
; CHECK-NEXT: 11: data(3): dd 46 80
 ld b,(ix-128)
; CHECK-NEXT: 14: data(3): 2a 34 12
 ld hl,(0x1234)
; CHECK-NEXT: 17: data(4): ed 4b 34 12
 ld bc,(0x1234)
; CHECK-NEXT: 1b: data(1): 0a
 ld a,(bc)
; CHECK-NEXT: 1c: data(1): 02
 ld (bc),a
; CHECK-NEXT: 1d: data(3): 3a 34 12
 ld a,(0x1234)
; CHECK-NEXT: 20: data(1): ff
 rst 0x38
; CHECK-NEXT: 21: data(2): ed 5e
 im 2
; CHECK-NEXT: 23: data(3): d2 00 80
 jp nc,0x8000
; CHECK-NEXT: 26: data(2): 38 fe
 jr c,$
; CHECK-NEXT: 28: data(3): da 00 00
 jp c,0
; CHECK-NEXT: 2b: data(3): dc 00 00
 call c,0
; CHECK-NEXT: 2e: data(1): d8
 ret c
; CHECK-NEXT: 2f: data(2): db fe
 in a,(0xfe)
; CHECK-NEXT: 31: data(2): ed 48
 in c,(c)
; CHECK-NEXT: 33: data(2): ed 71
 out (c),0
; CHECK-NEXT: 35: data(2): ed 70
 in (c)
; CHECK-NEXT: 37: data(2): 3e 80
 ld a,-128
; CHECK-NEXT: 39: data(2): 3e ff
 ld a,255
; CHECK-NEXT: 3b: data(3): 21 ff ff
 ld hl,-1
; CHECK-NEXT: 3e: data(3): 01 00 00
 ld bc,0x10000
; CHECK-NEXT: 41: data(2): dd 84
 add a,ixh
; CHECK-NEXT: 43: data(2): fd 2c
 inc iyl
; CHECK-NEXT: 45: data(2): dd 65
 ld ixh,ixl
; CHECK-NEXT: 47: data(3): fd 2e 05
 ld iyl,5
; CHECK-NEXT: 4a: data(2): dd e5
 push ix
; CHECK-NEXT: 4c: data(2): fd f9
 ld sp,iy
; CHECK-NEXT: 4e: data(2): dd e3
 ex (sp),ix
; CHECK-NEXT: 50: data(2): fd e9
 jp (iy)
; CHECK-NEXT: 52: data(2): 3e 34
 ld a,<0x1234
; CHECK-NEXT: 54: data(2): 3e 12
 ld a,>0x1234
; CHECK-NEXT: 56: data(2): 3e 12
 ld a,0x1234/256
; CHECK-NEXT: 58: data(2): 3e 34
 ld a,0x1234&255
; CHECK-NEXT: 5a: data(1): 78
 ld a, b
; CHECK-NEXT: 5b: data(3): dd 77 03
 ld ( ix + 3 ) , a
; CHECK-NEXT: 5e: data(3): dd 7e a0
 ld a,(ix+-96)
; CHECK-NEXT: 61: data(3): fd 7e 07
 ld a,(iy + 5 + 2)
; Data: a 16-bit element keeps the low 16 bits without a message; 8-bit
; elements take -128..255.
; CHECK-NEXT: 64: data(2): 70 11
 defw 70000
; CHECK-NEXT: 66: data(4): 78 56 34 12
 dd 0x12345678
; CHECK-NEXT: 6a: data(1): 80
; CHECK-NEXT: 6b: data(1): ff
 defb -128,255
