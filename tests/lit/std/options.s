# The syntax options.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck --check-prefix=DEFAULT %s < %t
# RUN: %ruvo_x86 -quiet -noesc -Ftest -o %t.noesc %s && FileCheck --check-prefix=NOESC %s < %t.noesc
# The driver's -esc cannot switch escapes back on after the syntax's -noesc.
# RUN: %ruvo_x86 -quiet -noesc -esc -Ftest -o %t.noesc2 %s && FileCheck --check-prefix=NOESC %s < %t.noesc2
# RUN: %ruvo_x86 -quiet -align -Ftest -o %t.align %s && FileCheck --check-prefix=DEFAULT %s < %t.align
# RUN: %ruvo_x86 -quiet -ac -Ftest -o %t.ac %s && FileCheck --check-prefix=AC %s < %t.ac
# RUN: %ruvo_x86 -quiet -sdlimit=32 -Ftest -o %t.sd %s && FileCheck --check-prefix=SD %s < %t.sd
# RUN: %ruvo_x86 -quiet -nodotneeded -DNODOT=1 -Ftest -o %t.nodot %s 2>%t.nodot.err
# RUN: FileCheck --check-prefix=NODOT %s < %t.nodot
# RUN: FileCheck --check-prefix=NODOT-MSG %s < %t.nodot.err

        .ascii "a\n"
# DEFAULT:      0: data(2): 61 0a
# NOESC:        0: data(3): 61 5c 6e
# -align leaves data unaligned.
        .byte 1
        .long 2
after_long:
# DEFAULT:      symbol: after_long LAB (0x7)
# NOESC:        symbol: after_long LAB (0x8)

        .comm c, 4
        .lcomm buf, 16
        .lcomm big, 40
# DEFAULT-DAG:  big LAB {{.*}}sec=.bss
# DEFAULT-DAG:  buf LAB {{.*}}sec=.bss
# DEFAULT-DAG:  c IMP {{.*}}COMMON
# AC-DAG:       c LAB {{.*}}EXPORT {{.*}}sec=.bss
# SD-DAG:       big LAB {{.*}}sec=.bss
# SD-DAG:       buf LAB {{.*}}sec=.sbss
# SD-DAG:       c IMP {{.*}}COMMON

        .ifdef NODOT
# Without dots: directives are found before mnemonics and before labels.
        .text
        ascii "bc"
        int 0x80
after_int:
# NODOT:        data(2): 62 63
# NODOT-NEXT:   data(4): 80 00 00 00
# NODOT-NEXT:   symbol: after_int LAB
# NODOT-MSG:    warning 1007 in line [[@LINE+1]] of "{{.*}}options.s": scratch at end of line
data: .ascii "xy"
# NODOT:        section .data (attr=<adrw> align=1):
# The block words without dots.
        macro twice v
        rept 2
        ascii "\v\v"
        endr
        endm
        twice z
# NODOT-NEXT:   data(2): 7a 7a
# NODOT-NEXT:   data(2): 7a 7a
        .endif
