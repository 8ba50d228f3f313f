# check_symbols: label-relative equates become labels, other non-constant
# equates are errors; undefined and unreferenced imports.

# RUN: split-file %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/x.out %t/equates.s && FileCheck --check-prefix=EQU %s < %t/x.out
# RUN: not %ruvo_x86 -quiet -Ftest -o %t/x.out %t/bad-equates.s 2>&1 | FileCheck --check-prefix=BAD --implicit-check-not=error %s
# RUN: %ruvo_x86 -quiet -Ftest -o %t/x.out %t/imports.s 2>&1 | FileCheck --check-prefix=IMP --implicit-check-not=warning %s
# RUN: not %ruvo_x86 -quiet -x -Ftest -o %t/x.out %t/imports.s 2>&1 | FileCheck --check-prefix=IMPX --implicit-check-not=error %s

#--- equates.s
        nop
lab:    nop
lab2:   nop
        .set after, lab+4
        .set before, lab-1
        .set dist, lab2-lab
        .long after
# EQU:      Symbols:
# EQU-NEXT: dist EXPR
# EQU-NEXT: before LAB (0x0) UNUSED align=1 sec=.text
# EQU-NEXT: after LAB (0x5) align=1 sec=.text

#--- bad-equates.s
# A sum of labels has no address; nor has an import plus a constant, which
# does not become an import of its own name.
lab:    nop
lab2:   nop
        .set sum, lab+lab2
        .set imported, ext+4
        .long imported
# BAD-DAG: error 54: non-relocatable expression in equate <sum>
# BAD-DAG: error 54: non-relocatable expression in equate <imported>

#--- imports.s
# By default an undefined symbol is an import, reported only when nothing
# refers to it; with -x it is an error unless it is exported, common or weak
# (.extern exports).
        .extern unused
        .globl exported
        .weak weak
        jmp used
        .long exported
# IMP-DAG: warning 62: imported symbol <unused> was not referenced
# IMP-DAG: warning 62: imported symbol <weak> was not referenced
# IMPX-DAG: error 23: undefined symbol <used>
# IMPX-DAG: warning 62: imported symbol <unused> was not referenced
# IMPX-DAG: warning 62: imported symbol <weak> was not referenced
