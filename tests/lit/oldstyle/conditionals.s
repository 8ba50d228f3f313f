; The conditional family, symbols and binding, and the control directives.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6502 -quiet -Ftest -o %t/c.out %t/cond.s 2> %t/c.err && FileCheck --check-prefix=COND %s < %t/c.out
; RUN: FileCheck --check-prefix=CONDMSG %s < %t/c.err
; RUN: not %ruvo_6502 -quiet -o %t/a.out %t/condbad.s 2>&1 | FileCheck --check-prefix=CONDBAD %s
; RUN: %ruvo_z80 -quiet -Ftest -o %t/s.out %t/sym.s 2> %t/s.err && FileCheck --check-prefix=SYM %s < %t/s.out
; RUN: FileCheck --check-prefix=SYMMSG %s < %t/s.err
; RUN: not %ruvo_6800 -quiet -o %t/a.out %t/ctl.s 2>&1 | FileCheck --check-prefix=CTL %s
; RUN: not %ruvo_6800 -quiet -o %t/a.out %t/open.s 2>&1 | FileCheck --check-prefix=OPEN %s

; COND:      0: data(1): 01
; COND-NEXT: 1: data(1): 02
; COND-NEXT: 2: data(1): 03
; COND-NEXT: 3: data(1): 04
; COND-NEXT: 4: data(1): 05
; COND-NEXT: 5: data(1): 06
; COND-NEXT: 6: data(1): 07
; COND-NEXT: 7: data(1): 08
; COND-NEXT: 8: data(1): 09
; COND-NEXT: 9: data(2): 00 00
; COND-NEXT: b: data(1): 0a
; COND-NEXT: c: data(1): 0b
; COND-NEXT: d: data(1): 0c
; COND-NEXT: Symbols:
; CONDMSG: warning 1023 in line 38 of "{{.*}}cond.s": label <def> has already been defined
; CONDBAD: error 31 in line 1 of "{{.*}}condbad.s": expression must be constant
; CONDBAD: error 1011 in line 4 of "{{.*}}condbad.s": identifier expected
; CONDBAD: error 65 in line 5 of "{{.*}}condbad.s": unexpected "endif" without "if"
;--- cond.s
def equ 1
 if 1
 db 1
 endif
 ifne 0
 db 99
 else
 db 2
 endif
 ifeq 0
 db 3
 endif
 ifgt 1
 db 4
 endif
 ifge 0
 db 5
 endif
 iflt -1
 db 6
 endif
 ifle 0
 db 7
 endif
 ifdef def
 db 8
 endif
 ifnd undefined
 db 9
 endif
 ifused foo
 db 99
 endif
 dw foo
 ifused foo
 db 10
 endif
 ifnused def
 db 11
 endif
 if 0
 ifd x
 db 99
 el
 db 99
 endif
 else
 db 12
 endif
;--- condbad.s
 if later
 db 99
 endif
 ifdef
 endif

; SYM:      section .text (attr=<acrwx> align=1):
; SYM-NEXT: 0: data(1): 05
; SYM-NEXT: Symbols:
; SYM-DAG:  x EXPR(5=0x5)
; SYM-DAG:  e IMP UNUSED WEAK
; SYM-DAG:  d IMP UNUSED LOCAL
; SYM-DAG:  c IMP UNUSED EXPORT
; SYM-DAG:  b IMP UNUSED EXPORT
; SYM-DAG:  a IMP UNUSED EXPORT
; SYMMSG:   warning 63 in line 5 of "{{.*}}sym.s": symbol <a> already defined with global scope
; SYMMSG-NOT: warning 1007
;--- sym.s
 defc x = 5
 defc y 5
 db x
 global a,b
 weak a
 xdef c
 xref c
 local d
 weak e
 global

; CTL:      error 48 in line 1 of "{{.*}}ctl.s": assertion "1 == 2" failed: wrong
; CTL:      error 20 in line 3 of "{{.*}}ctl.s": fail: stop here ; with its comment
; CTL-NOT:  error
; CTL-NOT:  warning
;--- ctl.s
 assert 1 == 2, "wrong"
 assert 2 == 2
 fail stop here ; with its comment
 nam title
 subttl sub title
 page
 space 3
 list
 nolist
 end
 db 1 2 3
 if 1
 unknown

; OPEN: error 67 in line 2 of "{{.*}}open.s": "endif" missing for conditional block started at {{.*}}open.s line 1
;--- open.s
 if 1
