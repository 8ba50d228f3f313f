; Number prefixes and Intel-style suffixes, -noc and -noi, and local labels.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6502 -quiet -Ftest -o %t/6502.out %t/common.s && FileCheck --check-prefix=COMMON %s < %t/6502.out
; RUN: %ruvo_6800 -quiet -Ftest -o %t/6800.out %t/common.s && FileCheck --check-prefix=COMMON %s < %t/6800.out
; RUN: %ruvo_z80 -quiet -Ftest -o %t/z80.out %t/common.s && FileCheck --check-prefix=COMMON %s < %t/z80.out
; RUN: %ruvo_z80 -quiet -Ftest -o %t/z80p.out %t/z80.s && FileCheck --check-prefix=Z80 %s < %t/z80p.out
; RUN: %ruvo_6502 -quiet -Ftest -o %t/at.out %t/at.s && FileCheck --check-prefix=AT %s < %t/at.out
; RUN: not %ruvo_6800 -quiet -o %t/a.out %t/hash.s 2>&1 | FileCheck --check-prefix=HASH %s
; RUN: %ruvo_6502 -quiet -noc -noi -Ftest -o %t/plain.out %t/plain.s && FileCheck --check-prefix=PLAIN %s < %t/plain.out
; RUN: %ruvo_z80 -quiet -Ftest -o %t/local.out %t/local.s && FileCheck --check-prefix=LOCAL %s < %t/local.out

; COMMON:      0: data(1): 1f
; COMMON-NEXT: 1: data(1): 1f
; COMMON-NEXT: 2: data(1): 1f
; COMMON-NEXT: 3: data(1): ff
; COMMON-NEXT: 4: data(1): 05
; COMMON-NEXT: 5: data(1): 05
; COMMON-NEXT: 6: data(1): 05
; COMMON-NEXT: 7: data(1): 0f
; COMMON-NEXT: 8: data(1): 0f
; COMMON-NEXT: 9: data(1): 0f
; COMMON-NEXT: a: data(1): 0c
; COMMON-NEXT: b: data(1): 0a
; COMMON-NEXT: c: data(1): 0b
; COMMON-NEXT: d: data(1): 11
; COMMON-NEXT: e: data(1): 01
;--- common.s
 db $1F,0x1F,1Fh,0FFh
 db %101,0b101,101b
 db 17o,17q,017
 db 12d,2#1010,0bh,17
 db 1

; Z80:      0: data(1): 1f
; Z80-NEXT: 1: data(1): 1f
; Z80-NEXT: 2: data(1): 05
;--- z80.s
 db #1F,&1F,@101

; AT: 0: data(1): 0f
;--- at.s
 db @17

; HASH: error 10 in line 1 of "{{.*}}hash.s": number or identifier expected
;--- hash.s
 db #1F

; PLAIN:      0: data(1): 11
; PLAIN-NEXT: 1: data(1): 0c
; PLAIN-NEXT: 2: data(1): 00
; PLAIN-NEXT: 3: data(1): 1f
;--- plain.s
 db 017
 db 12
 db 0
 db $1F

; LOCAL:      symbol: main LAB (0x0) sec=.text
; LOCAL:      symbol:  main loop LAB (0x1) sec=.text
; LOCAL:      symbol:  main loop$ LAB (0x2) sec=.text
; LOCAL:      symbol:  main 1$ LAB (0x3) sec=.text
; LOCAL-NEXT: 3: data(1): 00
; LOCAL-NEXT: 4: data(1): 02
; LOCAL-NEXT: 5: data(1): 03
; LOCAL-NEXT: symbol: next LAB (0x6) sec=.text
; LOCAL-NEXT: 6: data(1): 00
; LOCAL-NEXT: symbol:  next loop LAB (0x7) UNUSED sec=.text
; LOCAL-NEXT: 7: data(1): 01
; LOCAL-NEXT: 8: data(1): 06
;--- local.s
main db 0
.loop db 0
loop$ db 0
1$: db 0
 db loop$-main
 db 1$-main
next db 0
.loop db main.loop-main
 db next-main
