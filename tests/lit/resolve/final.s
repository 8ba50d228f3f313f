# The final pass: offsets, failures, bss contents, the top of the address
# space and -pic, each with its message at the atom's source line.

# RUN: split-file %s %t
# RUN: not %ruvo_x86 -quiet -Ftest -o %t/x.out %t/offset.s 2>&1 | FileCheck --check-prefix=OFFSET %s
# RUN: %ruvo_x86 -quiet -Ftest -o %t/x.out %t/offset-ok.s && FileCheck --check-prefix=OFFSETOK %s < %t/x.out
# RUN: not %ruvo_x86 -quiet -Ftest -o %t/x.out %t/err.s 2>&1 | FileCheck --check-prefix=ERR %s
# RUN: %ruvo_x86 -quiet -Ftest -o %t/x.out %t/bss.s 2>&1 | FileCheck --check-prefix=BSS --implicit-check-not=warning %s
# RUN: not %ruvo_x86 -quiet -Ftest -o %t/x.out %t/top.s 2>&1 | FileCheck --check-prefix=TOP --implicit-check-not=error %s
# RUN: not %ruvo_x86 -quiet -pic -Ftest -o %t/x.out %t/pic.s 2>&1 | FileCheck --check-prefix=PIC --implicit-check-not=error %s
# RUN: %ruvo_x86 -quiet -Ftest -o %t/x.out %t/pic.s

#--- offset.s
        nop
        nop
        .org 1
# OFFSET: fatal error 21 in line 3 of "{{.*}}offset.s": section offset is lower than current pc

#--- offset-ok.s
        .byte 1
        .org 4
here:   .byte 2
# OFFSETOK:      0: data(1): 01
# OFFSETOK-NEXT: 1: space(3,fill=00)
# OFFSETOK-NEXT: 4: symbol: here LAB (0x4)

#--- err.s
        nop
        .err stop here
# ERR: error 20 in line 2 of "{{.*}}err.s": fail: stop here

#--- bss.s
# Once per source line, not once per byte; reserved space is no content.
        .bss
        .byte 1, 2
        .space 4
        .byte 3
        .data
        .byte 4
# BSS: warning 32 in line 3 of "{{.*}}bss.s": initialized data in bss
# BSS: warning 32 in line 5 of "{{.*}}bss.s": initialized data in bss

#--- top.s
# Ending exactly at the top is fine; anything with a size after it is not.
        .org 0xfffffffffffffffc
        .byte 1, 2, 3
        .byte 4
        .space 0
        .byte 5
# TOP: error 46 in line 6 of "{{.*}}top.s": address space overflow

#--- pic.s
        movl $x, %eax
x:      jmp x
        movl x-x, %eax
# PIC: error 35 in line 1 of "{{.*}}pic.s": relocation not allowed
