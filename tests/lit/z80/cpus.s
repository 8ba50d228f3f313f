; The processor selections: -8080 keeps the 8080 instructions (the z80
; bytes, which the differential test compares with a peer) and refuses jr,
; djnz, the index registers and the other z80 rows; -hd64180 adds its own
; rows and refuses the index halves; -gbz80 takes its own opcodes where its
; rows follow the z80 ones. A later selection replaces an earlier one; -z80
; is no option.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_z80 -8080 -quiet -Fbin -o %t/8080.bin %t/i8080.s
; RUN: %ruvo_z80 -quiet -Fbin -o %t/z80.bin %t/i8080.s
; RUN: cmp %t/8080.bin %t/z80.bin
; RUN: od -An -tx1 -v -w16 %t/8080.bin | FileCheck --check-prefix=I8080 --match-full-lines %s
; I8080:      41 7e 36 12 31 34 12 2a 34 12 22 34 12 3a 34 12
; I8080-NEXT: 32 34 12 1a 02 f9 f5 c1 eb e3 80 ce 12 96 99 a2
; I8080-NEXT: ab b4 bd 3c 35 03 3b 19 27 2f 37 3f 00 76 f3 fb
; I8080-NEXT: 07 0f 17 1f c3 34 12 ea 34 12 e9 fc 34 12 cd 34
; I8080-NEXT: 12 c9 e0 ef db 12 d3 34
; RUN: not %ruvo_z80 -8080 -quiet -maxerrors=0 -o %t/a.out %t/not8080.s 2>&1 | FileCheck --check-prefix=NOT8080 %s
; NOT8080:      error 2002 in line 1 of "{{.*}}not8080.s": Opcode not supported by 8080 (jr)
; NOT8080:      error 2002 in line 2 of "{{.*}}not8080.s": Opcode not supported by 8080 (djnz)
; NOT8080:      error 2002 in line 3 of "{{.*}}not8080.s": Opcode not supported by 8080 (jr)
; NOT8080:      error 2003 in line 4 of "{{.*}}not8080.s": Index registers not available on 8080
; NOT8080:      error 2003 in line 5 of "{{.*}}not8080.s": Index registers not available on 8080
; NOT8080:      error 2002 in line 6 of "{{.*}}not8080.s": Opcode not supported by 8080 (exx)
; NOT8080:      error 2002 in line 7 of "{{.*}}not8080.s": Opcode not supported by 8080 (in)
; NOT8080:      error 2002 in line 8 of "{{.*}}not8080.s": Opcode not supported by 8080 (bit)
; NOT8080-NOT:  error
; RUN: %ruvo_z80 -hd64180 -quiet -Ftest -o %t/hd.out %t/hd.s && FileCheck --check-prefix=HD %s < %t/hd.out
; RUN: not %ruvo_z80 -hd64180 -quiet -maxerrors=0 -o %t/a.out %t/nothd.s 2>&1 | FileCheck --check-prefix=NOTHD %s
; NOTHD:      error 2012 in line 1 of "{{.*}}nothd.s": z180 target doesn't support 8 bit index registers
; NOTHD:      error 2012 in line 2 of "{{.*}}nothd.s": z180 target doesn't support 8 bit index registers
; NOTHD:      error 2002 in line 3 of "{{.*}}nothd.s": Opcode not supported by hd64180 (sll)
; NOTHD-NOT:  error
; RUN: not %ruvo_z80 -quiet -o %t/a.out %t/hd.s 2>&1 | FileCheck --check-prefix=HDONZ80 %s
; HDONZ80:    error 2002 in line 2 of "{{.*}}hd.s": Opcode not supported by z80 (mult)
; RUN: %ruvo_z80 -gbz80 -quiet -Ftest -o %t/gb.out %t/gb.s && FileCheck --check-prefix=GB %s < %t/gb.out
; RUN: not %ruvo_z80 -gbz80 -quiet -maxerrors=0 -o %t/a.out %t/notgb.s 2>&1 | FileCheck --check-prefix=NOTGB %s
; NOTGB:      error 2009 in line 1 of "{{.*}}notgb.s": invalid branch type for jp
; NOTGB:      error 2009 in line 2 of "{{.*}}notgb.s": invalid branch type for ret
; NOTGB:      error 2009 in line 3 of "{{.*}}notgb.s": invalid branch type for call
; NOTGB:      error 2003 in line 4 of "{{.*}}notgb.s": Index registers not available on gbz80
; NOTGB:      error 2002 in line 5 of "{{.*}}notgb.s": Opcode not supported by gbz80 (exx)
; NOTGB:      error 2002 in line 6 of "{{.*}}notgb.s": Opcode not supported by gbz80 (djnz)
; NOTGB-NOT:  error
; RUN: %ruvo_z80 -8080 -gbz80 -quiet -Fruof -o %t/gb.o %t/gb.s && %ruofdump %t/gb.o | FileCheck --check-prefix=LAST %s
; LAST: RUOF gbz80 (little endian), 8 bits per byte, 2 bytes per word.
; RUN: %ruvo_z80 -quiet -Fruof -o %t/z.o %t/i8080.s && %ruofdump %t/z.o | FileCheck --check-prefix=DEFAULT %s
; DEFAULT: RUOF z80 (little endian)
; RUN: not %ruvo_z80 -z80 -quiet -o %t/a.out %t/gb.s 2>&1 | FileCheck --check-prefix=NOZ80 %s
; RUN: not %ruvo_z80 -8080x -quiet -o %t/a.out %t/gb.s 2>&1 | FileCheck --check-prefix=NOZ80X %s
; NOZ80: error 15: unknown option <-z80>
; NOZ80X: error 15: unknown option <-8080x>

;--- i8080.s
 ld b,c
 ld a,(hl)
 ld (hl),0x12
 ld sp,0x1234
 ld hl,(0x1234)
 ld (0x1234),hl
 ld a,(0x1234)
 ld (0x1234),a
 ld a,(de)
 ld (bc),a
 ld sp,hl
 push af
 pop bc
 ex de,hl
 ex (sp),hl
 add a,b
 adc a,0x12
 sub (hl)
 sbc a,c
 and d
 xor e
 or h
 cp l
 inc a
 dec (hl)
 inc bc
 dec sp
 add hl,de
 daa
 cpl
 scf
 ccf
 nop
 halt
 di
 ei
 rlca
 rrca
 rla
 rra
 jp 0x1234
 jp pe,0x1234
 jp (hl)
 call m,0x1234
 call 0x1234
 ret
 ret po
 rst 0x28
 in a,(0x12)
 out (0x34),a
;--- not8080.s
 jr $
 djnz $
 jr nz,$
 ld a,(ix+1)
 ld sp,iy
 exx
 in a,(c)
 bit 0,a
;--- hd.s
; HD:      0: data(2): ed 4c
 mult bc
; HD-NEXT: 2: data(2): ed 7c
 mult sp
; HD-NEXT: 4: data(3): ed 38 12
 in0 a,(0x12)
; HD-NEXT: 7: data(3): ed 01 34
 out0 (0x34),b
; HD-NEXT: a: data(2): ed 34
 tst (hl)
; HD-NEXT: c: data(3): ed 64 55
 tst a,0x55
; HD-NEXT: f: data(3): ed 74 12
 tstio 0x12
; HD-NEXT: 12: data(2): ed 76
 slp
; HD-NEXT: 14: data(2): ed 93
 otimr
; HD-NEXT: 16: data(3): dd 7e 01
 ld a,(ix+1)
;--- nothd.s
 ld a,ixh
 inc iyl
 sll a
;--- gb.s
; GB:      0: data(3): fa 34 12
 ld a,(0x1234)
; GB-NEXT: 3: data(3): ea 34 12
 ld (0x1234),a
; GB-NEXT: 6: data(3): 08 34 12
 ld (0x1234),sp
; GB-NEXT: 9: data(2): e8 fe
 add sp,-2
; GB-NEXT: b: data(1): e2
 ld (c),a
; GB-NEXT: c: data(1): f2
 ld a,(c)
; GB-NEXT: d: data(2): e0 10
 ldh (0x10),a
; GB-NEXT: f: data(2): f0 20
 ldh a,(0x20)
; GB-NEXT: 11: data(2): f8 03
 ldhl sp,3
; GB-NEXT: 13: data(1): 2a
 ldi a,(hl)
; GB-NEXT: 14: data(1): 32
 ldd (hl),a
; GB-NEXT: 15: data(2): cb 30
 swap b
; GB-NEXT: 17: data(1): 10
 stop
; GB-NEXT: 18: data(1): d9
 reti
; GB-NEXT: 19: data(2): 20 fe
 jr nz,$
;--- notgb.s
 jp po,0
 ret m
 call pe,0
 ld a,(ix+1)
 exx
 djnz $
