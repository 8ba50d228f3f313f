# While a conditional block is skipped only the conditional directives are
# followed, also behind a label; nothing else on a skipped line has effect.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s 2>&1 | count 0
# RUN: FileCheck %s < %t

        .if 0
skipped1:
        zz not an instruction, never looked at
        .nodirective
        .ifdef undefined_symbol
        .else
skipped2:
        .endif
        .ascii "no"
lbl:    .else
kept1:
        .ascii "ok"
lbl2:   .endif
        .if 1
kept2:
        .else
skipped3:
        .if 1
skipped4:
        .endif
lbl3:   .endif
# A comment line inside a skipped block is ignored like any other.
        .if 0
# .endif
        .endif
kept3:

# CHECK:      section .text (attr=<acrwx> align=1):
# CHECK-NEXT:        0: symbol: kept1 LAB (0x0) UNUSED sec=.text
# CHECK-NEXT:        0: data(2): 6f 6b
# CHECK-NEXT:        2: symbol: lbl2 LAB (0x2) UNUSED sec=.text
# CHECK-NEXT:        2: symbol: kept2 LAB (0x2) UNUSED sec=.text
# CHECK-NEXT:        2: symbol: kept3 LAB (0x2) UNUSED sec=.text
# CHECK-NEXT: Symbols:
# CHECK-NOT:  skipped
