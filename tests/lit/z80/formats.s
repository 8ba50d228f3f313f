; A z80 program placed by org, written as a flat binary and as S-records
; (S1 with -s19, S3 by default): branches to labels are resolved inside the
; section, data words hold the labels' addresses.
; RUN: %ruvo_z80 -quiet -Fbin -o %t.bin %s
; RUN: od -An -tx1 -v -w10 %t.bin | FileCheck --check-prefix=BIN --match-full-lines %s
; BIN:      21 0d 80 7e b7 28 05 d3 98 23
; BIN-NEXT: 18 f7 76 68 69 00 00 80 0c 80
; RUN: %ruvo_z80 -quiet -Fsrec -s19 -exec=start -o %t.s19 %s
; RUN: FileCheck --check-prefix=S19 --match-full-lines %s < %t.s19
; S19:      S00A000073656738303030EE
; S19-NEXT: S1178000210D807EB72805D3982318F77668690000800C8068
; S19-NEXT: S90380007C
; RUN: %ruvo_z80 -quiet -Fsrec -o %t.s37 %s
; RUN: FileCheck --check-prefix=S37 --match-full-lines %s < %t.s37
; S37:      S31900008000210D807EB72805D3982318F77668690000800C8066
 org 0x8000
start: ld hl,msg
loop: ld a,(hl)
 or a
 jr z,done
 out (0x98),a
 inc hl
 jr loop
done: halt
msg: defb "hi",0
 defw start,done
