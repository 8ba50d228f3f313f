; One program through every output users write: the test dump, a flat image
; and a Commodore PRG, S-records read back by srecord, a RUOF object of the
; same code in sections, the listing and the dependency list that make
; reads; 64tass writes the same image and PRG from its spelling of the
; program.
; REQUIRES: srecord, make, 64tass
; RUN: rm -rf %t && split-file %s %t && cd %t && printf '\030\074\176\377' > logo.bin
; RUN: touch -d '2 hours ago' main.s defs.i logo.bin

; RUN: %ruvo_6502 -quiet -Ftest -o prog.txt main.s
; RUN: FileCheck --check-prefix=TEST --match-full-lines %s < prog.txt
; RUN: %ruvo_6502 -quiet -Fbin -o prog.bin main.s
; RUN: od -An -tx1 -v prog.bin | FileCheck --check-prefix=BIN --match-full-lines %s
; RUN: %ruvo_6502 -quiet -Fbin -cbm-prg -o prog.prg main.s
; RUN: od -An -tx1 -N2 prog.prg | FileCheck --check-prefix=PRG --match-full-lines %s
; RUN: tail -c +3 prog.prg > prg.bin && cmp prg.bin prog.bin
; PRG: 00 c0

; Each section has its header record; srecord warns about the second one.
; RUN: %ruvo_6502 -quiet -Fsrec -s19 -exec=start -o prog.s19 main.s
; RUN: FileCheck --check-prefix=SREC --match-full-lines %s < prog.s19
; RUN: srec_info prog.s19 2>/dev/null | FileCheck --check-prefix=INFO %s
; RUN: srec_cat prog.s19 -offset -0xc000 -o back.bin -binary 2>/dev/null
; RUN: cmp back.bin prog.bin

; RUN: %ruvo_6502 -quiet -DREL=1 -Fruof -o prog.o main.s
; RUN: %ruofdump prog.o | FileCheck --check-prefix=RUOF %s

; RUN: %ruvo_6502 -quiet -Fbin -L prog.lst -o lst.bin main.s
; RUN: FileCheck --check-prefix=LST --strict-whitespace --match-full-lines %s < prog.lst
; RUN: cmp lst.bin prog.bin

; The make rule goes to the -depfile file and the image is still written;
; make then finds the image current until an inserted file changes.
; RUN: %ruvo_6502 -quiet -depend=list main.s | FileCheck --check-prefix=LIST --match-full-lines %s
; RUN: %ruvo_6502 -quiet -Fbin -depend=make -depfile prog.d -o dep.bin main.s
; RUN: FileCheck --check-prefix=RULE --match-full-lines %s < prog.d
; RUN: cmp dep.bin prog.bin
; RUN: touch -d '1 hour ago' dep.bin && make -q
; RUN: touch logo.bin && make -s | FileCheck --check-prefix=STALE --match-full-lines %s
; STALE: remake dep.bin from logo.bin

; RUN: 64tass -q -b -o peer.bin peer.s && cmp peer.bin prog.bin
; RUN: 64tass -q -o peer.prg peer.s && cmp peer.prg prog.prg

; TEST:      Sections:
; TEST-NEXT: section segc000 (attr=<acrwx> align=1):
; TEST-NEXT: c000: symbol: start EXPR(-16384=0xc000) ABS
; TEST-NEXT: c000: data(2): a2 00
; TEST-NEXT: c002: symbol: loop EXPR(-16382=0xc002) ABS
; TEST-NEXT: c002: data(3): bd 40 c0
; TEST-NEXT: c005: data(2): f0 06
; TEST-NEXT: c007: data(3): 20 1f c0
; TEST-NEXT: c00a: data(1): e8
; TEST-NEXT: c00b: data(2): d0 f5
; TEST-NEXT: c00d: symbol: done EXPR(-16371=0xc00d) ABS
; TEST-NEXT: c00d: data(2): a9 0d
; TEST-NEXT: c00f: data(3): 20 d2 ff
; TEST-NEXT: c012: data(2): a0 03
; TEST-NEXT: c014: symbol: wait EXPR(-16364=0xc014) ABS
; TEST-NEXT: c014: data(1): 88
; TEST-NEXT: c015: data(2): d0 fd
; TEST-NEXT: c017: data(3): ad 44 c0
; TEST-NEXT: c01a: data(2): 85 fb
; TEST-NEXT: c01c: data(3): 6c 47 c0
; TEST-NEXT: c01f: symbol: out EXPR(-16353=0xc01f) ABS
; TEST-NEXT: c01f: data(3): 9d 00 04
; TEST-NEXT: c022: data(3): 20 d2 ff
; TEST-NEXT: c025: data(1): 60
; TEST-NEXT: section segc040 (attr=<acrwx> align=1):
; TEST-NEXT: c040: symbol: msg EXPR(-16320=0xc040) ABS
; TEST-NEXT: c040: data(2): 48 49
; TEST-NEXT: c042: data(1): 00
; TEST-NEXT: c043: symbol: tab EXPR(-16317=0xc043) ABS
; TEST-NEXT: c043: data(1): 00
; TEST-NEXT: c044: data(1): 03
; TEST-NEXT: c045: data(1): 06
; TEST-NEXT: c046: data(1): 09
; TEST-NEXT: c047: symbol: vec EXPR(-16313=0xc047) ABS
; TEST-NEXT: c047: data(2): 00 c0
; TEST-NEXT: c049: data(2): 1f c0
; TEST-NEXT: c04b: data(2): 0d c0
; TEST-NEXT: c04d: symbol: logo EXPR(-16307=0xc04d) UNUSED ABS
; TEST-NEXT: c04d: data(4): 18 3c 7e ff
; TEST-NEXT: Symbols:
; TEST-NEXT: logo EXPR(-16307=0xc04d) UNUSED ABS
; TEST-NEXT: vec EXPR(-16313=0xc047) ABS
; TEST-NEXT: tab EXPR(-16317=0xc043) ABS
; TEST-NEXT: wait EXPR(-16364=0xc014) ABS
; TEST-NEXT: out EXPR(-16353=0xc01f) ABS
; TEST-NEXT: done EXPR(-16371=0xc00d) ABS
; TEST-NEXT: msg EXPR(-16320=0xc040) ABS
; TEST-NEXT: loop EXPR(-16382=0xc002) ABS
; TEST-NEXT: start EXPR(-16384=0xc000) ABS
; TEST-NEXT: ptr EXPR(251=0xfb) EQU
; TEST-NEXT: screen EXPR(1024=0x400) EQU
; TEST-NEXT: chrout EXPR(-46=0xffd2) EQU
; TEST-NEXT: __RPTCNT EXPR(-1=0xffff) INTERNAL
; TEST-NEXT: __RUVO EXPR(0=0x0) INTERNAL

; BIN:      a2 00 bd 40 c0 f0 06 20 1f c0 e8 d0 f5 a9 0d 20
; BIN-NEXT: d2 ff a0 03 88 d0 fd ad 44 c0 85 fb 6c 47 c0 9d
; BIN-NEXT: 00 04 20 d2 ff 60 00 00 00 00 00 00 00 00 00 00
; BIN-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
; BIN-NEXT: 48 49 00 00 03 06 09 00 c0 1f c0 0d c0 18 3c 7e
; BIN-NEXT: ff

; SREC:      S00A000073656763303030C3
; SREC-NEXT: S123C000A200BD40C0F006201FC0E8D0F5A90D20D2FFA00388D0FDAD44C085FB6C47C09D3B
; SREC-NEXT: S109C020000420D2FF60C1
; SREC-NEXT: S00A000073656763303430BF
; SREC-NEXT: S114C0404849000003060900C01FC00DC0183C7EFF0B
; SREC-NEXT: S903C0003C

; INFO:      Format: Motorola S-Record
; INFO-NEXT: Header: "segc000"
; INFO-NEXT: Header: "segc040"
; INFO-NEXT: Execution Start Address: 0000C000
; INFO-NEXT: Data:   C000 - C025
; INFO-NEXT: C040 - C050

; LIST:      main.s
; LIST-NEXT: defs.i
; LIST-NEXT: logo.bin
; RULE:      dep.bin: main.s defs.i logo.bin

; The object holds the code at offset 0 of its section, each absolute
; address a relocation whose addend is its offset in the target's section.
; RUOF:      RUOF 6502 (little endian), 8 bits per byte, 2 bytes per word.
; RUOF-NEXT: 15 symbols.
; RUOF-NEXT: 2 sections.
; RUOF:      SECTION "code" (attributes="acrx")
; RUOF-NEXT: Flags: 1 Alignment: 1 Total size: 38 File size: 38
; RUOF-NEXT: 4 Relocations present.
; RUOF:      file offs sectoffs pos sz mask     type     symbol+addend
; RUOF-NEXT: {{.*}}: 00000003  00 16     ffff ABS      msg+0
; RUOF-NEXT: {{.*}}: 00000008  00 16     ffff ABS      out+31
; RUOF-NEXT: {{.*}}: 00000018  00 16     ffff ABS      tab+4
; RUOF-NEXT: {{.*}}: 0000001d  00 16     ffff ABS      vec+7
; RUOF:      SECTION "data" (attributes="adrw")
; RUOF-NEXT: Flags: 1 Alignment: 1 Total size: 17 File size: 17
; RUOF-NEXT: 3 Relocations present.
; RUOF:      file offs sectoffs pos sz mask     type     symbol+addend
; RUOF-NEXT: {{.*}}: 00000007  00 16     ffff ABS      start+0
; RUOF-NEXT: {{.*}}: 00000009  00 16     ffff ABS      out+31
; RUOF-NEXT: {{.*}}: 0000000b  00 16     ffff ABS      done+13
; RUOF:      SYMBOL TABLE
; RUOF:      {{.*}}: LOCL 00000000          data        d logo
; RUOF:      {{.*}}: LOCL 00000000          code       1f out
; RUOF:      {{.*}}: LOCL 00000000         *ABS*     ffd2 chrout

; The macro's and each repeat pass's lines under their own source numbers,
; the inserted bytes under the incbin line.
; LST:F00:0002        include "defs.i"
; LST-NEXT:F01:0001       chrout equ $ffd2
; LST:F00:0019       done putc 13
; LST-NEXT:F02:0001        lda #13
; LST-NEXT:               S01:0000C00D:  A9 0D
; LST-NEXT:F02:0002        jsr chrout
; LST-NEXT:               S01:0000C00F:  20 D2 FF
; LST-NEXT:F00:0020        ldy #3
; LST:F00:0036       tab rept 4
; LST-NEXT:F00:0038{{ *}}
; LST-NEXT:F03:0001        byte __RPTCNT*3
; LST-NEXT:               S02:0000C043:  00
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        byte __RPTCNT*3
; LST-NEXT:               S02:0000C044:  03
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        byte __RPTCNT*3
; LST-NEXT:               S02:0000C045:  06
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        byte __RPTCNT*3
; LST-NEXT:               S02:0000C046:  09
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F00:0039       vec word start,out,done
; LST-NEXT:               S02:0000C047:  00 C0
; LST-NEXT:               S02:0000C049:  1F C0
; LST-NEXT:               S02:0000C04B:  0D C0
; LST-NEXT:F00:0040       logo incbin "logo.bin"
; LST-NEXT:               S02:0000C04D:  18 3C 7E FF
; LST:Sections:
; LST-NEXT:S01  segc000
; LST-NEXT:S02  segc040
; LST:Sources:
; LST-NEXT:F00  main.s
; LST-NEXT:F01  defs.i
; LST-NEXT:F02  putc
; LST-NEXT:F03  REPEAT:main.s:line 38
; LST:There have been no errors.

;--- main.s
; print a message through the kernal, count down, jump through a table
 include "defs.i"
putc macro
 lda #\1
 jsr chrout
 endm

 ifdef REL
 section code,"acrx"
 else
 org $c000
 endif
start ldx #0
loop lda msg,x
 beq done
 jsr out
 inx
 bne loop
done putc 13
 ldy #3
wait dey
 bne wait
 lda tab+1
 sta ptr
 jmp (vec)
out sta screen,x
 jsr chrout
 rts

 ifdef REL
 section data,"adrw"
 else
 org $c040
 endif
msg byte "HI",0
tab rept 4
 byte __RPTCNT*3
 endr
vec word start,out,done
logo incbin "logo.bin"
;--- defs.i
chrout equ $ffd2
screen equ $0400
ptr equ $fb
;--- Makefile
dep.bin: ; @echo remake $@ from $?
include prog.d
;--- peer.s
chrout = $ffd2
screen = $0400
ptr = $fb
putc .macro
 lda #\1
 jsr chrout
 .endm

 * = $c000
start ldx #0
loop lda msg,x
 beq done
 jsr out
 inx
 bne loop
done
 #putc 13
 ldy #3
wait dey
 bne wait
 lda tab+1
 sta ptr
 jmp (vec)
out sta screen,x
 jsr chrout
 rts

 * = $c040
msg .text "HI",0
tab
 .for i := 0, i < 4, i += 1
 .byte i*3
 .next
vec .word start,out,done
logo .binary "logo.bin"
