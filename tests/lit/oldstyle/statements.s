; Statements per line (':' separates them in the z80 build only), and the
; options -dotdir, -autoexp and -org=.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_z80 -quiet -Ftest -o %t/z80.out %t/colon.s && FileCheck --check-prefix=Z80 %s < %t/z80.out
; RUN: %ruvo_6502 -quiet -o %t/a.out %t/colon.s 2>&1 | FileCheck --check-prefix=ONE %s
; RUN: not %ruvo_z80 -quiet -o %t/a.out %t/afquote.s 2>&1 | FileCheck --check-prefix=AF %s
; RUN: sed 1d %t/afquote.s > %t/af2.s && %ruvo_z80 -quiet -Ftest -o %t/af2.out %t/af2.s && FileCheck --check-prefix=AFBYTES %s < %t/af2.out
; RUN: not %ruvo_z80 -quiet -dotdir -o %t/a.out %t/dotdir.s 2>&1 | FileCheck --check-prefix=DOTERR %s
; RUN: not %ruvo_z80 -quiet -Ftest -o %t/a.out %t/dotdir.s 2>&1 | FileCheck --check-prefix=NODOT %s
; RUN: %ruvo_6800 -quiet -autoexp -org=4096 -Ftest -o %t/exp.out %t/exp.s && FileCheck --check-prefix=EXP %s < %t/exp.out
; RUN: %ruvo_6502 -quiet -org=65535 -Ftest -o %t/none.out %t/exp.s && FileCheck --check-prefix=NOORG %s < %t/none.out
; RUN: %ruvo_z80 -quiet -org=65535 -Ftest -o %t/z80org.out %t/exp.s && FileCheck --check-prefix=Z80ORG %s < %t/z80org.out

; Z80:      0: data(1): 01
; Z80-NEXT: 1: data(1): 02
; Z80-NEXT: 2: data(1): 3a
; Z80-NEXT: 3: data(1): 03
; Z80-NEXT: symbol: lbl LAB (0x4) UNUSED sec=.text
; Z80-NEXT: 4: data(1): 04
; Z80-NEXT: 5: data(1): 05
; Z80-NEXT: 6: data(1): 61
; Z80-NEXT: Symbols:
; ONE: warning 2002 in line 1 of "{{.*}}colon.s": trailing garbage in operand
; ONE-NEXT: > db 1 : db 2
;--- colon.s
 db 1 : db 2
 db ":" : db 3
lbl: db 4 : db 5
 db 'a' ; db 9 : db 8

; In ' ld a,b : loop: djnz loop' the word loop is a mnemonic; the quote of
; af' is part of the operand and starts no string.
; AF:      error 2 in line 1 of "{{.*}}afquote.s": unknown mnemonic <loop>
; AF-NOT:  expected
; AF-NOT:  line 2
; AFBYTES: 0: data(1): 08
; AFBYTES-NEXT: 1: data(1): 01
;--- afquote.s
 db 1 : loop: db 2
 ex af,af' : db 1

; DOTERR:     error 2 in line 2 of "{{.*}}dotdir.s": unknown mnemonic <equ>
; DOTERR-NOT: error
; NODOT:      error 2 in line 1 of "{{.*}}dotdir.s": unknown mnemonic <.equ>
; NODOT:      error 2 in line 4 of "{{.*}}dotdir.s": unknown mnemonic <.db>
;--- dotdir.s
x .equ 1
y equ 2
z = 3
 .db x,z
 db 1
.l .set 4

; EXP:      section seg1000 (attr=<acrwx> align=1):
; EXP-NEXT:    1000: symbol: lab EXPR(4096=0x1000) UNUSED EXPORT ABS
; EXP:      symbol:  lab loc EXPR(4097=0x1001) UNUSED ABS
; EXP:      Symbols:
; EXP-DAG:  val EXPR(1=0x1) UNUSED EXPORT EQU
; EXP-DAG:  var EXPR(2=0x2) UNUSED EXPORT
; NOORG:    section .text (attr=<acrwx> align=1):
; Z80ORG:   section segffff (attr=<acrwx> align=1):
;--- exp.s
lab db 1
.loc db 2
val equ 1
var set 2
