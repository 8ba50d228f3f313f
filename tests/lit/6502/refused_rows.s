; Passing over a row the processor lacks (bra's DTV row under -c02) removes
; no symbol: the labels of the lines before the instruction stay defined.
; RUN: %ruvo_6502 -quiet -c02 -Ftest -o %t %s && FileCheck --match-full-lines %s < %t
 nop
lab
 bra lab
here
 bra here
 word lab,here
; CHECK:      0: data(1): ea
; CHECK-NEXT: 1: symbol: lab LAB (0x1) REF sec=.text
; CHECK-NEXT: 1: data(2): 80 fe
; CHECK-NEXT: 3: symbol: here LAB (0x3) REF sec=.text
; CHECK-NEXT: 3: data(2): 80 fe
; CHECK-NEXT: 5: data(2): 01 00 rabs(0,0-15,0xffff,0x1,lab LAB (0x1) REF sec=.text )
; CHECK-NEXT: 7: data(2): 03 00 rabs(0,0-15,0xffff,0x3,here LAB (0x3) REF sec=.text )
