; The syntax messages of the line parser and the data lists, with their
; numbers, positions and the macro chain.
; RUN: rm -rf %t && split-file %s %t
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -o %t/a.out %t/bad.s 2>&1 | FileCheck --check-prefixes=BAD,OPS3 %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -o %t/a.out %t/bad.s 2>&1 | FileCheck --check-prefixes=BAD,OPS4 %s
; RUN: not %ruvo_z80 -quiet -maxerrors=0 -o %t/a.out %t/bad.s 2>&1 | FileCheck --check-prefixes=BAD,OPS2 %s
; RUN: not %ruvo_6502 -quiet -i -o %t/a.out %t/blank.s 2>&1 | FileCheck --check-prefix=BLANK %s

; BAD:      error 2 in line 1 of "{{.*}}bad.s": unknown mnemonic <loop>
; BAD:      error 68 in line 3 of "{{.*}}bad.s": repeatedly defined symbol <count>
; BAD:      error 1011 in line 4 of "{{.*}}bad.s": identifier expected
; BAD-NEXT: >* set 1
; BAD:      error 1011 in line 5 of "{{.*}}bad.s": identifier expected
; BAD-NEXT: > 1abc
; BAD:      warning 1005 in line 6 of "{{.*}}bad.s": missing closing parentheses
; BAD:      warning 1004 in line 7 of "{{.*}}bad.s": too many closing parentheses
; BAD:      error 1006 in line 8 of "{{.*}}bad.s": missing operand
; BAD:      error 2 in line 8 of "{{.*}}bad.s": unknown mnemonic <nopx>
; OPS2:     warning 1007 in line 9 of "{{.*}}bad.s": garbage at end of line
; OPS2-NOT: error {{[0-9]+}} in line 9
; OPS3-NOT: warning 1007 in line 9
; OPS4-NOT: warning 1007 in line 9
; OPS3:     error 2 in line 9 of "{{.*}}bad.s": unknown mnemonic <ld>
; OPS4:     error 2 in line 9 of "{{.*}}bad.s": unknown mnemonic <ld>
; OPS2:     warning 1007 in line 10 of "{{.*}}bad.s": garbage at end of line
; OPS3:     warning 1007 in line 10 of "{{.*}}bad.s": garbage at end of line
; OPS4-NOT: warning 1007 in line 10
; BAD:      warning 1010 in line 11 of "{{.*}}bad.s": , expected
; The 6502 backend reads a data element up to what follows the expression
; and only warns about the rest.
; OPS2:     error 1009 in line 12 of "{{.*}}bad.s": invalid data operand
; OPS3:     warning 2002 in line 12 of "{{.*}}bad.s": trailing garbage in operand
; OPS4:     error 1009 in line 12 of "{{.*}}bad.s": invalid data operand
; BAD:      warning 7 in line 13 of "{{.*}}bad.s": " expected
; BAD:      warning 1007 in line 14 of "{{.*}}bad.s": garbage at end of line
; OPS2:     error 1009 in line 1 of "m": invalid data operand
; OPS3:     warning 2002 in line 1 of "m": trailing garbage in operand
; OPS4:     error 1009 in line 1 of "m": invalid data operand
; BAD-NEXT: called from line 18 of "{{.*}}bad.s"
; BAD-NEXT: > db 1 2

;--- bad.s
 loop db 1
count equ 5
count equ 6
* set 1
 1abc
 db (1
 db 1)
 nopx a,,b
 ld a,b,c
 ld a,b,c,d
 db "ab" 3
 db 1 2
 db "abc
 even 2
m macro
 db 1 2
 endm
 m

; BLANK:      error 1006 in line 1 of "{{.*}}blank.s": missing operand
; BLANK-NEXT: > ld a, b
; BLANK-NOT:  error 1006
; BLANK-NOT:  warning 1007
;--- blank.s
 ld a, b
 ld a,b this is a comment
 db 1,2 so is this
