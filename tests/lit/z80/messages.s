; The backend's messages with their numbers and lines, and the operand forms
; no row takes (error 1): index halves where their prefix would make another
; instruction, (c) outside the port forms, (hl+d), primed registers, text
; after a register. Any error fails the run and leaves no output.
; RUN: rm -rf %t && split-file %s %t
; RUN: not %ruvo_z80 -quiet -maxerrors=0 -o %t/final.out %t/final.s 2>&1 | FileCheck --check-prefix=FINAL %s
; RUN: not ls %t/final.out
; RUN: not %ruvo_z80 -quiet -maxerrors=0 -o %t/a.out %t/operands.s 2>&1 | FileCheck --check-prefix=OPS %s
; RUN: not %ruvo_z80 -quiet -maxerrors=0 -o %t/a.out %t/constant.s 2>&1 | FileCheck --check-prefix=CONST %s
; RUN: not %ruvo_z80 -quiet -maxerrors=0 -o %t/a.out %t/reloc.s 2>&1 | FileCheck --check-prefix=RELOC %s

; FINAL:      error 2001 in line 1 of "{{.*}}final.s": index offset out of bounds (128)
; FINAL-NEXT: > ld a,(ix+128)
; FINAL:      error 2001 in line 2 of "{{.*}}final.s": index offset out of bounds (-129)
; FINAL:      error 2004 in line 3 of "{{.*}}final.s": out of range for 8 bit expression (256)
; FINAL:      error 2004 in line 4 of "{{.*}}final.s": out of range for 8 bit expression (-129)
; FINAL:      error 2005 in line 5 of "{{.*}}final.s": invalid bit number (8) should be in range 0..7
; FINAL:      error 2005 in line 6 of "{{.*}}final.s": invalid bit number (-1) should be in range 0..7
; FINAL:      error 2006 in line 7 of "{{.*}}final.s": rst value out of range (7/0x07)
; FINAL:      error 2006 in line 8 of "{{.*}}final.s": rst value out of range (64/0x40)
; FINAL:      error 2007 in line 9 of "{{.*}}final.s": im value out of range (3)
; FINAL:      error 2009 in line 10 of "{{.*}}final.s": invalid branch type for jr
; FINAL:      error 2004 in line 11 of "{{.*}}final.s": out of range for 8 bit expression (128)
; FINAL:      error 2004 in line 12 of "{{.*}}final.s": out of range for 8 bit expression (-129)
; FINAL:      error 2022 in line 13 of "{{.*}}final.s": Missed matched index registers on add
; FINAL:      error 2022 in line 14 of "{{.*}}final.s": Missed matched index registers on add
; FINAL:      error 2024 in line 15 of "{{.*}}final.s": Operations between different index registers are forbidden
; FINAL:      error 2025 in line 16 of "{{.*}}final.s": Operations between ix/iy/hl are forbidden
; FINAL:      error 2025 in line 17 of "{{.*}}final.s": Operations between ix/iy/hl are forbidden
; FINAL:      error 2025 in line 18 of "{{.*}}final.s": Operations between ix/iy/hl are forbidden
; FINAL:      error 2025 in line 19 of "{{.*}}final.s": Operations between ix/iy/hl are forbidden
; FINAL:      error 2025 in line 20 of "{{.*}}final.s": Operations between ix/iy/hl are forbidden
; FINAL:      error 2026 in line 21 of "{{.*}}final.s": Double indirection forbidden
; FINAL:      error 2026 in line 22 of "{{.*}}final.s": Double indirection forbidden
; FINAL:      error 2023 in line 23 of "{{.*}}final.s": Only out (c),0 is supported for the opcode out
; FINAL:      error 2002 in line 24 of "{{.*}}final.s": Opcode not supported by z80 (ld)
; FINAL:      error 2002 in line 25 of "{{.*}}final.s": Opcode not supported by z80 (ld)
; FINAL:      error 2002 in line 26 of "{{.*}}final.s": Opcode not supported by z80 (ld)
; FINAL:      error 2004 in line 27 of "{{.*}}final.s": out of range for 8 bit expression (300)
; FINAL:      error 2004 in line 28 of "{{.*}}final.s": out of range for 8 bit expression (-129)
; FINAL-NOT:  error
;--- final.s
 ld a,(ix+128)
 ld (iy-129),a
 ld a,256
 ld a,-129
 bit 8,a
 set -1,(hl)
 rst 7
 rst 0x40
 im 3
 jr po,$
 jr $+130
 djnz $-127
 add ix,hl
 add ix,iy
 ld ixh,iyl
 ld h,ixl
 ld ixl,(hl)
 ld (ix+1),ixh
 ld (hl),iyh
 ld (iy-2),iyl
 ld (hl),(hl)
 ld (ix+1),(hl)
 out (c),1
 ld a,(c)
 ld (c),a
 ld hl,(ix+1)
 defb 300
 defb -129
 ld a,(ix+sym)
 jr $+129
 djnz $-126
 defb -128,255
sym = 127

; OPS:     error 1 in line 1 of "{{.*}}operands.s": illegal operand types
; OPS-NEXT: > rl ixh
; OPS:     error 1 in line 2 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 3 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 4 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 5 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 6 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 7 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 8 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 9 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 10 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 11 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 12 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 13 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 14 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 15 of "{{.*}}operands.s": illegal operand types
; OPS:     error 1 in line 16 of "{{.*}}operands.s": illegal operand types
; OPS:     error 2 in line 17 of "{{.*}}operands.s": unknown mnemonic <mlt>
; OPS-NOT: error
;--- operands.s
 rl ixh
 sla iyl
 bit 0,ixh
 set 1,iyl
 res 7,ixl
 in ixh,(c)
 out (c),ixl
 ld a,(hl+1)
 ld b,c'
 push hl junk
 ld b,(bc)
 jp (ix+1)
 ld a,b+1
 ex af,af
 inc (c)
 add a,(de)
 mlt bc

; CONST:     error 2020 in line 3 of "{{.*}}constant.s": Operand value must evaluate to a constant for opcode bit
; CONST:     error 2020 in line 4 of "{{.*}}constant.s": Operand value must evaluate to a constant for opcode im
; CONST:     error 2020 in line 5 of "{{.*}}constant.s": Operand value must evaluate to a constant for opcode rst
; CONST:     error 2020 in line 6 of "{{.*}}constant.s": Operand value must evaluate to a constant for opcode out
; CONST-NOT: error
;--- constant.s
 section code
lbl: nop
 bit lbl,a
 im lbl
 rst lbl
 out (c),lbl
 org 0x38
vec: rst vec

; RELOC:     error 39 in line 3 of "{{.*}}reloc.s": illegal relocation
; RELOC-NEXT: > ld a,ext>>8
; RELOC:     error 39 in line 4 of "{{.*}}reloc.s": illegal relocation
; RELOC:     error 39 in line 5 of "{{.*}}reloc.s": illegal relocation
; RELOC-NOT: error
;--- reloc.s
 section code
 xref ext
 ld a,ext>>8
 jr <ext
 ld a,(ix+ext*2)
