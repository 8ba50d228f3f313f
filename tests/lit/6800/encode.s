; Addressing modes and their bytes: direct for small constant addresses,
; extended for larger ones and for labels, "<" and ">" forcing either, index
; offsets, immediates of one and two bytes, branches measured from their end
; (a constant target is the displacement itself), prebytes of the 68HC11 and
; the bit instructions. One line per row of the check, in order.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6800 -quiet -Fbin -o %t/base.bin %t/base.s
; RUN: od -An -tx1 -v -w8 %t/base.bin | FileCheck --check-prefix=BASE --match-full-lines %s
; RUN: %ruvo_6800 -quiet -m68hc11 -Fbin -o %t/hc11.bin %t/hc11.s
; RUN: od -An -tx1 -v -w8 %t/hc11.bin | FileCheck --check-prefix=HC11 --match-full-lines %s

; BASE:      96 40 b6 12 34 b6 00 40
; BASE-NEXT: 96 ff b6 01 00 96 12 b6
; BASE-NEXT: 00 12 a6 05 a6 00 a6 ff
; BASE-NEXT: 86 34 86 12 86 ff ce 12
; BASE-NEXT: 34 20 00 20 02 01 01 27
; BASE-NEXT: 05 2d e1 b6 00 00 7f 00
; BASE-NEXT: 12 bd 00 12 ad 05 6e 00
; BASE-NEXT: 12 34{{$}}
;--- base.s
 org 0
start ldaa $40
 ldaa $1234
 ldaa >$40
 ldaa $ff
 ldaa $100
 ldaa <$12
 lda >$12
 ldaa 5,x
 ldaa 0,x
 ldaa 255,x
 ldaa #<$1234
 ldaa #>$1234
 ldaa #-1
 ldx #$1234
 bra next
next bra over
 nop
 nop
over beq 5
 blt start+12
 ldaa start
 clr $12
 jsr $12
 jsr 5,x
 jmp 0,x
 fdb $1234

; HC11:      18 a6 05 cd ee 03 1a ee
; HC11-NEXT: 03 18 ee 03 1a 83 12 34
; HC11-NEXT: 1a 93 40 cd a3 03 18 3a
; HC11-NEXT: 9d 12 15 10 80 14 10 01
; HC11-NEXT: 13 10 80 00 1f 05 80 fc
; HC11-NEXT: 18 1e 05 01 f7 18 1d 07
; HC11-NEXT: 02 05 04 8f 18 8f 00 cf
;--- hc11.s
 org $2000
 ldaa 5,y
 ldx 3,y
 ldy 3,x
 ldy 3,y
 cpd #$1234
 cpd $40
 cpd 3,y
 aby
 jsr $12
 bclr $10,#$80
 bset $10,#1
 brclr $10,#$80,here
here brclr 5,x,#$80,here
 brset 5,y,#1,here
 bclr 7,y,#2
 asld
 lsrd
 xgdx
 xgdy
 test
 stop
