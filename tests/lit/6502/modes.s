; Addressing modes as the operands are written: zero-page choice by value,
; the direct page (which ends at $FFFF and does not wrap into the zero page),
; merged index registers, accumulator forms, the bit-number forms and
; constant branch targets (the displacement itself).
; RUN: %ruvo_6502 -quiet -wdc02 -dtv -illegal -Ftest -o %t %s && FileCheck --match-full-lines %s < %t
; CHECK: section seg1000 (attr=<acrwx> align=1):
 org $1000
 lda x
; CHECK-NEXT: 1000: data(2): a5 40
 lda x,x
; CHECK-NEXT: 1002: data(2): b5 40
 lda y,y
; CHECK-NEXT: 1004: data(3): b9 41 00
 asl
; CHECK-NEXT: 1007: data(1): 0a
 asl a
; CHECK-NEXT: 1008: data(1): 0a
 inc
; CHECK-NEXT: 1009: data(1): 1a
 inc a
; CHECK-NEXT: 100a: data(1): 1a
 dec a
; CHECK-NEXT: 100b: data(1): 3a
 ina
; CHECK-NEXT: 100c: data(1): 1a
 dea
; CHECK-NEXT: 100d: data(1): 3a
 bbr3 $12,here
; CHECK-NEXT: 100e: data(3): 3f 12 0a
 bbr 3,$12,here
; CHECK-NEXT: 1011: data(3): 3f 12 07
 bbs 7,$12,here
; CHECK-NEXT: 1014: data(3): ff 12 04
 smb 5,$34
; CHECK-NEXT: 1017: data(2): d7 34
 smb #5,$34
; CHECK-NEXT: 1019: data(2): d7 34
here nop
; CHECK-NEXT: 101b: symbol: here EXPR(4123=0x101b) ABS
; CHECK-NEXT: 101b: data(1): ea
 anc2 #1
; CHECK-NEXT: 101c: data(2): 2b 01
 sbc2 #2
; CHECK-NEXT: 101e: data(2): eb 02
 oal #3
; CHECK-NEXT: 1020: data(2): ab 03
 bra here
; CHECK-NEXT: 1022: data(2): 12 f7
 setdp $2000
 lda $2010
; CHECK-NEXT: 1024: data(2): a5 10
 lda $2010,x
; CHECK-NEXT: 1026: data(2): b5 10
 lda $30
; CHECK-NEXT: 1028: data(2): a5 30
 lda ($20ff),y
; CHECK-NEXT: 102a: data(2): b1 ff
 setdp $ff80
 lda $ff90
; CHECK-NEXT: 102c: data(2): a5 10
 lda $10
; CHECK-NEXT: 102e: data(2): a5 10
 lda $ffff
; CHECK-NEXT: 1030: data(2): a5 7f
 setdp 0
 bne 5
; CHECK-NEXT: 1032: data(2): d0 05
 bne -2
; CHECK-NEXT: 1034: data(2): d0 fe
 jmp ($1234)
; CHECK-NEXT: 1036: data(3): 6c 34 12
 jmp (x+1)
; CHECK-NEXT: 1039: data(3): 6c 41 00
x = $40
y = $41
; CHECK-NEXT: Symbols:
