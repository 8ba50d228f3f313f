; Label-first lines: labels with and without a colon, the label keywords
; (equ, eq, =, set, mac, macro), the origin forms, comments and operands.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6502 -quiet -Ftest -o %t/6502.out %t/lines.s
; RUN: FileCheck --check-prefix=LINES %s < %t/6502.out
; RUN: %ruvo_6800 -quiet -Ftest -o %t/6800.out %t/lines.s
; RUN: FileCheck --check-prefix=LINES %s < %t/6800.out
; RUN: sed -e 's/\*/$/g' %t/lines.s > %t/z80lines.s
; RUN: %ruvo_z80 -quiet -Ftest -o %t/z80.out %t/z80lines.s
; RUN: FileCheck --check-prefix=LINES %s < %t/z80.out

; LINES:      section .text (attr=<acrwx> align=1):
; LINES-NEXT:        0: symbol: one LAB (0x0) sec=.text
; LINES-NEXT:        0: data(1): 01
; LINES-NEXT:        1: symbol: two LAB (0x1) sec=.text
; LINES-NEXT:        1: data(1): 02
; LINES-NEXT:        2: symbol: three LAB (0x2) UNUSED sec=.text
; LINES-NEXT:        2: data(1): 03
; LINES-NEXT:        3: symbol: four LAB (0x3) UNUSED sec=.text
; LINES-NEXT:        3: data(1): 05
; LINES-NEXT:        4: data(1): 06
; LINES-NEXT:        5: data(1): 0d
; LINES-NEXT:        6: data(1): 01
; LINES-NEXT:        7: data(1): 3b
; LINES-NEXT: section seg100 (attr=<acrwx> align=1):
; LINES-NEXT:      100: data(1): 07
; LINES-NEXT: section seg200 (attr=<acrwx> align=1):
; LINES-NEXT:      200: data(1): 08
; LINES-NEXT:      201: space(16,fill=00)
; LINES-NEXT:      211: data(1): 09
; LINES-NEXT: section seg300 (attr=<acrwx> align=1):
; LINES-NEXT:      300: data(1): 0a
; LINES-NEXT: Symbols:
; LINES-DAG:  cnt EXPR(3=0x3) EQU
; LINES-DAG:  cnt2 EXPR(4=0x4) EQU
; LINES-DAG:  cnt3 EXPR(5=0x5) EQU
; LINES-DAG:  var EXPR(2=0x2)

;--- lines.s
; a comment line
one db 1
two: db 2 ; a comment after a statement
 three: db 3
four
cnt equ 3
cnt2 eq 4
cnt3 = 5
var set 1
var set 2
 db cnt+2,cnt2+2
 db cnt3+var+6 ;comment
 db two-one
 db ";"
* = $100
 db 7
 *=$200
 db 8
* = * + 16
 db 9
* equ $300
 db 10
