; Data directives of every element size in the three builds: little-endian
; in the z80 build, big-endian in the 6800 build. The 6800 and 6502 backends
; have no elements of 24 or 32 bits: in the 6800 build they become space of
; their size, and both refuse them, each with its size.
; RUN: %ruvo_z80 -quiet -Ftest -o %t.z80 %s && FileCheck --check-prefixes=CHECK,LE %s < %t.z80
; RUN: not %ruvo_6502 -quiet -Ftest -o %t.6502 %s 2>&1 | FileCheck --check-prefix=WIDE %s
; WIDE:      error 2004 in line {{[0-9]+}} of "{{.*}}data.s": data size 24 not supported
; WIDE-NEXT: > defp $1234
; WIDE:      error 2004 in line {{[0-9]+}} of "{{.*}}data.s": data size 32 not supported
; WIDE-NEXT: > dd $1234
; WIDE:      error 2004 in line {{[0-9]+}} of "{{.*}}data.s": data size 32 not supported
; WIDE-NEXT: > defl -2
; WIDE-NOT:  {{error|warning}}
; RUN: sed -e 's/^ defp .*/ ds 3/' -e 's/^ dd .*/ ds 4/' -e 's/^ defl .*/ ds 4/' %s > %t.6800.s
; RUN: %ruvo_6800 -quiet -Ftest -o %t.6800 %t.6800.s && FileCheck --check-prefixes=CHECK,BE %s < %t.6800
; RUN: not %ruvo_6800 -quiet -Ftest -o %t.6800 %s 2>&1 | FileCheck --check-prefix=BEWIDE %s
; BEWIDE:      error 2001 in line {{[0-9]+}} of "{{.*}}data.s": data size 24 not supported
; BEWIDE-NEXT: > defp $1234
; BEWIDE:      error 2001 in line {{[0-9]+}} of "{{.*}}data.s": data size 32 not supported
; BEWIDE-NEXT: > dd $1234
; BEWIDE:      error 2001 in line {{[0-9]+}} of "{{.*}}data.s": data size 32 not supported
; BEWIDE-NEXT: > defl -2

 byte 1,"ab",2
 db 'ab'
 db "a"
 dfb -1
 defb 255
 asc 'x'
 data 7
 fcb $56
 dw "ab"
 wor $1234
 word $1234
 addr 1
 dfw 2
 defw 3
 fdb $1234
 defp $1234
 dd $1234
 defl -2
 abyte 128,"AB",1
 ascii "hi"
 asciiz "ok"
 string "a","b"
 defm !hello!
 text "x"
 fcc /hi/
 fcc /y/
 ds 3
 dsb 1,$ff
 fill 1
 reserve 1
 spc 1
 blk 1
 dc 1
 defs 1
 rmb 1
 bsz 1
 zmb 1
 dsw 2,1
 blkw 1
 byt
 wrd
 DB 9
; CHECK:      section .text (attr=<acrwx> align=1):
; CHECK-NEXT:        0: data(1): 01
; CHECK-NEXT:        1: data(2): 61 62
; CHECK-NEXT:        3: data(1): 02
; CHECK-NEXT:        4: data(2): 61 62
; CHECK-NEXT:        6: data(1): 61
; CHECK-NEXT:        7: data(1): ff
; CHECK-NEXT:        8: data(1): ff
; CHECK-NEXT:        9: data(1): 78
; CHECK-NEXT:        a: data(1): 07
; CHECK-NEXT:        b: data(1): 56
; LE-NEXT:           c: data(2): 61 62
; BE-NEXT:           c: data(2): 62 61
; LE-NEXT:           e: data(2): 34 12
; BE-NEXT:           e: data(2): 12 34
; LE-NEXT:          10: data(2): 34 12
; BE-NEXT:          10: data(2): 12 34
; LE-NEXT:          12: data(2): 01 00
; BE-NEXT:          12: data(2): 00 01
; LE-NEXT:          14: data(2): 02 00
; BE-NEXT:          14: data(2): 00 02
; LE-NEXT:          16: data(2): 03 00
; BE-NEXT:          16: data(2): 00 03
; LE-NEXT:          18: data(2): 34 12
; BE-NEXT:          18: data(2): 12 34
; LE-NEXT:          1a: data(3): 34 12 00
; BE-NEXT:          1a: space(3,fill=00)
; LE-NEXT:          1d: data(4): 34 12 00 00
; BE-NEXT:          1d: space(4,fill=00)
; LE-NEXT:          21: data(4): fe ff ff ff
; BE-NEXT:          21: space(4,fill=00)
; CHECK-NEXT:       25: data(2): c1 c2
; CHECK-NEXT:       27: data(1): 81
; CHECK-NEXT:       28: data(2): 68 69
; CHECK-NEXT:       2a: space(1,fill=00)
; CHECK-NEXT:       2b: data(2): 6f 6b
; CHECK-NEXT:       2d: space(1,fill=00)
; CHECK-NEXT:       2e: data(1): 61
; CHECK-NEXT:       2f: data(1): 62
; CHECK-NEXT:       30: space(1,fill=00)
; CHECK-NEXT:       31: data(5): 68 65 6c 6c 6f
; CHECK-NEXT:       36: data(1): 78
; CHECK-NEXT:       37: data(2): 68 69
; CHECK-NEXT:       39: data(1): 79
; CHECK-NEXT:       3a: space(3,fill=00)
; CHECK-NEXT:       3d: space(1,fill=ff)
; CHECK-COUNT-9:    {{.*}}: space(1,fill=00)
; LE-NEXT:          47: space(4,fill=01 00)
; BE-NEXT:          47: space(4,fill=00 01)
; CHECK-NEXT:       4b: space(2,fill=00 00)
; CHECK-NEXT:       4d: space(1,fill=00)
; CHECK-NEXT:       4e: space(2,fill=00 00)
; CHECK-NEXT:       50: data(1): 09
; CHECK-NEXT: Symbols:
