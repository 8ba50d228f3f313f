; The Rabbit selections beyond their rows: the prefix words, the calls that
; stand for opcodes a Rabbit lacks (-rcmemu), -swapixiy, -z80asm, the
; interrupt registers eir and iir, and byte selection carried into
; relocations, read back with ruofdump.
; RUN: rm -rf %t && split-file %s %t

; Every emulated opcode is a call of its rcmx_ routine, which becomes an
; import; the conditional call is a jump on the opposite condition around a
; call (jr over it for nz z nc c, jp past it for po pe p m). Prefix words on
; an emulated opcode are dropped. The three Rabbits agree.
; RUN: %ruvo_z80 -rcm2000 -rcmemu -quiet -Fruof -o %t/emu2.o %t/emu.s
; RUN: %ruofdump %t/emu2.o | FileCheck --check-prefix=EMU --match-full-lines %s
; RUN: %ruvo_z80 -rcm3000 -rcmemu -quiet -Fruof -o %t/emu3.o %t/emu.s
; RUN: %ruofdump %t/emu3.o | FileCheck --check-prefix=EMU --match-full-lines %s
; RUN: %ruvo_z80 -rcm4000 -rcmemu -quiet -Fruof -o %t/emu4.o %t/emu.s
; RUN: %ruofdump %t/emu4.o | FileCheck --check-prefix=EMU --match-full-lines %s
; EMU:      RUOF Rabbit{{[234]}}000 (little endian), 8 bits per byte, 2 bytes per word.
; EMU:      Flags: 0         Alignment: 1      Total size: 68        File size: 68{{ *}}
; EMU-NEXT: 13 Relocations present.
; EMU-EMPTY:
; EMU-NEXT: file offs sectoffs pos sz mask     type     symbol+addend
; EMU-NEXT: {{[0-9a-f]+}}: 00000001  00 16     ffff ABS      rcmx_cpd+0
; EMU-NEXT: {{[0-9a-f]+}}: 00000004  00 16     ffff ABS      rcmx_cpdr+0
; EMU-NEXT: {{[0-9a-f]+}}: 00000007  00 16     ffff ABS      rcmx_cpi+0
; EMU-NEXT: {{[0-9a-f]+}}: 0000000a  00 16     ffff ABS      rcmx_cpir+0
; EMU-NEXT: {{[0-9a-f]+}}: 0000000d  00 16     ffff ABS      rcmx_rld+0
; EMU-NEXT: {{[0-9a-f]+}}: 00000010  00 16     ffff ABS      rcmx_rrd+0
; EMU-NEXT: {{[0-9a-f]+}}: 00000013  00 16     ffff ABS      rcmx_cpi+0
; EMU-NEXT: {{[0-9a-f]+}}: 00000027  00 16     ffff ABS      ext+0
; EMU-NEXT: {{[0-9a-f]+}}: 0000002a  00 16     ffff ABS      .text+47
; EMU-NEXT: {{[0-9a-f]+}}: 00000030  00 16     ffff ABS      .text+53
; EMU-NEXT: {{[0-9a-f]+}}: 00000036  00 16     ffff ABS      .text+59
; EMU-NEXT: {{[0-9a-f]+}}: 0000003f  00 16     ffff ABS      ext+0
; EMU-NEXT: {{[0-9a-f]+}}: 0000003c  00 16     ffff ABS      .text+65
; EMU:      {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 rcmx_rrd
; EMU-NEXT: {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 rcmx_rld
; EMU-NEXT: {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 rcmx_cpir
; EMU-NEXT: {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 rcmx_cpi
; EMU-NEXT: {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 rcmx_cpdr
; EMU-NEXT: {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 rcmx_cpd
; EMU-NEXT: {{[0-9a-f]+}}: LOCL 00000000         *UND*        0 ext
; RUN: %ruvo_z80 -rcm2000 -rcmemu -quiet -Ftest -o %t/emu.out %t/emu.s
; RUN: FileCheck --check-prefix=EMUBYTES %s < %t/emu.out
; EMUBYTES:      0: data(3): cd 00 00 rabs(1,0-15,0xffff,0x0,rcmx_cpd IMP REF )
; EMUBYTES:      12: data(3): cd 00 00 rabs(1,0-15,0xffff,0x0,rcmx_cpi IMP REF )
; EMUBYTES-NEXT: 15: data(5): 28 03 cd 34 12
; EMUBYTES-NEXT: 1a: data(5): 20 03 cd 34 12
; EMUBYTES-NEXT: 1f: data(5): 38 03 cd 34 12
; EMUBYTES-NEXT: 24: data(5): 30 03 cd 00 00 rabs(3,0-15,0xffff,0x0,ext IMP REF )
; EMUBYTES-NEXT: 29: data(6): ea 2f 00 cd 34 12 rabs(1,0-15,0xffff,0x2f,
; EMUBYTES-NEXT: 2f: data(6): e2 35 00 cd 34 12 rabs(1,0-15,0xffff,0x35,
; EMUBYTES-NEXT: 35: data(6): fa 3b 00 cd 34 12 rabs(1,0-15,0xffff,0x3b,
; EMUBYTES-NEXT: 3b: data(6): f2 41 00 cd 00 00 rabs(4,0-15,0xffff,0x0,ext IMP REF ) rabs(1,0-15,0xffff,0x41,
; EMUBYTES-NEXT: 41: data(3): cd 34 12
; A routine the source defines is called where it is, in a flat binary too.
; RUN: %ruvo_z80 -rcm2000 -rcmemu -quiet -Fbin -o %t/emubin.bin %t/emubin.s
; RUN: od -An -tx1 -v %t/emubin.bin | FileCheck --check-prefix=EMUBIN --match-full-lines %s
; EMUBIN: cd 0e 01 ea 09 01 cd 0e 01 30 03 cd 34 12 c9

; Prefix words come first, in the order altd ioi ioe, any case; a primed
; register in an alternate-destination position implies altd. The checks
; warn of a word without effect or redundant and refuse a word a row cannot
; take; off the Rabbits every word is refused. eir and iir are read as i
; and r are.
; RUN: %ruvo_z80 -rcm2000 -quiet -Ftest -o %t/pre.out %t/pre.s 2> %t/pre.err
; RUN: FileCheck --check-prefix=PRE %s < %t/pre.out
; RUN: FileCheck --check-prefix=PREWARN %s < %t/pre.err
; RUN: %ruvo_z80 -rcm3000 -quiet -Fsrec -o %t/pre.srec %t/pre.s 2> /dev/null
; RUN: FileCheck --check-prefix=PRESREC %s < %t/pre.srec
; PRE:      0: data(2): 76 78
; PRE-NEXT: 2: data(2): 76 41
; PRE-NEXT: 4: data(3): 76 db 7e
; PRE-NEXT: 7: data(4): d3 32 34 12
; PRE-NEXT: b: data(5): 76 db dd 7e 02
; PRE-NEXT: 10: data(3): 76 d3 7e
; PRE-NEXT: 13: data(2): 76 d9
; PRE-NEXT: 15: data(2): 76 77
; PRE-NEXT: 17: data(2): d3 00
; PRE-NEXT: 19: data(3): 76 dd 19
; PRE-NEXT: 1c: data(2): ed 57
; PRE-NEXT: 1e: data(2): ed 5f
; PRE-NEXT: 20: data(2): ed 47
; PRE-NEXT: 22: data(2): ed 4f
; PRE-NEXT: 24: data(2): ed 5d
; PREWARN:      warning 2018 in line 7 of "{{.*}}pre.s": altd specifier redundant for the opcode exx
; PREWARN:      warning 2019 in line 8 of "{{.*}}pre.s": altd specifier has no effect on the opcode ld
; PREWARN:      warning 2019 in line 9 of "{{.*}}pre.s": ioi specifier has no effect on the opcode nop
; PREWARN:      warning 2013 in line 10 of "{{.*}}pre.s": altd specifier cannot be used with index registers
; PREWARN-NOT:  {{error|warning}}
; PRESREC:      S3{{..}}0000000076787641
; RUN: not %ruvo_z80 -rcm3000 -quiet -maxerrors=0 -o %t/bad.o %t/bad.s 2>&1 | FileCheck --check-prefix=BAD %s
; RUN: not ls %t/bad.o
; BAD:      error 2016 in line 1 of "{{.*}}bad.s": Only one of ioi and ioe can be specified at a time
; BAD:      error 2017 in line 2 of "{{.*}}bad.s": altd specifier is not valid for the opcode ld
; BAD:      error 2016 in line 3 of "{{.*}}bad.s": Only one of ioi and ioe can be specified at a time
; BAD:      error 2017 in line 3 of "{{.*}}bad.s": altd specifier is not valid for the opcode nop
; BAD:      warning 2019 in line 3 of "{{.*}}bad.s": ioi specifier has no effect on the opcode nop
; BAD-NOT:  {{error|warning}}
; RUN: not %ruvo_z80 -quiet -maxerrors=0 -o %t/bad.o %t/bad.s 2>&1 | FileCheck --check-prefix=NOTRABBIT %s
; RUN: not %ruvo_z80 -gbz80 -quiet -maxerrors=0 -o %t/bad.o %t/bad.s 2>&1 | FileCheck --check-prefix=NOTRABBIT %s
; NOTRABBIT:      error 2015 in line 1 of "{{.*}}bad.s": ioi specifier is only valid for Rabbit processors
; NOTRABBIT:      error 2015 in line 2 of "{{.*}}bad.s": altd specifier is only valid for Rabbit processors
; NOTRABBIT:      error 2015 in line 3 of "{{.*}}bad.s": altd specifier is only valid for Rabbit processors
; NOTRABBIT:      error 2015 in line 4 of "{{.*}}bad.s": altd specifier is only valid for Rabbit processors
; NOTRABBIT:      error 2015 in line 5 of "{{.*}}bad.s": ioi specifier is only valid for Rabbit processors
; NOTRABBIT:      error 2015 in line 6 of "{{.*}}bad.s": ioe specifier is only valid for Rabbit processors
; NOTRABBIT-NOT:  {{error|warning}}

; -swapixiy: every operand that names ix or iy names the other, whatever
; position it stands in: the dd/fd prefix, the Rabbit rows whose opcode
; holds the register (ld hl,ix; ldf; ld bcde,(ix+d)), the pointer rows.
; RUN: %ruvo_z80 -rcm4000 -quiet -Fbin -o %t/noswap.bin %t/swap.s
; RUN: %ruvo_z80 -rcm4000 -swapixiy -quiet -Fbin -o %t/swap.bin %t/swap.s
; RUN: od -An -tx1 -v -w32 %t/noswap.bin | FileCheck --check-prefix=NOSWAP --match-full-lines %s
; RUN: od -An -tx1 -v -w32 %t/swap.bin | FileCheck --check-prefix=SWAP --match-full-lines %s
; NOSWAP: dd 7c dd 7e 01 dd ce 02 ed 2b 56 34 12 6d 92 fd 29 6d 14 fd f4 03 e4 04 dd 09
; SWAP:   fd 7c fd 7e 01 dd de 02 ed 3b 56 34 12 6d d2 dd 29 6d 15 f4 03 fd e4 04 fd 09
; RUN: %ruvo_z80 -swapixiy -quiet -Fbin -o %t/swapz80.bin %t/swapz80.s
; RUN: od -An -tx1 -v %t/swapz80.bin | FileCheck --check-prefix=SWAPZ80 --match-full-lines %s
; SWAPZ80: fd 67 dd 7e 01 fd cb 02 46 dd e9

; -z80asm: each whole word ASMPC outside quotes and comments is the current
; pc, after a prefix word too; a module statement makes nothing; #n is an
; immediate. Without the option ASMPC is a name like any other.
; RUN: %ruvo_z80 -z80asm -rcm2000 -quiet -Ftest -o %t/z80asm.out %t/z80asm.s
; RUN: FileCheck --check-prefix=Z80ASM %s < %t/z80asm.out
; Z80ASM:      100: data(3): 21 00 01
; Z80ASM-NEXT: 103: data(2): 3e 0a
; Z80ASM-NEXT: 105: data(5): 41 53 4d 50 43
; Z80ASM-NEXT: 10a: data(5): 41 53 4d 50 43
; Z80ASM-NEXT: 10f: data(2): 3e 07
; Z80ASM-NEXT: 111: data(3): 11 12 01
; Z80ASM-NEXT: 114: data(1): 08
; Z80ASM-NEXT: 115: data(3): 01 15 01
; Z80ASM-NEXT: 118: data(4): 76 21 18 01
; RUN: not %ruvo_z80 -rcm2000 -quiet -o %t/plain.o %t/z80asm.s 2>&1 | FileCheck --check-prefix=PLAIN %s
; PLAIN: error {{.*}} in line 3 of "{{.*}}z80asm.s": unknown mnemonic <module>

; < and > and their spellings x&255, x/256 select a byte of an import: the
; relocation has the field's width and the mask ff or ff00. A 32-bit field
; of a z80-family object is read back as such.
; RUN: %ruvo_z80 -quiet -Fruof -o %t/sel.o %t/sel.s
; RUN: %ruofdump %t/sel.o | FileCheck --check-prefix=SEL --match-full-lines %s
; SEL:      file offs sectoffs pos sz mask     type     symbol+addend
; SEL-NEXT: {{[0-9a-f]+}}: 00000001  00 08       ff ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 00000003  00 08     ff00 ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 00000005  00 08       ff ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 00000007  00 08     ff00 ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 0000000a  00 08       ff ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 0000000b  00 08       ff ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 0000000c  00 08     ff00 ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 0000000d  00 16     ff00 ABS      ext+0
; SEL-NEXT: {{[0-9a-f]+}}: 0000000f  00 32     ffff ABS      ext+0
; SEL-EMPTY:
; RUN: not %ruvo_z80 -quiet -o %t/shift.o %t/shift.s 2>&1 | FileCheck --check-prefix=SHIFT %s
; SHIFT: error 39 in line 1 of "{{.*}}shift.s": illegal relocation

;--- emu.s
 cpd
 cpdr
 cpi
 cpir
 rld
 rrd
 ioi cpi
 call nz,0x1234
 call z,0x1234
 call nc,0x1234
 call c,ext
 call po,0x1234
 call pe,0x1234
 call p,0x1234
 call m,ext
 call 0x1234
;--- emubin.s
 org 0x100
 cpir
 call po,rcmx_cpir
 call c,0x1234
rcmx_cpir:
 ret
;--- pre.s
 altd ld a,b
 ld b',c
 altd ioe ld a,(hl)
 ioi ld (0x1234),a
 ioe altd ld a,(ix+2)
 AltD IOI ld a,(hl)
 altd exx
 altd ld (hl),a
 ioi nop
 altd add ix,de
 ld a,eir
 ld a,iir
 ld eir,a
 ld iir,a
 ipres
;--- bad.s
 ioi ioe ld a,(hl)
 altd ld (0x1234),a
 altd ioi ioe nop
 altd ld a,b
 ioi ld a,(hl)
 ioe ld a,(hl)
;--- swap.s
 ld hl,ix
 ld a,(ix+1)
 ld bcde,(ix+2)
 ldf (0x123456),ix
 ld ix,(px+hl)
 add iy,iy
 ld pw,px+ix
 ld (iy+3),hl
 ld hl,(ix+4)
 add ix,bc
;--- swapz80.s
 ld ixh,a
 ld a,(iy+1)
 bit 0,(ix+2)
 jp (iy)
;--- z80asm.s
 org 0x100
 ld hl,ASMPC
 module foo
 ld a,#10
 defb "ASMPC", 'ASMPC'
MYASMPC equ 7
 ld a,MYASMPC
 ld de,ASMPC+ASMPC_x
 ex af,af' : ld bc,ASMPC ; ASMPC
 altd ld hl,ASMPC
ASMPC_x equ 1
;--- sel.s
 ld a,<ext
 ld a,>ext
 ld a,ext&255
 ld a,ext/256
 ld a,(ix+<ext)
 defb <ext,>ext
 defw >ext
 dd ext
;--- shift.s
 ld a,ext>>8
