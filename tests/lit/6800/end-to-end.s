; One program through every output users write: the test dump, a flat image,
; S-records read back by srecord, a RUOF object of the same code in
; sections, the listing and the dependency list that make reads; dasm writes
; the same image from its spelling of the program.
; REQUIRES: srecord, make, dasm
; RUN: rm -rf %t && split-file %s %t && cd %t && printf '\030\074\176\377' > logo.bin
; RUN: touch -d '2 hours ago' main.s defs.i logo.bin

; RUN: %ruvo_6800 -quiet -Ftest -o prog.txt main.s
; RUN: FileCheck --check-prefix=TEST --match-full-lines %s < prog.txt
; RUN: %ruvo_6800 -quiet -Fbin -o prog.bin main.s
; RUN: od -An -tx1 -v prog.bin | FileCheck --check-prefix=BIN --match-full-lines %s

; Each section has its header record; srecord warns about the second one.
; RUN: %ruvo_6800 -quiet -Fsrec -s19 -exec=start -o prog.s19 main.s
; RUN: FileCheck --check-prefix=SREC --match-full-lines %s < prog.s19
; RUN: srec_info prog.s19 2>/dev/null | FileCheck --check-prefix=INFO %s
; RUN: srec_cat prog.s19 -offset -0x1000 -o back.bin -binary 2>/dev/null
; RUN: cmp back.bin prog.bin

; RUN: %ruvo_6800 -quiet -DREL=1 -Fruof -o prog.o main.s
; RUN: %ruofdump prog.o | FileCheck --check-prefix=RUOF %s

; RUN: %ruvo_6800 -quiet -Fbin -L prog.lst -o lst.bin main.s
; RUN: FileCheck --check-prefix=LST --strict-whitespace --match-full-lines %s < prog.lst
; RUN: cmp lst.bin prog.bin

; The make rule goes to the -depfile file and the image is still written;
; make then finds the image current until an inserted file changes.
; RUN: %ruvo_6800 -quiet -depend=list main.s | FileCheck --check-prefix=LIST --match-full-lines %s
; RUN: %ruvo_6800 -quiet -Fbin -depend=make -depfile prog.d -o dep.bin main.s
; RUN: FileCheck --check-prefix=RULE --match-full-lines %s < prog.d
; RUN: cmp dep.bin prog.bin
; RUN: touch -d '1 hour ago' dep.bin && make -q
; RUN: touch logo.bin && make -s | FileCheck --check-prefix=STALE --match-full-lines %s
; STALE: remake dep.bin from logo.bin

; RUN: dasm peer.s -f3 -opeer.bin > dasm.out && cmp peer.bin prog.bin

; TEST:      Sections:
; TEST-NEXT: section seg1000 (attr=<acrwx> align=1):
; TEST-NEXT: 1000: symbol: start EXPR(4096=0x1000) ABS
; TEST-NEXT: 1000: data(3): 8e 00 ff
; TEST-NEXT: 1003: data(3): ce 10 40
; TEST-NEXT: 1006: symbol: loop EXPR(4102=0x1006) ABS
; TEST-NEXT: 1006: data(2): a6 00
; TEST-NEXT: 1008: data(2): 27 05
; TEST-NEXT: 100a: data(2): 8d 15
; TEST-NEXT: 100c: data(1): 08
; TEST-NEXT: 100d: data(2): 20 f7
; TEST-NEXT: 100f: symbol: done EXPR(4111=0x100f) ABS
; TEST-NEXT: 100f: data(2): 86 0d
; TEST-NEXT: 1011: data(3): bd 10 21
; TEST-NEXT: 1014: data(2): c6 03
; TEST-NEXT: 1016: symbol: wait EXPR(4118=0x1016) ABS
; TEST-NEXT: 1016: data(1): 5a
; TEST-NEXT: 1017: data(2): 26 fd
; TEST-NEXT: 1019: data(3): fe 10 44
; TEST-NEXT: 101c: data(2): df 40
; TEST-NEXT: 101e: data(3): 7e 10 00
; TEST-NEXT: 1021: symbol: out EXPR(4129=0x1021) ABS
; TEST-NEXT: 1021: data(3): f6 80 00
; TEST-NEXT: 1024: data(2): c5 02
; TEST-NEXT: 1026: data(2): 27 f9
; TEST-NEXT: 1028: data(3): b7 80 01
; TEST-NEXT: 102b: data(1): 39
; TEST-NEXT: section seg1040 (attr=<acrwx> align=1):
; TEST-NEXT: 1040: symbol: msg EXPR(4160=0x1040) ABS
; TEST-NEXT: 1040: data(2): 48 49
; TEST-NEXT: 1042: data(1): 00
; TEST-NEXT: 1043: symbol: tab EXPR(4163=0x1043) ABS
; TEST-NEXT: 1043: data(1): 00
; TEST-NEXT: 1044: data(1): 03
; TEST-NEXT: 1045: data(1): 06
; TEST-NEXT: 1046: data(1): 09
; TEST-NEXT: 1047: symbol: vec EXPR(4167=0x1047) UNUSED ABS
; TEST-NEXT: 1047: data(2): 10 00
; TEST-NEXT: 1049: data(2): 10 21
; TEST-NEXT: 104b: data(2): 10 0f
; TEST-NEXT: 104d: symbol: logo EXPR(4173=0x104d) UNUSED ABS
; TEST-NEXT: 104d: data(4): 18 3c 7e ff
; TEST-NEXT: Symbols:
; TEST-NEXT: logo EXPR(4173=0x104d) UNUSED ABS
; TEST-NEXT: vec EXPR(4167=0x1047) UNUSED ABS
; TEST-NEXT: tab EXPR(4163=0x1043) ABS
; TEST-NEXT: wait EXPR(4118=0x1016) ABS
; TEST-NEXT: out EXPR(4129=0x1021) ABS
; TEST-NEXT: done EXPR(4111=0x100f) ABS
; TEST-NEXT: loop EXPR(4102=0x1006) ABS
; TEST-NEXT: msg EXPR(4160=0x1040) ABS
; TEST-NEXT: start EXPR(4096=0x1000) ABS
; TEST-NEXT: ptr EXPR(64=0x40) EQU
; TEST-NEXT: acia EXPR(-32768=0x8000) EQU
; TEST-NEXT: __RPTCNT EXPR(-1=0xffff) INTERNAL
; TEST-NEXT: __RUVO EXPR(0=0x0) INTERNAL

; BIN:      8e 00 ff ce 10 40 a6 00 27 05 8d 15 08 20 f7 86
; BIN-NEXT: 0d bd 10 21 c6 03 5a 26 fd fe 10 44 df 40 7e 10
; BIN-NEXT: 00 f6 80 00 c5 02 27 f9 b7 80 01 39 00 00 00 00
; BIN-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
; BIN-NEXT: 48 49 00 00 03 06 09 10 00 10 21 10 0f 18 3c 7e
; BIN-NEXT: ff

; SREC:      S00A000073656731303030F5
; SREC-NEXT: S12310008E00FFCE1040A60027058D150820F7860DBD1021C6035A26FDFE1044DF407E10C8
; SREC-NEXT: S10F102000F68000C50227F9B7800139F2
; SREC-NEXT: S00A000073656731303430F1
; SREC-NEXT: S11410404849000003060910001021100F183C7EFFC7
; SREC-NEXT: S9031000EC

; INFO:      Format: Motorola S-Record
; INFO-NEXT: Header: "seg1000"
; INFO-NEXT: Header: "seg1040"
; INFO-NEXT: Execution Start Address: 00001000
; INFO-NEXT: Data:   1000 - 102B
; INFO-NEXT: 1040 - 1050

; LIST:      main.s
; LIST-NEXT: defs.i
; LIST-NEXT: logo.bin
; RULE:      dep.bin: main.s defs.i logo.bin

; The object holds the code at offset 0 of its section, each absolute
; address a relocation whose addend is its offset in the target's section;
; the words are big-endian.
; RUOF:      RUOF 6800 (big endian), 8 bits per byte, 2 bytes per word.
; RUOF-NEXT: 14 symbols.
; RUOF-NEXT: 2 sections.
; RUOF:      SECTION "code" (attributes="acrx")
; RUOF-NEXT: Flags: 1 Alignment: 1 Total size: 44 File size: 44
; RUOF-NEXT: 4 Relocations present.
; RUOF:      file offs sectoffs pos sz mask     type     symbol+addend
; RUOF-NEXT: {{.*}}: 00000004  00 16     ffff ABS      msg+0
; RUOF-NEXT: {{.*}}: 00000012  00 16     ffff ABS      out+33
; RUOF-NEXT: {{.*}}: 0000001a  00 16     ffff ABS      tab+4
; RUOF-NEXT: {{.*}}: 0000001f  00 16     ffff ABS      start+0
; RUOF:      SECTION "data" (attributes="adrw")
; RUOF-NEXT: Flags: 1 Alignment: 1 Total size: 17 File size: 17
; RUOF-NEXT: 3 Relocations present.
; RUOF:      file offs sectoffs pos sz mask     type     symbol+addend
; RUOF-NEXT: {{.*}}: 00000007  00 16     ffff ABS      start+0
; RUOF-NEXT: {{.*}}: 00000009  00 16     ffff ABS      out+33
; RUOF-NEXT: {{.*}}: 0000000b  00 16     ffff ABS      done+15
; RUOF:      SYMBOL TABLE
; RUOF:      {{.*}}: LOCL 00000000          data        d logo
; RUOF:      {{.*}}: LOCL 00000000          code       21 out
; RUOF:      {{.*}}: LOCL 00000000         *ABS*     8000 acia

; The macro's and each repeat pass's lines under their own source numbers,
; the inserted bytes under the incbin line.
; LST:F00:0002        include "defs.i"
; LST-NEXT:F01:0001       acia equ $8000
; LST:F00:0020       done putc 13
; LST-NEXT:F02:0001        ldaa #13
; LST-NEXT:               S01:0000100F:  86 0D
; LST-NEXT:F02:0002        jsr out
; LST-NEXT:               S01:00001011:  BD 10 21
; LST-NEXT:F00:0021        ldab #3
; LST:F00:0040       tab rept 4
; LST-NEXT:F00:0042{{ *}}
; LST-NEXT:F03:0001        fcb __RPTCNT*3
; LST-NEXT:               S02:00001043:  00
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        fcb __RPTCNT*3
; LST-NEXT:               S02:00001044:  03
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        fcb __RPTCNT*3
; LST-NEXT:               S02:00001045:  06
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        fcb __RPTCNT*3
; LST-NEXT:               S02:00001046:  09
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F00:0043       vec fdb start,out,done
; LST-NEXT:               S02:00001047:  10 00
; LST-NEXT:               S02:00001049:  10 21
; LST-NEXT:               S02:0000104B:  10 0F
; LST-NEXT:F00:0044       logo incbin "logo.bin"
; LST-NEXT:               S02:0000104D:  18 3C 7E FF
; LST:Sections:
; LST-NEXT:S01  seg1000
; LST-NEXT:S02  seg1040
; LST:Sources:
; LST-NEXT:F00  main.s
; LST-NEXT:F01  defs.i
; LST-NEXT:F02  putc
; LST-NEXT:F03  REPEAT:main.s:line 42
; LST:There have been no errors.

;--- main.s
; send a message to the ACIA, count down, then start over
 include "defs.i"
putc macro
 ldaa #\1
 jsr out
 endm

 ifdef REL
 section code,"acrx"
 else
 org $1000
 endif
start lds #$00ff
 ldx #msg
loop ldaa 0,x
 beq done
 bsr out
 inx
 bra loop
done putc 13
 ldab #3
wait decb
 bne wait
 ldx tab+1
 stx ptr
 jmp start
out ldab acia
 bitb #2
 beq out
 staa acia+1
 rts

 ifdef REL
 section data,"adrw"
 else
 org $1040
 endif
msg fcc "HI"
 fcb 0
tab rept 4
 fcb __RPTCNT*3
 endr
vec fdb start,out,done
logo incbin "logo.bin"
;--- defs.i
acia equ $8000
ptr equ $40
;--- Makefile
dep.bin: ; @echo remake $@ from $?
include prog.d
;--- peer.s
 processor 6803
acia equ $8000
ptr equ $40
 mac putc
 ldaa #{1}
 jsr out
 endm

 org $1000
start lds #$00ff
 ldx #msg
loop ldaa 0,x
 beq done
 bsr out
 inx
 bra loop
done putc 13
 ldab #3
wait decb
 bne wait
 ldx tab+1
 stx ptr
 jmp start
out ldab acia
 bitb #2
 beq out
 staa acia+1
 rts

; the gap up to the data is filled with zeros, as in ruvo's image
 org $1040,0
msg dc.b "HI",0
tab
n set 0
 repeat 4
 dc.b n*3
n set n+1
 repend
vec dc.w start,out,done
logo incbin "logo.bin"
