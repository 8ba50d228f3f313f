; Branches, jumps and calls to labels between settled instructions: their
; bytes are written in the final pass at their place among the others, with
; their relocations at the right offsets, the listing's [R] marks, and range
; errors naming their own lines.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6502 -quiet -wdc02 -Ftest -o %t/p.txt %t/p.s
; RUN: FileCheck --check-prefix=DUMP %s < %t/p.txt
; RUN: %ruvo_6502 -quiet -wdc02 -Fruof -o %t/p.o -L %t/p.lst %t/p.s
; RUN: %ruofdump %t/p.o | FileCheck --check-prefix=OBJ %s
; RUN: FileCheck --check-prefix=LIST %s < %t/p.lst
; RUN: not %ruvo_6502 -quiet -Fbin -o %t/far.bin %t/far.s 2>&1 | FileCheck --check-prefix=FAR %s
; Without a listing or a dump they are kept in their section's order, not
; marked: sections that take turns, a target too deep to pack, a source that
; changes from line to line (a macro's).
; RUN: %ruvo_6502 -quiet -Fsrec -o %t/two.srec %t/two.s
; RUN: FileCheck --check-prefix=TWO %s < %t/two.srec
; RUN: not %ruvo_6502 -quiet -Fbin -o %t/mac.bin %t/mac.s 2>&1 | FileCheck --check-prefix=MAC %s

; DUMP:      0: symbol: start LAB (0x0) sec=code
; DUMP-NEXT: 0: data(2): a9 01
; DUMP-NEXT: 2: data(2): d0 0a
; DUMP-NEXT: 4: data(3): 20 00 00 rabs(1,0-15,0xffff,0x0,ext IMP REF )
; DUMP-NEXT: 7: data(3): 0f 12 01 rpc(2,0-7,0xffff,0x1,ext IMP REF )
; DUMP-NEXT: a: data(3): 4c 01 00 rabs(1,0-15,0xffff,0x1,ext IMP REF )
; DUMP-NEXT: d: data(1): ea
; DUMP-NEXT: e: symbol: fwd LAB (0xe) sec=code
; DUMP-NEXT: e: data(2): f0 f0
; DUMP-NEXT: 10: data(1): 60

; OBJ:      3 Relocations present.
; OBJ:      00000005  00 16     ffff ABS      ext+0
; OBJ-NEXT: 00000009  00 08     ffff PC       ext+1
; OBJ-NEXT: 0000000b  00 16     ffff ABS      ext+1

; LIST:      S01:00000002:  D0 0A
; LIST-NEXT: F00:0005 jsr ext
; LIST-NEXT: S01:00000004:  20 00 00 [R]
; LIST:      S01:0000000D:  EA
; LIST-NEXT: F00:0009 fwd
; LIST-NEXT: F00:0010 beq start
; LIST-NEXT: S01:0000000E:  F0 F0

; FAR:      error 2007 in line 3 of "{{.*}}far.s": branch destination out of range
; FAR-NEXT: > bne far
; FAR:      error 2007 in line 5 of "{{.*}}far.s": branch destination out of range
; FAR-NEXT: > beq far2
; FAR-NOT:  error

; TWO:      S30C00001000A901D002F0006017
; TWO:      S30C00002000EA2004204C061043

; MAC:      error 2007 in line 1 of "far": branch destination out of range
; MAC-NEXT: called from line 6 of "{{.*}}mac.s"
; MAC:      error 2007 in line 8 of "{{.*}}mac.s": branch destination out of range
; MAC:      error 2007 in line 1 of "far": branch destination out of range
; MAC-NEXT: called from line 9 of "{{.*}}mac.s"
; MAC-NOT:  error

;--- p.s
 section code
start
 lda #1
 bne fwd
 jsr ext
 bbr0 $12,ext+2
 jmp ext+1
 nop
fwd
 beq start
 rts
;--- far.s
 org $1000
 nop
 bne far
 nop
 beq far2
 ds 200
far
 nop
far2
 rts
;--- two.s
 org $1000
 lda #1
 bne a1
 org $2000
 nop
 jsr b1
 org $1000
 beq a1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1+1-1
a1
 rts
 org $2000
b1
 jmp a1
;--- mac.s
 org $1000
far macro
 bne \1
 endm
 nop
 far there
 nop
 bne there
 far there
 ds 200
there
 rts
