; Relocations of the z80 build through -Fruof and ruofdump, and the same
; fields in the -Ftest dump: relative branches to an import (no range check
; on a pc relocation, however far the code before it reaches), the byte
; selections <, >, /256 and &255 as masks, 16-bit values, index offsets and
; data elements. Addends beyond 16 bits come back whole.
; RUN: %ruvo_z80 -quiet -Fruof -o %t.o %s && %ruofdump %t.o | FileCheck --check-prefix=DUMP %s
; RUN: %ruvo_z80 -quiet -Ftest -o %t.out %s && FileCheck --check-prefix=TEST %s < %t.out
; DUMP:      file offs sectoffs pos sz mask     type     symbol+addend
; DUMP-NEXT: {{.*}}: 000000c9  00 08     ffff PC       ext-1
; DUMP-NEXT: {{.*}}: 000000cb  00 08     ffff PC       ext+1
; DUMP-NEXT: {{.*}}: 000000cd  00 08     ffff PC       ext-1
; DUMP-NEXT: {{.*}}: 000000cf  00 08       ff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000d1  00 08     ff00 ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000d3  00 08     ff00 ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000d5  00 08       ff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000d7  00 16     ffff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000da  00 16     ffff ABS      ext+74565
; DUMP-NEXT: {{.*}}: 000000dd  00 16     ffff ABS      ext-74565
; DUMP-NEXT: {{.*}}: 000000e1  00 08     ffff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000e4  00 08       ff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000e8  00 08     ffff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000e9  00 16     ffff ABS      ext+0
; DUMP-NEXT: {{.*}}: 000000eb  00 16     ffff PC       ext+0
; DUMP-NEXT: {{.*}}: 000000ed  00 08     ff00 ABS      ext+2
; TEST:      c8: data(2): 18 ff rpc(1,0-7,0xffff,0xffff,ext
; TEST-NEXT: ca: data(2): 10 01 rpc(1,0-7,0xffff,0x1,ext
; TEST-NEXT: cc: data(2): 20 ff rpc(1,0-7,0xffff,0xffff,ext
; TEST-NEXT: ce: data(2): 3e 00 rabs(1,0-7,0xff,0x0,ext
; TEST-NEXT: d0: data(2): 3e 00 rabs(1,0-7,0xff00,0x0,ext
; TEST-NEXT: d2: data(2): 3e 00 rabs(1,0-7,0xff00,0x0,ext
; TEST-NEXT: d4: data(2): 3e 00 rabs(1,0-7,0xff,0x0,ext
; TEST-NEXT: d6: data(3): 21 00 00 rabs(1,0-15,0xffff,0x0,ext
; TEST-NEXT: d9: data(3): cd 45 23 rabs(1,0-15,0xffff,0x2345,ext
; TEST-NEXT: dc: data(3): 01 bb dc rabs(1,0-15,0xffff,0xdcbb,ext
; TEST-NEXT: df: data(3): dd 7e 00 rabs(2,0-7,0xffff,0x0,ext
; TEST-NEXT: e2: data(4): fd 36 00 12 rabs(2,0-7,0xff,0x0,ext
; TEST-NEXT: e6: data(1): 12
; TEST-NEXT: e7: data(1): 12
; TEST-NEXT: e8: data(1): 00 rabs(0,0-7,0xffff,0x0,ext
; TEST-NEXT: e9: data(2): 00 00 rabs(0,0-15,0xffff,0x0,ext
; TEST-NEXT: eb: data(2): 00 00 rpc(0,0-15,0xffff,0x0,ext
; TEST-NEXT: ed: data(1): 00 rabs(0,0-7,0xff00,0x2,ext
 section code
 xref ext
 ds 200
 jr ext
 djnz ext+2
 jr nz,ext
 ld a,<ext
 ld a,>ext
 ld a,ext/256
 ld a,ext&255
 ld hl,ext
 call ext+0x12345
 ld bc,ext-0x12345
 ld a,(ix+ext)
 ld (iy+ext&255),0x12
 defb >0x1234
 defb 0x1234/256
 defb ext
 defw ext
 defw ext-$
 defb >(ext+2)
