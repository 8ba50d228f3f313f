; The backend's messages with their numbers, lines and macro chain, and the
; exit status. Operand errors stop the run before the final pass, so the
; range checks of the final pass have a file of their own.
; RUN: rm -rf %t && split-file %s %t
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -o %t/a.out %t/operands.s 2>&1 | FileCheck --check-prefix=OPS --implicit-check-not=error --implicit-check-not=warning %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -wdc02 -o %t/a.out %t/ranges.s 2>&1 | FileCheck --check-prefix=RANGE --implicit-check-not=error --implicit-check-not=warning %s
; -opt-branch lengthens conditional branches only: bra and bbr stay short.
; RUN: not %ruvo_6502 -quiet -wdc02 -opt-branch -o %t/a.out %t/far.s 2>&1 | FileCheck --check-prefix=FAR --implicit-check-not=error %s
; A warning alone leaves the exit status 0 and writes the output.
; RUN: %ruvo_6502 -quiet -Fbin -o %t/w.bin %t/warn.s 2>&1 | FileCheck --check-prefix=WARN %s
; RUN: od -An -tx1 %t/w.bin | FileCheck --check-prefix=WBIN %s

; OPS:      warning 2002 in line 1 of "{{.*}}operands.s": trailing garbage in operand
; OPS-NEXT: > lda $12 junk
; OPS:      warning 2002 in line 2 of "{{.*}}operands.s": trailing garbage in operand
; OPS:      error 2003 in line 3 of "{{.*}}operands.s": missing closing parenthesis in addressing mode
; OPS-NEXT: > lda ($12 x)
; OPS:      error 9 in line 4 of "{{.*}}operands.s": instruction not supported on selected architecture
; OPS-NEXT: > jmp ($1234,x)
; OPS:      error 1 in line 5 of "{{.*}}operands.s": illegal operand types
; OPS-NEXT: > lda ($12,y)
; OPS:      error 9 in line 6 of "{{.*}}operands.s": instruction not supported on selected architecture
; OPS-NEXT: > inc a
; OPS:      error 9 in line 7 of "{{.*}}operands.s": instruction not supported on selected architecture
; OPS:      error 2 in line 8 of "{{.*}}operands.s": unknown mnemonic <frob>
; OPS:      error 2003 in line 1 of "m": missing closing parenthesis in addressing mode
; OPS-NEXT: called from line 12 of "{{.*}}operands.s"
;--- operands.s
 lda $12 junk
 lda ($12),y junk
 lda ($12 x)
 jmp ($1234,x)
 lda ($12,y)
 inc a
 stz $12
 frob $12
m macro
 lda (\1 x)
 endm
 m $12

; RANGE:      error 2006 in line 2 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE-NEXT: > stx $1234,y
; RANGE:      error 2006 in line 3 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE:      error 2006 in line 4 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE:      error 2006 in line 5 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE:      error 2006 in line 6 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE:      error 2006 in line 7 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE:      error 2007 in line 9 of "{{.*}}ranges.s": branch destination out of range
; RANGE-NEXT: > bne far
; RANGE:      error 2007 in line 10 of "{{.*}}ranges.s": branch destination out of range
; RANGE:      error 2007 in line 11 of "{{.*}}ranges.s": branch destination out of range
; RANGE:      error 2007 in line 12 of "{{.*}}ranges.s": branch destination out of range
; RANGE:      error 2008 in line 13 of "{{.*}}ranges.s": illegal bit number
; RANGE-NEXT: > smb 8,$12
; RANGE:      error 2008 in line 14 of "{{.*}}ranges.s": illegal bit number
; RANGE:      error 2006 in line 15 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE-NEXT: > byte 256
; RANGE:      error 2006 in line 16 of "{{.*}}ranges.s": operand doesn't fit into 8-bits
; RANGE:      error 2004 in line 18 of "{{.*}}ranges.s": data size 32 not supported
; RANGE:      error 39 in line 19 of "{{.*}}ranges.s": illegal relocation
; RANGE-NEXT: > lda ext-*
; RANGE:      error 39 in line 20 of "{{.*}}ranges.s": illegal relocation
; RANGE:      error 39 in line 21 of "{{.*}}ranges.s": illegal relocation
; RANGE:      error 39 in line 22 of "{{.*}}ranges.s": illegal relocation
; RANGE:      error 2006 in line 1 of "m": operand doesn't fit into 8-bits
; RANGE-NEXT: called from line 26 of "{{.*}}ranges.s"
;--- ranges.s
 org $1000
 stx $1234,y
 sty $1234,x
 lda #$1ff
 lda #-129
 lda ($100),y
 rmb0 $100
 ldx $1ff,y
 bne far
 bra far
 bbr0 $12,far
 bne *-129
 smb 8,$12
 bbr 9,$12,*
 byte 256
 byte -129
 byte 255,-128
 dd 1
 lda ext-*
 smb ext,$12
 word <ext-*
 bne <far
m macro
 lda #\1
 endm
 m 300
 ds 200
far nop

; WARN: warning 2002 in line 1 of "{{.*}}warn.s": trailing garbage in operand
; WBIN: a9 01
;--- warn.s
 lda #1 2

; FAR: error 2007 in line 2 of "{{.*}}far.s": branch destination out of range
; FAR: error 2007 in line 3 of "{{.*}}far.s": branch destination out of range
;--- far.s
 bne far
 bra far
 bbr0 $12,far
 ds 200
far nop
