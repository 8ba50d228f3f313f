; Relocations in RUOF objects: addresses of labels and imports take the
; extended form with a 16-bit field, "<" an 8-bit one; the byte operators
; (and x/256, x%256, x&255) mask the field; a branch to another section or an
; import is pc-relative from its field, so its addend is the value less the
; one byte to the end of the instruction, and it has no range check (the
; linker has the final distance).
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6800 -quiet -m68hc11 -Fruof -o %t/r.o %t/r.s
; RUN: %ruofdump %t/r.o | FileCheck --check-prefix=DUMP %s
; RUN: %ruvo_6800 -quiet -m68hc11 -Ftest -o %t/r.t %t/r.s
; RUN: FileCheck --check-prefix=BYTES %s < %t/r.t

; DUMP:      SECTION "code"
; DUMP:      file offs sectoffs pos sz mask     type     symbol+addend
; DUMP-NEXT: {{[0-9a-f]+}}: 00000001  00 08     ffff PC       ext-1
; DUMP-NEXT: {{[0-9a-f]+}}: 00000003  00 08     ffff PC       ext+299
; DUMP-NEXT: {{[0-9a-f]+}}: 00000005  00 08     ffff PC       ext+2
; DUMP-NEXT: {{[0-9a-f]+}}: 0000000a  00 08     ffff PC       ext-1
; DUMP-NEXT: {{[0-9a-f]+}}: 0000000c  00 16     ffff ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 0000000f  00 08     ffff ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000011  00 08       ff ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000013  00 08     ff00 ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000015  00 08     ff00 ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000017  00 08       ff ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000019  00 08       ff ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 0000001a  00 08       ff ABS      ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 0000001b  00 16     ffff ABS      ext+2
; DUMP-NEXT: {{[0-9a-f]+}}: 0000001d  00 16     ffff ABS      here+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000020  00 08     ffff ABS      here+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000022  00 16     ffff ABS      here+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000024  00 08     ff00 ABS      here+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000025  00 16     ffff PC       ext+0
; DUMP-NEXT: {{[0-9a-f]+}}: 00000028  00 16     ffff PC       ext+1
; DUMP-NEXT: {{[0-9a-f]+}}: 0000002b  00 08     ffff PC       other-1
; DUMP:      SECTION "data"
; DUMP:      {{[0-9a-f]+}}: 00000002  00 08     ffff PC       here-1
; DUMP-NEXT: {{[0-9a-f]+}}: 00000003  00 08     ff00 ABS      ext+4660
; DUMP-NEXT: {{[0-9a-f]+}}: 00000004  00 08       ff ABS      ext+4660

; BYTES:      section code (attr=<acrwx> align=1):
; BYTES-NEXT:        0: symbol: here LAB (0x0) REF sec=code
; BYTES-NEXT:        0: data(2): 20 ff rpc
; BYTES-NEXT:        2: data(2): 20 2b rpc
; BYTES-NEXT:        4: data(2): 8d 02 rpc
; BYTES-NEXT:        6: data(5): 18 1f 05 80 ff rpc
; BYTES-NEXT:        b: data(3): b6 00 00 rabs
; BYTES-NEXT:        e: data(2): 96 00 rabs
; BYTES-NEXT:       10: data(2): 86 00 rabs
; BYTES-NEXT:       12: data(2): 86 00 rabs
; BYTES-NEXT:       14: data(2): 86 00 rabs
; BYTES-NEXT:       16: data(2): 86 00 rabs
; BYTES-NEXT:       18: data(2): 86 00 rabs
; BYTES-NEXT:       1a: data(1): 00 rabs
; BYTES-NEXT:       1b: data(2): 00 02 rabs
; BYTES-NEXT:       1d: data(2): 00 00 rabs
; BYTES-NEXT:       1f: data(2): 96 00 rabs
; BYTES-NEXT:       21: data(3): fe 00 00 rabs
; BYTES-NEXT:       24: data(1): 00 rabs
; BYTES-NEXT:       25: data(2): 00 00 rpc
; BYTES-NEXT:       27: data(3): ce 00 01 rpc
; BYTES-NEXT:       2a: data(2): 20 ff rpc
; BYTES-NEXT: section data (attr=<acrwx> align=1):
; BYTES-NEXT:        0: symbol: other LAB (0x0) REF sec=data
; BYTES-NEXT:        0: data(1): 01
; BYTES-NEXT:        1: data(2): 20 ff rpc
; BYTES-NEXT:        3: data(1): 12 rabs
; BYTES-NEXT:        4: data(1): 34 rabs

;--- r.s
 section code
 extern ext
here bra ext
 bra ext+300
 bsr ext+3
 brclr 5,y,#$80,ext
 ldaa ext
 ldaa <ext
 ldaa #<ext
 ldaa #>ext
 ldaa #ext/256
 ldaa #ext%256
 ldaa #ext&255
 fcb <ext
 fdb ext+2
 fdb here
 ldaa <here
 ldx here
 fcb >here
 fdb ext-*
 ldx #ext-*
 bra other
 section data
other fcb 1
 bra here
 fcb (ext+$1234)/256
 fcb (ext+$1234)%256
