; S19 records of a 6800 program, the usual format of these machines: code
; and big-endian words at their org, read back by srecord's tools.
; REQUIRES: srecord
; RUN: rm -rf %t && split-file %s %t
; RUN: %ruvo_6800 -quiet -Fsrec -s19 -exec=start -o %t/p.s19 %t/p.s
; RUN: FileCheck --check-prefix=REC --match-full-lines %s < %t/p.s19
; RUN: srec_info %t/p.s19 2>&1 | FileCheck --check-prefix=INFO %s
; RUN: srec_cat %t/p.s19 -o %t/p.hex -hex-dump
; RUN: FileCheck --check-prefix=DUMP %s < %t/p.hex
; REC:      S1121000CE00FF8641A7000926FB20FE12340014
; REC:      S105FFFE1000ED
; REC-NEXT: S9031000EC
; INFO:      Execution Start Address: 00001000
; INFO-NEXT: Data: 1000 - 100E
; INFO-NEXT: FFFE - FFFF
; DUMP:      00001000: CE 00 FF 86 41 A7 00 09 26 FB 20 FE 12 34 00 #
; DUMP-NEXT: 0000FFF0: {{ *}}10 00 #

;--- p.s
 org $1000
start ldx #$ff
 ldaa #'A'
loop staa 0,x
 dex
 bne loop
 bra *
 fdb $1234
 fcb 0
 org $fffe
 fdb start
