; Origins, relocated origins, sections, offsets and alignment.
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6502 -quiet -Ftest -o %t/6502.out %t/org.s && FileCheck --check-prefix=ORG %s < %t/6502.out
; RUN: sed -e 's/\*/$/g' %t/org.s > %t/z80org.s
; RUN: %ruvo_z80 -quiet -Ftest -o %t/z80.out %t/z80org.s && FileCheck --check-prefix=ORG %s < %t/z80.out
; RUN: %ruvo_6800 -quiet -Ftest -o %t/sec.out %t/sections.s && FileCheck --check-prefix=SEC %s < %t/sec.out
; RUN: not %ruvo_6800 -quiet -o %t/a.out %t/sections.s -DBAD=1 2>&1 | FileCheck --check-prefix=SECBAD %s
; RUN: not %ruvo_6502 -quiet -o %t/a.out %t/align.s 2>&1 | FileCheck --check-prefixes=ALIGN,ALIGN16 %s
; RUN: not %ruvo_6800 -quiet -o %t/a.out %t/align.s 2>&1 | FileCheck --check-prefixes=ALIGN,ALIGN16 %s
; RUN: not %ruvo_z80 -quiet -o %t/a.out %t/align.s 2>&1 | FileCheck --check-prefixes=ALIGN,ALIGN32 %s
; Settled code running past the top is named by its own line, in an origin
; and in a relocated one, in the plain binary and in the dump.
; RUN: not %ruvo_6502 -quiet -Fbin -o %t/top.bin %t/top.s 2>&1 | FileCheck --check-prefix=TOP %s
; RUN: not %ruvo_6800 -quiet -Ftest -o %t/top.out %t/top.s 2>&1 | FileCheck --check-prefix=TOP %s
; RUN: %ruvo_z80 -quiet -Fbin -o %t/top.bin %t/top.s
; RUN: %ruvo_z80 -quiet -Fbin -o %t/big.bin %t/bigalign.s && od -An -tx1 %t/big.bin | FileCheck --check-prefix=BIG %s

; ORG:      section seg100 (attr=<acrwx> align=1):
; ORG-NEXT:      100: data(1): 01
; ORG-NEXT:      101: space(4,fill=00)
; ORG-NEXT:      105: data(1): 02
; ORG-NEXT:      106: rorg: relocate to 0x8000
; ORG-NEXT:      106: symbol: here EXPR({{-?}}32768=0x8000) ABS
; ORG-NEXT:      106: data(2): 00 80
; ORG-NEXT:      108: rorg end
; ORG-NEXT:      108: rorg: relocate to 0x9000
; ORG-NEXT:      108: data(1): 03
; ORG-NEXT:      109: rorg end
; ORG-NEXT:      109: space(7,fill=00)
; ORG-NEXT:      110: data(1): 04
; ORG-NEXT: section seg200 (attr=<acrwx> align=1):
; ORG-NEXT:      200: data(1): 05
;--- org.s
 org $100
 db 1
 org *+4
 db 2
 rorg $8000
here dw here
 rend
 phase $9000
 db 3
 dephase
 roffs 16
 db 4
 org $200
 db 5

; SEC:      section data (attr=<acrwx> align=1):
; SEC-NEXT:        0: data(1): 01
; SEC-NEXT:        1: data(1): 04
; SEC-NEXT: section .bss (attr=<aurw> align=1):
; SEC-NEXT:        0: space(2,fill=00)
; SEC-NEXT: section code (attr=<acrx> align=1):
; SEC-NEXT:        0: data(1): 02
; SEC-NEXT: section rom (attr=<arx> align=4):
; SEC-NEXT:        0: data(1): 03
; SEC-NEXT:        2: space(0,fill=00)
; SEC-NEXT:        2: data(1): 05
; SEC-NEXT:        4: space(0,fill=00)
; SEC-NEXT:        4: data(1): 06
; SEC-NEXT: Symbols:
; SECBAD:      warning 1008 in line 16 of "{{.*}}sections.s": " expected
; SECBAD:      error 45 in line 17 of "{{.*}}sections.s": reloc org was not set
; SECBAD-NOT:  warning 1007
; SECBAD:      warning 1007 in line 18 of "{{.*}}sections.s": garbage at end of line
;--- sections.s
 section data
 db 1
 section .bss
 ds 2
 section code,"acrx"
 db 2
 section rom, "arx"
 db 3
 even
 db 5
 align 2
 db 6
 section data
 db 4
 ifdef BAD
 section bad,acrx
 rend extra
 org 1 2
 endif

; ALIGN:     warning 1022 in line 1 of "{{.*}}align.s": alignment too big
; ALIGN-NEXT: > align 64
; ALIGN:     error 46 in line 1 of "{{.*}}align.s": address space overflow
; ALIGN16:   error 46 in line 2 of "{{.*}}align.s": address space overflow
; ALIGN32-NOT: line 2
; ALIGN:     error 46 in line 3 of "{{.*}}align.s": address space overflow
; ALIGN:     error 46 in line 4 of "{{.*}}align.s": address space overflow
; ALIGN-NOT: error
; TOP:      error 46 in line 5 of "{{.*}}top.s": address space overflow
; TOP-NEXT: > nop
; TOP:      error 46 in line 12 of "{{.*}}top.s": address space overflow
; TOP-NEXT: > nop
; TOP-NOT:  error
;--- top.s
 org $fffd
 nop
 nop
 nop
 nop
 nop
 org $1000
 rorg $fffe
 nop
 nop
; fine up to here: ends at the top
 nop
 nop
 rend
;--- align.s
 align 64
 align 16
 align 32
 align -1
 align 15
 db 1

; The largest alignment of the z80 build, at the start of a section.
; BIG: 02
;--- bigalign.s
 org 0
 align 31
 db 2
