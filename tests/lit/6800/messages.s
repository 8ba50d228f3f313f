; The backend's messages and the core's for instructions: numbers, lines and
; the macro chain; the run fails and leaves no output. Text after an operand
; is never ignored. Statements are checked when read, values in the final
; pass, which a run with statement errors skips.
; RUN: rm -rf %t && split-file --leading-lines %s %t
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -o %t/a.out %t/read.s 2>&1 | FileCheck --check-prefix=READ --implicit-check-not=error %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -o %t/a.out %t/final.s 2>&1 | FileCheck --check-prefix=FINAL --implicit-check-not=error %s
; RUN: not test -e %t/a.out
;--- read.s

; READ:      error 1 in line [[#@LINE+2]] of "{{.*}}read.s": illegal operand types
; READ-NEXT: > ldaa 5,xyz
 ldaa 5,xyz
; READ:      error 1 in line [[#@LINE+2]] of "{{.*}}read.s": illegal operand types
; READ-NEXT: > ldaa $12 zz
 ldaa $12 zz
; READ:      error 1 in line [[#@LINE+2]] of "{{.*}}read.s": illegal operand types
; READ-NEXT: > ldaa #1 2
 ldaa #1 2
; READ:      error 1 in line [[#@LINE+2]] of "{{.*}}read.s": illegal operand types
; READ-NEXT: > asl <$12
 asl <$12
; READ:      error 1 in line [[#@LINE+2]] of "{{.*}}read.s": illegal operand types
; READ-NEXT: > ldaa >5,x
 ldaa >5,x
; READ:      error 1 in line [[#@LINE+2]] of "{{.*}}read.s": illegal operand types
; READ-NEXT: > pshy 1
 pshy 1
; READ:      error 9 in line [[#@LINE+2]] of "{{.*}}read.s": instruction not supported on selected architecture
; READ-NEXT: > pshy
 pshy
; READ:      error 9 in line [[#@LINE+2]] of "{{.*}}read.s": instruction not supported on selected architecture
; READ-NEXT: > ldaa 5,y
 ldaa 5,y
; READ:      error 2 in line [[#@LINE+2]] of "{{.*}}read.s": unknown mnemonic <ldaq>
; READ-NEXT: > ldaq 1
 ldaq 1
; Values that do not fit are not reported while statements are read, even
; where all else is constant: the final pass reports them.
 ldaa #$1ff
 fcb 300
 beq 200
 jsr <$12
; READ-NOT:   error
;--- final.s
 extern ext
wide macro x
 ldaa #\1
 endm
; The direct jsr is a 6801 instruction.
; FINAL:      error 9 in line [[#@LINE+2]] of "{{.*}}final.s": instruction not supported on selected architecture
; FINAL-NEXT: > jsr <$12
 jsr <$12
; FINAL:      error 2001 in line [[#@LINE+2]] of "{{.*}}final.s": data size 32 not supported
; FINAL-NEXT: > dd 1
 dd 1
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > ldaa 256,x
 ldaa 256,x
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > ldaa -1,x
 ldaa -1,x
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > ldaa #$1ff
 ldaa #$1ff
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > ldaa #-129
 ldaa #-129
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > ldaa <$100
 ldaa <$100
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > fcb 300
 fcb 300
; FINAL:      error 2002 in line [[#@LINE+2]] of "{{.*}}final.s": operand doesn't fit into 8-bits
; FINAL-NEXT: > fcb -129
 fcb -129
; FINAL:      error 2003 in line [[#@LINE+2]] of "{{.*}}final.s": branch destination out of range
; FINAL-NEXT: > bra far
 bra far
; FINAL:      error 2003 in line [[#@LINE+2]] of "{{.*}}final.s": branch destination out of range
; FINAL-NEXT: > beq 128
 beq 128
; FINAL:      error 2003 in line [[#@LINE+2]] of "{{.*}}final.s": branch destination out of range
; FINAL-NEXT: > bne -129
 bne -129
; FINAL:      error 39 in line [[#@LINE+2]] of "{{.*}}final.s": illegal relocation
; FINAL-NEXT: > ldx #far*2
 ldx #far*2
; FINAL:      error 39 in line [[#@LINE+2]] of "{{.*}}final.s": illegal relocation
; FINAL-NEXT: > fcb <(ext-*)
 fcb <(ext-*)
; FINAL:      error 2002 in line 1 of "wide": operand doesn't fit into 8-bits
; FINAL-NEXT: called from line [[#@LINE+2]] of "{{.*}}final.s"
; FINAL-NEXT: > ldaa #\1
 wide 300
; FINAL-NOT:  error
 ds 200
far nop
