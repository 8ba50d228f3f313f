; A small program written as a flat image, a Commodore PRG (load address
; first) and S-records: the bytes as assembled, zero page chosen by value.
; RUN: %ruvo_6502 -quiet -Fbin -o %t.bin %s
; RUN: od -An -tx1 -v %t.bin | FileCheck --check-prefix=BIN --match-full-lines %s
; RUN: %ruvo_6502 -quiet -Fbin -cbm-prg -o %t.prg %s
; RUN: od -An -tx1 -v %t.prg | FileCheck --check-prefix=PRG --match-full-lines %s
; RUN: %ruvo_6502 -quiet -Fsrec -s19 -o %t.srec %s
; RUN: FileCheck --check-prefix=SREC --match-full-lines %s < %t.srec
 org $c000
start ldx #0
loop lda text,x
 beq done
 jsr $ffd2
 inx
 bne loop
done rts
text byte "hi",0
; BIN:      a2 00 bd 0e c0 f0 06 20 d2 ff e8 d0 f5 60 68 69
; BIN-NEXT: 00
; PRG:      00 c0 a2 00 bd 0e c0 f0 06 20 d2 ff e8 d0 f5 60
; PRG-NEXT: 68 69 00
; SREC:      S0{{.*}}
; SREC-NEXT: S114C000A200BD0EC0F00620D2FFE8D0F56068690039
; SREC-NEXT: S9030000FC
