; include, incdir and incbin with its offset and length.
; RUN: rm -rf %t && split-file %s %t && mkdir %t/sub && printf ' db 9\n' > %t/sub/inc.i
; RUN: printf '0123456789' > %t/sub/ten.bin
; RUN: %ruvo_6502 -quiet -Ftest -o %t/ok.out %t/ok.s && FileCheck --check-prefix=OK %s < %t/ok.out
; RUN: %ruvo_z80 -quiet -Ftest -o %t/okz.out %t/ok.s && FileCheck --check-prefix=OK %s < %t/okz.out
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -o %t/a.out %t/bad.s 2>&1 | FileCheck --check-prefix=BAD %s
; RUN: not %ruvo_6800 -quiet -o %t/a.out %t/missing.s 2>&1 | FileCheck --check-prefix=MISSING %s

; OK:      0: data(10): 30 31 32 33 34 35 36 37 38 39
; OK-NEXT: a: data(6): 34 35 36 37 38 39
; OK-NEXT: 10: data(3): 34 35 36
; OK-NEXT: 13: data(2): 38 39
; OK-NEXT: 15: data(1): 09
; OK-NEXT: Symbols:
;--- ok.s
 incdir sub
 incbin ten.bin
 mdat "ten.bin",4
 binary ten.bin,4,3
 incbin ten.bin,8,2
 include inc.i
 incbin
 include

; A range outside the file is refused before anything is read.
; BAD: error 47 in line 2 of "{{.*}}bad.s": bad file-offset argument
; BAD: error 47 in line 3 of "{{.*}}bad.s": bad file-offset argument
; BAD: error 47 in line 4 of "{{.*}}bad.s": bad file-offset argument
; BAD: warning 1007 in line 5 of "{{.*}}bad.s": garbage at end of line
; BAD: error 47 in line 6 of "{{.*}}bad.s": bad file-offset argument
; BAD-NOT: error
;--- bad.s
 incdir sub
 incbin ten.bin,-1
 incbin ten.bin,0,-1
 incbin ten.bin,11
 incbin ten.bin,0,1 2
 incbin ten.bin,8,3

; MISSING: fatal error 13 in line 1 of "{{.*}}missing.s": could not open <nothere.bin> for input
;--- missing.s
 incbin nothere.bin
