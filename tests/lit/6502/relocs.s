; Relocations of each field width, read back from the object file. A branch
; to an import is a pc-relative relocation whose addend counts from the
; displacement byte, as in the other backends (ext-1 for the last byte of the
; instruction), and gets no range check: the linker places the target.
; Byte selections are masks; long branches (-opt-branch) jump through an
; absolute relocation at the JMP's address.
; RUN: %ruvo_6502 -quiet -wdc02 -opt-branch -Fruof -o %t.o %s
; RUN: %ruofdump %t.o | FileCheck --check-prefix=OBJ %s
; RUN: %ruvo_6502 -quiet -wdc02 -opt-branch -Ftest -o %t.txt %s
; RUN: FileCheck --check-prefix=BYTES %s < %t.txt
 bne ext
 bbr0 $12,ext+2
 beq ext+1000
 jmp ext
 lda #<ext
 lda #>(ext+$100)
 lda zpx,x
 lda (zpx),y
 ldx ext/256
 byte <ext,>ext
 word ext,local-*
 bne local
 bpl far
 ds 150
local nop
 ds 200
far rts
 byte far/256,far%256

; OBJ:      16 Relocations present.
; OBJ:      file offs sectoffs pos sz mask     type     symbol+addend
; OBJ-NEXT: {{.*}}: 00000001  00 08     ffff PC       ext-1
; OBJ-NEXT: {{.*}}: 00000004  00 08     ffff PC       ext+1
; OBJ-NEXT: {{.*}}: 00000006  00 08     ffff PC       ext+999
; OBJ-NEXT: {{.*}}: 00000008  00 16     ffff ABS      ext+0
; OBJ-NEXT: {{.*}}: 0000000b  00 08       ff ABS      ext+0
; OBJ-NEXT: {{.*}}: 0000000d  00 08     ff00 ABS      ext+256
; OBJ-NEXT: {{.*}}: 0000000f  00 16     ffff ABS      zpx+0
; OBJ-NEXT: {{.*}}: 00000012  00 08     ffff ABS      zpx+0
; OBJ-NEXT: {{.*}}: 00000014  00 16     ff00 ABS      ext+0
; OBJ-NEXT: {{.*}}: 00000016  00 08       ff ABS      ext+0
; OBJ-NEXT: {{.*}}: 00000017  00 08     ff00 ABS      ext+0
; OBJ-NEXT: {{.*}}: 00000018  00 16     ffff ABS      ext+0
; OBJ-NEXT: {{.*}}: 0000001f  00 16     ffff ABS      local+188
; OBJ-NEXT: {{.*}}: 00000024  00 16     ffff ABS      far+389
; OBJ-NEXT: {{.*}}: 00000186  00 08     ff00 ABS      far+389
; OBJ-NEXT: {{.*}}: 00000187  00 08       ff ABS      far+389

; BYTES:      0: data(2): d0 ff rpc(1,0-7,0xffff,0xffff,ext IMP REF )
; BYTES-NEXT: 2: data(3): 0f 12 01 rpc(2,0-7,0xffff,0x1,ext IMP REF )
; BYTES-NEXT: 5: data(2): f0 e7 rpc(1,0-7,0xffff,0x3e7,ext IMP REF )
; BYTES-NEXT: 7: data(3): 4c 00 00 rabs(1,0-15,0xffff,0x0,ext IMP REF )
; BYTES-NEXT: a: data(2): a9 00 rabs(1,0-7,0xff,0x0,ext IMP REF )
; BYTES-NEXT: c: data(2): a9 01 rabs(1,0-7,0xff00,0x100,ext IMP REF )
; BYTES-NEXT: e: data(3): bd 00 00 rabs(1,0-15,0xffff,0x0,zpx IMP REF )
; BYTES-NEXT: 11: data(2): b1 00 rabs(1,0-7,0xffff,0x0,zpx IMP REF )
; BYTES-NEXT: 13: data(3): ae 00 00 rabs(1,0-15,0xff00,0x0,ext IMP REF )
; BYTES-NEXT: 16: data(1): 00 rabs(0,0-7,0xff,0x0,ext IMP REF )
; BYTES-NEXT: 17: data(1): 00 rabs(0,0-7,0xff00,0x0,ext IMP REF )
; BYTES-NEXT: 18: data(2): 00 00 rabs(0,0-15,0xffff,0x0,ext IMP REF )
; BYTES-NEXT: 1a: data(2): a2 00
; BYTES-NEXT: 1c: data(5): f0 03 4c bc 00 rabs(3,0-15,0xffff,0xbc,local LAB (0xbc) REF sec=.text )
; BYTES-NEXT: 21: data(5): 30 03 4c 85 01 rabs(3,0-15,0xffff,0x185,far LAB (0x185) REF sec=.text )
; x/256 and x%256 select a byte of the whole value x, not of the quotient.
; BYTES:      186: data(1): 01 rabs(0,0-7,0xff00,0x185,far LAB (0x185) REF sec=.text )
; BYTES-NEXT: 187: data(1): 85 rabs(0,0-7,0xff,0x185,far LAB (0x185) REF sec=.text )
