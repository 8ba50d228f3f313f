 stp
 wai
 bbr0 $12,*
 rmb7 $12
 bra *
 sac #1
 slo $12
 cla
 stz $12
 lda ($12)
 inc a
; Which processor selection has which instruction, line by line above: an
; instruction or addressing mode the selection lacks is message 9 (inc a is
; no reference to a symbol a).
; stp and wai are the WDC 65C02's only: on the 65CE02 and the HuC6280 their
; opcodes are other instructions. The processor options replace the
; selection, so -illegal and -dtv count only after them.
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -o %t %s 2>&1 | FileCheck --check-prefix=BASE --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -illegal -o %t %s 2>&1 | FileCheck --check-prefix=ILLEGAL --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -dtv -o %t %s 2>&1 | FileCheck --check-prefix=DTV --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -c02 -o %t %s 2>&1 | FileCheck --check-prefix=C02 --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -illegal -c02 -o %t %s 2>&1 | FileCheck --check-prefix=C02 --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -c02 -illegal -o %t %s 2>&1 | FileCheck --check-prefix=C02ILL --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -c02 -dtv -o %t %s 2>&1 | FileCheck --check-prefix=C02DTV --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -wdc02 -o %t %s 2>&1 | FileCheck --check-prefix=WDC --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -ce02 -o %t %s 2>&1 | FileCheck --check-prefix=CE02 --implicit-check-not=error %s
; RUN: not %ruvo_6502 -quiet -maxerrors=0 -6280 -o %t %s 2>&1 | FileCheck --check-prefix=HUC --implicit-check-not=error %s

; BASE: error 9 in line 1 of "{{.*}}selection.s": instruction not supported on selected architecture
; BASE-NEXT: > stp
; BASE: error 9 in line 2
; BASE: error 9 in line 3
; BASE: error 9 in line 4
; BASE: error 9 in line 5
; BASE: error 9 in line 6
; BASE: error 9 in line 7
; BASE: error 9 in line 8
; BASE: error 9 in line 9
; BASE: error 9 in line 10 of "{{.*}}selection.s": instruction not supported on selected architecture
; BASE: error 9 in line 11 of "{{.*}}selection.s": instruction not supported on selected architecture
; BASE-NEXT: > inc a

; ILLEGAL: error 9 in line 1
; ILLEGAL: error 9 in line 2
; ILLEGAL: error 9 in line 3
; ILLEGAL: error 9 in line 4
; ILLEGAL: error 9 in line 5
; ILLEGAL: error 9 in line 6
; ILLEGAL: error 9 in line 8
; ILLEGAL: error 9 in line 9
; ILLEGAL: error 9 in line 10
; ILLEGAL: error 9 in line 11

; DTV: error 9 in line 1
; DTV: error 9 in line 2
; DTV: error 9 in line 3
; DTV: error 9 in line 4
; DTV: error 9 in line 7
; DTV: error 9 in line 8
; DTV: error 9 in line 9
; DTV: error 9 in line 10
; DTV: error 9 in line 11

; C02: error 9 in line 1
; C02: error 9 in line 2
; C02: error 9 in line 3
; C02: error 9 in line 4
; C02: error 9 in line 6
; C02: error 9 in line 7
; C02: error 9 in line 8

; C02ILL: error 9 in line 1
; C02ILL: error 9 in line 2
; C02ILL: error 9 in line 3
; C02ILL: error 9 in line 4
; C02ILL: error 9 in line 6
; C02ILL: error 9 in line 8

; C02DTV: error 9 in line 1
; C02DTV: error 9 in line 2
; C02DTV: error 9 in line 3
; C02DTV: error 9 in line 4
; C02DTV: error 9 in line 7
; C02DTV: error 9 in line 8

; WDC: error 9 in line 6
; WDC: error 9 in line 7
; WDC: error 9 in line 8

; CE02: error 9 in line 1
; CE02: error 9 in line 2
; CE02: error 9 in line 6
; CE02: error 9 in line 7
; CE02: error 9 in line 8

; HUC: error 9 in line 1
; HUC: error 9 in line 2
; HUC: error 9 in line 6
; HUC: error 9 in line 7
