; Macros (label and directive forms), their argument and escape hooks,
; repeat blocks with the repeat counter, and structures.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_z80 -quiet -Ftest -o %t/z80.out %t/macro.s && FileCheck --check-prefix=MAC %s < %t/z80.out
; RUN: %ruvo_6502 -quiet -Ftest -o %t/6502.out %t/macro.s && FileCheck --check-prefix=MAC %s < %t/6502.out
; RUN: %ruvo_6502 -quiet -esc -Ftest -o %t/esc.out %t/esc.s 2>/dev/null && FileCheck --check-prefix=ESC %s < %t/esc.out
; RUN: %ruvo_6502 -quiet -Ftest -o %t/noesc.out %t/esc.s && FileCheck --check-prefix=NOESC %s < %t/noesc.out
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -o %t/a.out %t/bad.s 2>&1 | FileCheck --check-prefix=BAD %s
; RUN: %ruvo_6502 -quiet -Ftest -o %t/s6502.out %t/struct.s 2> %t/s6502.err && FileCheck --check-prefixes=STRUCT,SLE %s < %t/s6502.out
; RUN: FileCheck --check-prefix=STRUCTMSG %s < %t/s6502.err
; RUN: %ruvo_6800 -quiet -Ftest -o %t/s6800.out %t/struct.s 2>/dev/null && FileCheck --check-prefixes=STRUCT,SBE %s < %t/s6800.out
; RUN: %ruvo_z80 -quiet -Ftest -o %t/sz80.out %t/struct.s 2>/dev/null && FileCheck --check-prefixes=STRUCT,SLE %s < %t/sz80.out
; RUN: %ruvo_6502 -quiet -dotdir -Ftest -o %t/dot.out %t/dot.s && FileCheck --check-prefix=DOT %s < %t/dot.out

; MAC:      0: data(1): 01
; MAC-NEXT: 1: data(1): 01
; MAC-NEXT: 2: data(1): 02
; MAC-NEXT: 3: data(1): 01
; MAC-NEXT: 4: data(1): 02
; MAC-NEXT: 5: data(7): 5f 30 30 30 30 30 31
; MAC-NEXT: c: data(10): 34 32 39 34 39 36 37 32 39 35
; MAC-NEXT: 16: space(1,fill=00)
; MAC-NEXT: 17: data(1): 07
; MAC-NEXT: 18: data(2): 01 00
; MAC-NEXT: 1a: data(3): 61 2c 62
; MAC-NEXT: 1d: data(1): 06
; MAC-NEXT: 1e: data(1): 03
; MAC-NEXT: 1f: data(1): 00
; MAC-NEXT: 20: data(1): 01
; MAC-NEXT: 21: data(1): 02
; MAC-NEXT: 22: data(1): 00
; MAC-NEXT: 23: data(1): 01
; MAC-NEXT: Symbols:
;--- macro.s
val equ 7
neg equ -1
m1 macro a,b
 db \1,\0,\2,\a,\b
 db "\@"
 ascii "\<neg>"
 db \<val>
 dw x\()y
 endm
 m1 1,2
 macro m2,p
 db \p
 endmacro
 m2 "a,b"
 m2 (1+2)*2
m3 MAC a
 db \a
 endmac
 m3 3
 rept 3
 db __RPTCNT
 endr
 repeat 2
 db __RPTCNT
 endrepeat
xy equ 1

; A backslash that names nothing stays; "\\" is one backslash, or two with
; escapes on, so that the string reader sees the same text either way.
; ESC:   0: data(4): 5c 6e 5c 71
; ESC:   data(2): 0a 5c
; NOESC: 0: data(4): 5c 6e 5c 71
; NOESC: data(3): 5c 6e 5c
;--- esc.s
m macro
 db "\\n\q"
 db "\n\\"
 endm
 m

; BAD: error 1011 in line 1 of "m": identifier expected
; BAD: error 1012 in line 1 of "m": invalid numeric expansion
; BAD: error 1013 in line 5 of "{{.*}}bad.s": unexpected "endmacro" without "macro"
; BAD: error 1013 in line 6 of "{{.*}}bad.s": unexpected "endrepeat" without "repeat"
; BAD: error 1011 in line 7 of "{{.*}}bad.s": identifier expected
; BAD: warning 1007 in line 8 of "{{.*}}bad.s": garbage at end of line
;--- bad.s
m macro
 db 0,"\<>","\<val"
 endm
 m
 endmac
 endrep
 macro
 macro n a
 endm

; STRUCT:      section .text (attr=<acrwx> align=1):
; STRUCT-NEXT: 0: data(1): 00
; STRUCT-NEXT: 1: data(1): 01
; STRUCT-NEXT: 2: data(1): 03
; STRUCT-NEXT: 3: data(1): 04
; SLE-NEXT:    4: data(2): 05 00
; SBE-NEXT:    4: data(2): 00 05
; STRUCT-NEXT: 6: data(2): 61 62
; STRUCT-NEXT: 8: data(1): 01
; STRUCT-NEXT: 9: data(1): 02
; SLE-NEXT:    a: data(2): ff 00
; SBE-NEXT:    a: data(2): 00 ff
; STRUCT-NEXT: c: data(2): 61 62
; STRUCT-NEXT: e: data(1): 07
; STRUCT-NEXT: f: data(1): 02
; SLE-NEXT:    10: data(2): 34 12
; SBE-NEXT:    10: data(2): 12 34
; STRUCT-NEXT: 12: data(2): 78 79
; STRUCT-NEXT: 14: data(1): 01
; STRUCT-NEXT: 15: data(1): 02
; SLE-NEXT:    16: data(2): 03 00
; SBE-NEXT:    16: data(2): 00 03
; STRUCT-NEXT: 18: data(2): 61 62
; STRUCT:      Symbols:
; STRUCT-NEXT: point EXPR(6=0x6) UNUSED
; STRUCT-NEXT:  point s EXPR(4=0x4) UNUSED
; STRUCTMSG:   warning 1025 in line 11 of "{{.*}}struct.s": last 1 bytes of string constant have been cut
; STRUCTMSG:   warning 1007 in line 12 of "{{.*}}struct.s": garbage at end of line
;--- struct.s
 struct point
x db 1
y db 2
w dw $1234
s db "ab"
 endstruct
 db point.x
 db point.y
 point 3,4,5
 point ,,$ff
 point 7,,,"xyz"
 point 1,2,3,"ab",5
 ds 0

; Under -dotdir the bodies end at the dotted words only: the plain word is
; a label.
; DOT:      0: data(1): 01
; DOT-NEXT: 1: data(1): 02
; DOT-NEXT: 2: data(1): 00
; DOT-NEXT: 3: data(1): 01
; DOT-NEXT: Symbols:
;--- dot.s
m .macro
 db 1
endm .equ 2
 db endm
 .endm
 m
 .rept 2
 db __RPTCNT
 .endr
