; One program through every output users write: the test dump, a flat image,
; S-records read back by srecord, a RUOF object of the same code in
; sections, the listing and the dependency list that make reads; pasmo writes
; the same image from its spelling of the program.
; REQUIRES: srecord, make, pasmo
; RUN: rm -rf %t && split-file %s %t && cd %t && printf '\030\074\176\377' > logo.bin
; RUN: touch -d '2 hours ago' main.s defs.i logo.bin

; RUN: %ruvo_z80 -quiet -Ftest -o prog.txt main.s
; RUN: FileCheck --check-prefix=TEST --match-full-lines %s < prog.txt
; RUN: %ruvo_z80 -quiet -Fbin -o prog.bin main.s
; RUN: od -An -tx1 -v prog.bin | FileCheck --check-prefix=BIN --match-full-lines %s

; Each section has its header record (srecord warns about the second one);
; S3 data records by default.
; RUN: %ruvo_z80 -quiet -Fsrec -exec=start -o prog.s37 main.s
; RUN: FileCheck --check-prefix=SREC --match-full-lines %s < prog.s37
; RUN: srec_info prog.s37 2>/dev/null | FileCheck --check-prefix=INFO %s
; RUN: srec_cat prog.s37 -offset -0x8000 -o back.bin -binary 2>/dev/null
; RUN: cmp back.bin prog.bin

; RUN: %ruvo_z80 -quiet -DREL=1 -Fruof -o prog.o main.s
; RUN: %ruofdump prog.o | FileCheck --check-prefix=RUOF %s

; RUN: %ruvo_z80 -quiet -Fbin -L prog.lst -o lst.bin main.s
; RUN: FileCheck --check-prefix=LST --strict-whitespace --match-full-lines %s < prog.lst
; RUN: cmp lst.bin prog.bin

; The make rule goes to the -depfile file and the image is still written;
; make then finds the image current until an inserted file changes.
; RUN: %ruvo_z80 -quiet -depend=list main.s | FileCheck --check-prefix=LIST --match-full-lines %s
; RUN: %ruvo_z80 -quiet -Fbin -depend=make -depfile prog.d -o dep.bin main.s
; RUN: FileCheck --check-prefix=RULE --match-full-lines %s < prog.d
; RUN: cmp dep.bin prog.bin
; RUN: touch -d '1 hour ago' dep.bin && make -q
; RUN: touch logo.bin && make -s | FileCheck --check-prefix=STALE --match-full-lines %s
; STALE: remake dep.bin from logo.bin

; RUN: pasmo --bin peer.s peer.bin && cmp peer.bin prog.bin

; TEST:      Sections:
; TEST-NEXT: section seg8000 (attr=<acrwx> align=1):
; TEST-NEXT: 8000: symbol: start EXPR(32768=0x8000) ABS
; TEST-NEXT: 8000: data(3): 31 00 ff
; TEST-NEXT: 8003: data(3): 21 40 80
; TEST-NEXT: 8006: symbol: loop EXPR(32774=0x8006) ABS
; TEST-NEXT: 8006: data(1): 7e
; TEST-NEXT: 8007: data(1): b7
; TEST-NEXT: 8008: data(2): 28 06
; TEST-NEXT: 800a: data(3): cd 25 80
; TEST-NEXT: 800d: data(1): 23
; TEST-NEXT: 800e: data(2): 18 f6
; TEST-NEXT: 8010: symbol: done EXPR(32784=0x8010) ABS
; TEST-NEXT: 8010: data(2): 3e 0d
; TEST-NEXT: 8012: data(2): d3 98
; TEST-NEXT: 8014: data(2): 06 03
; TEST-NEXT: 8016: symbol: wait EXPR(32790=0x8016) ABS
; TEST-NEXT: 8016: data(2): 10 fe
; TEST-NEXT: 8018: data(4): dd 21 43 80
; TEST-NEXT: 801c: data(3): dd 7e 01
; TEST-NEXT: 801f: data(3): 32 00 90
; TEST-NEXT: 8022: data(3): c3 00 80
; TEST-NEXT: 8025: symbol: send EXPR(32805=0x8025) ABS
; TEST-NEXT: 8025: data(1): c5
; TEST-NEXT: 8026: data(2): 0e 98
; TEST-NEXT: 8028: data(2): ed 79
; TEST-NEXT: 802a: data(1): c1
; TEST-NEXT: 802b: data(1): c9
; TEST-NEXT: section seg8040 (attr=<acrwx> align=1):
; TEST-NEXT: 8040: symbol: msg EXPR(32832=0x8040) ABS
; TEST-NEXT: 8040: data(2): 48 49
; TEST-NEXT: 8042: data(1): 00
; TEST-NEXT: 8043: symbol: tab EXPR(32835=0x8043) ABS
; TEST-NEXT: 8043: data(1): 00
; TEST-NEXT: 8044: data(1): 03
; TEST-NEXT: 8045: data(1): 06
; TEST-NEXT: 8046: data(1): 09
; TEST-NEXT: 8047: symbol: vec EXPR(32839=0x8047) UNUSED ABS
; TEST-NEXT: 8047: data(2): 00 80
; TEST-NEXT: 8049: data(2): 25 80
; TEST-NEXT: 804b: data(2): 10 80
; TEST-NEXT: 804d: symbol: logo EXPR(32845=0x804d) UNUSED ABS
; TEST-NEXT: 804d: data(4): 18 3c 7e ff
; TEST-NEXT: Symbols:
; TEST-NEXT: logo EXPR(32845=0x804d) UNUSED ABS
; TEST-NEXT: vec EXPR(32839=0x8047) UNUSED ABS
; TEST-NEXT: tab EXPR(32835=0x8043) ABS
; TEST-NEXT: wait EXPR(32790=0x8016) ABS
; TEST-NEXT: send EXPR(32805=0x8025) ABS
; TEST-NEXT: done EXPR(32784=0x8010) ABS
; TEST-NEXT: loop EXPR(32774=0x8006) ABS
; TEST-NEXT: msg EXPR(32832=0x8040) ABS
; TEST-NEXT: start EXPR(32768=0x8000) ABS
; TEST-NEXT: stack EXPR(65280=0xff00) EQU
; TEST-NEXT: ptr EXPR(36864=0x9000) EQU
; TEST-NEXT: port EXPR(152=0x98) EQU
; TEST-NEXT: __RPTCNT EXPR(-1=0xffff) INTERNAL
; TEST-NEXT: __RUVO EXPR(0=0x0) INTERNAL

; BIN:      31 00 ff 21 40 80 7e b7 28 06 cd 25 80 23 18 f6
; BIN-NEXT: 3e 0d d3 98 06 03 10 fe dd 21 43 80 dd 7e 01 32
; BIN-NEXT: 00 90 c3 00 80 c5 0e 98 ed 79 c1 c9 00 00 00 00
; BIN-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
; BIN-NEXT: 48 49 00 00 03 06 09 00 80 25 80 10 80 18 3c 7e
; BIN-NEXT: ff

; SREC:      S00A000073656738303030EE
; SREC-NEXT: S325000080003100FF2140807EB72806CD25802318F63E0DD398060310FEDD214380DD7E013227
; SREC-NEXT: S311000080200090C30080C50E98ED79C1C920
; SREC-NEXT: S00A000073656738303430EA
; SREC-NEXT: S3160000804048490000030609008025801080183C7EFF00
; SREC-NEXT: S705000080007A

; INFO:      Format: Motorola S-Record
; INFO-NEXT: Header: "seg8000"
; INFO-NEXT: Header: "seg8040"
; INFO-NEXT: Execution Start Address: 00008000
; INFO-NEXT: Data:   8000 - 802B
; INFO-NEXT: 8040 - 8050

; LIST:      main.s
; LIST-NEXT: defs.i
; LIST-NEXT: logo.bin
; RULE:      dep.bin: main.s defs.i logo.bin

; The object holds the code at offset 0 of its section, each absolute
; address a relocation whose addend is its offset in the target's section.
; RUOF:      RUOF z80 (little endian), 8 bits per byte, 2 bytes per word.
; RUOF-NEXT: 15 symbols.
; RUOF-NEXT: 2 sections.
; RUOF:      SECTION "code" (attributes="acrx")
; RUOF-NEXT: Flags: 1 Alignment: 1 Total size: 44 File size: 44
; RUOF-NEXT: 4 Relocations present.
; RUOF:      file offs sectoffs pos sz mask     type     symbol+addend
; RUOF-NEXT: {{.*}}: 00000004  00 16     ffff ABS      msg+0
; RUOF-NEXT: {{.*}}: 0000000b  00 16     ffff ABS      send+37
; RUOF-NEXT: {{.*}}: 0000001a  00 16     ffff ABS      tab+3
; RUOF-NEXT: {{.*}}: 00000023  00 16     ffff ABS      start+0
; RUOF:      SECTION "data" (attributes="adrw")
; RUOF-NEXT: Flags: 1 Alignment: 1 Total size: 17 File size: 17
; RUOF-NEXT: 3 Relocations present.
; RUOF:      file offs sectoffs pos sz mask     type     symbol+addend
; RUOF-NEXT: {{.*}}: 00000007  00 16     ffff ABS      start+0
; RUOF-NEXT: {{.*}}: 00000009  00 16     ffff ABS      send+37
; RUOF-NEXT: {{.*}}: 0000000b  00 16     ffff ABS      done+16
; RUOF:      SYMBOL TABLE
; RUOF:      {{.*}}: LOCL 00000000          data        d logo
; RUOF:      {{.*}}: LOCL 00000000          code       25 send
; RUOF:      {{.*}}: LOCL 00000000         *ABS*       98 port

; The macro's and each repeat pass's lines under their own source numbers,
; the inserted bytes under the incbin line.
; LST:F00:0002        include "defs.i"
; LST-NEXT:F01:0001       port equ 0x98
; LST:F00:0021       done: putc 13
; LST-NEXT:F02:0001        ld a,13
; LST-NEXT:               S01:00008010:  3E 0D
; LST-NEXT:F02:0002        out (port),a
; LST-NEXT:               S01:00008012:  D3 98
; LST-NEXT:F00:0022        ld b,3
; LST:F00:0040       tab: rept 4
; LST-NEXT:F00:0042{{ *}}
; LST-NEXT:F03:0001        db __RPTCNT*3
; LST-NEXT:               S02:00008043:  00
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        db __RPTCNT*3
; LST-NEXT:               S02:00008044:  03
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        db __RPTCNT*3
; LST-NEXT:               S02:00008045:  06
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F03:0001        db __RPTCNT*3
; LST-NEXT:               S02:00008046:  09
; LST-NEXT:F03:0002{{ *}}
; LST-NEXT:F00:0043       vec: dw start,send,done
; LST-NEXT:               S02:00008047:  00 80
; LST-NEXT:               S02:00008049:  25 80
; LST-NEXT:               S02:0000804B:  10 80
; LST-NEXT:F00:0044       logo: incbin "logo.bin"
; LST-NEXT:               S02:0000804D:  18 3C 7E FF
; LST:Sections:
; LST-NEXT:S01  seg8000
; LST-NEXT:S02  seg8040
; LST:Sources:
; LST-NEXT:F00  main.s
; LST-NEXT:F01  defs.i
; LST-NEXT:F02  putc
; LST-NEXT:F03  REPEAT:main.s:line 42
; LST:There have been no errors.

;--- main.s
; write a message to a port, count down, then start over
 include "defs.i"
putc macro
 ld a,\1
 out (port),a
 endm

 ifdef REL
 section code,"acrx"
 else
 org 0x8000
 endif
start: ld sp,stack
 ld hl,msg
loop: ld a,(hl)
 or a
 jr z,done
 call send
 inc hl
 jr loop
done: putc 13
 ld b,3
wait: djnz wait
 ld ix,tab
 ld a,(ix+1)
 ld (ptr),a
 jp start
send: push bc
 ld c,port
 out (c),a
 pop bc
 ret

 ifdef REL
 section data,"adrw"
 else
 org 0x8040
 endif
msg: db "HI",0
tab: rept 4
 db __RPTCNT*3
 endr
vec: dw start,send,done
logo: incbin "logo.bin"
;--- defs.i
port equ 0x98
ptr equ 0x9000
stack equ 0xff00
;--- Makefile
dep.bin: ; @echo remake $@ from $?
include prog.d
;--- peer.s
port equ 0x98
ptr equ 0x9000
stack equ 0xff00
putc macro ch
 ld a,ch
 out (port),a
 endm

 org 0x8000
start: ld sp,stack
 ld hl,msg
loop: ld a,(hl)
 or a
 jr z,done
 call send
 inc hl
 jr loop
done: putc 13
 ld b,3
wait: djnz wait
 ld ix,tab
 ld a,(ix+1)
 ld (ptr),a
 jp start
send: push bc
 ld c,port
 out (c),a
 pop bc
 ret

 org 0x8040
msg: db "HI",0
tab:
cnt defl 0
 rept 4
 db cnt*3
cnt defl cnt+1
 endm
vec: dw start,send,done
logo: incbin "logo.bin"
