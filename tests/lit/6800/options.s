; Processor options: -m6800, -m6802 and -m6808 select the 6800, -m6801 and
; -m6803 the 6801, -m68hc11 (the letters in any case) the 68HC11; nothing
; may follow, and "-m68" is case-sensitive. Each processor has its rows only.
; RUN: rm -rf %t && split-file %s %t
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6800 %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -m6800 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6800 %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -m6802 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6800 %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -m6808 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6800 %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -m68hc11 -m6800 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6800 %s
; M6800:      error 9 in line 1 of "{{.*}}d.s": instruction not supported on selected architecture
; M6800-NEXT: > asld
; M6800:      error 9 in line 2 of "{{.*}}d.s": instruction not supported on selected architecture
; M6800-NEXT: > lsld
; M6800:      error 9 in line 3 of "{{.*}}d.s": instruction not supported on selected architecture
; M6800-NEXT: > pshx
; M6800:      error 9 in line 4 of "{{.*}}d.s": instruction not supported on selected architecture
; M6800-NEXT: > pshy
; M6800:      error 9 in line 5 of "{{.*}}d.s": instruction not supported on selected architecture
; M6800-NEXT: > xgdx
; M6800-NOT:  error

; RUN: not %ruvo_6800 -quiet -maxerrors=0 -m6801 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6801 %s
; RUN: not %ruvo_6800 -quiet -maxerrors=0 -m6803 -o %t/a.out %t/d.s 2>&1 | FileCheck --check-prefix=M6801 %s
; M6801-NOT:  error {{.*}} line {{[123]}} of
; M6801:      error 9 in line 4 of "{{.*}}d.s": instruction not supported on selected architecture
; M6801:      error 9 in line 5 of "{{.*}}d.s": instruction not supported on selected architecture
; M6801-NOT:  error

; RUN: %ruvo_6800 -quiet -m68hc11 -Fbin -o %t/hc11.bin %t/d.s
; RUN: %ruvo_6800 -quiet -m68HC11 -Fbin -o %t/HC11.bin %t/d.s
; RUN: %ruvo_6800 -quiet -m68Hc11 -Fbin -o %t/Hc11.bin %t/d.s
; RUN: od -An -tx1 -v %t/hc11.bin | FileCheck --check-prefix=HC11 --match-full-lines %s
; RUN: cmp %t/hc11.bin %t/HC11.bin
; RUN: cmp %t/hc11.bin %t/Hc11.bin
; HC11: 05 05 3c 18 3c 8f 9d 12

; The direct jsr exists from the 6801 on; the 6800 takes the extended form.
; RUN: %ruvo_6800 -quiet -Fbin -o %t/jsr.bin %t/jsr.s
; RUN: od -An -tx1 -v %t/jsr.bin | FileCheck --check-prefix=JSR6800 --match-full-lines %s
; JSR6800: bd 00 12 bd 00 12 bd 00 ff
; RUN: %ruvo_6800 -quiet -m6801 -Fbin -o %t/jsr.bin %t/jsr.s
; RUN: od -An -tx1 -v %t/jsr.bin | FileCheck --check-prefix=JSR6801 --match-full-lines %s
; JSR6801: 9d 12 9d 12 9d ff

; RUN: not %ruvo_6800 -quiet -m68011 -o %t/a.out %t/jsr.s 2>&1 | FileCheck --check-prefix=BAD -DOPT=-m68011 %s
; RUN: not %ruvo_6800 -quiet -M6801 -o %t/a.out %t/jsr.s 2>&1 | FileCheck --check-prefix=BAD -DOPT=-M6801 %s
; RUN: not %ruvo_6800 -quiet -m6804 -o %t/a.out %t/jsr.s 2>&1 | FileCheck --check-prefix=BAD -DOPT=-m6804 %s
; RUN: not %ruvo_6800 -quiet -m68hc11x -o %t/a.out %t/jsr.s 2>&1 | FileCheck --check-prefix=BAD -DOPT=-m68hc11x %s
; BAD: error 15: unknown option <[[OPT]]>

;--- d.s
 asld
 lsld
 pshx
 pshy
 xgdx
 jsr $12
;--- jsr.s
 jsr $12
 call $12
 jsr $ff
