# Expressions given with -D: precedence, truth values, character constants
# and imports, as the -debug symbol dump shows them.

# RUN: %ruvo_x86 -quiet -debug -o %t.bin -Done -Dtwo=one+one "-Dsix=two*two|one" "-Dshl=one+two<<two" "-Dne=one<>two" -Dnot=!two "-Dnot0=!(one-one)" "-Dlt=one<two" "-Dmod=six//(two+two)+six/ /(two+two)" "-Dab='ab'" "-Dq=''''" %S/../driver/Inputs/empty.s | FileCheck --check-prefix=X86 %s
# An equate based on an import cannot become a label: it is refused.
# RUN: not %ruvo_x86 -quiet -o %t.bin -Dext=undef+one %S/../driver/Inputs/empty.s 2>&1 | FileCheck --check-prefix=IMPEQU %s
# IMPEQU: error 54: non-relocatable expression in equate <ext>
# X86:      Symbols:
# X86-NEXT: __RUVO EXPR(0=0x0) INTERNAL
# X86-NEXT: q EXPR(39=0x27) UNUSED
# X86-NEXT: ab EXPR(25185=0x6261) UNUSED
# X86-NEXT: mod EXPR(4=0x4) UNUSED
# X86-NEXT: lt EXPR(-1=0xffffffff) UNUSED
# X86-NEXT: not0 EXPR(1=0x1) UNUSED
# X86-NEXT: not EXPR(0=0x0) UNUSED
# X86-NEXT: ne EXPR(-1=0xffffffff) UNUSED
# X86-NEXT: shl EXPR(9=0x9) UNUSED
# X86-NEXT: six EXPR(6=0x6)
# X86-NEXT: two EXPR(2=0x2)
# X86-NEXT: one EXPR(1=0x1)

# The 16-bit builds wrap at 16 bits.
# RUN: %ruvo_6502 -quiet -debug -o %t.bin -Done -Dtwo=one+one -Dmin=-one "-Dtrue=one=one" "-Dbig=(one<<two<<two<<two<<two)*(one<<two<<two<<two<<two)" %S/../driver/Inputs/empty.s | FileCheck --check-prefix=M6502 %s
# M6502:      Symbols:
# M6502-NEXT: __RPTCNT EXPR(-1=0xffff) INTERNAL
# M6502-NEXT: __RUVO EXPR(0=0x0) INTERNAL
# M6502-NEXT: big EXPR(0=0x0) UNUSED
# M6502-NEXT: true EXPR(-1=0xffff) UNUSED
# M6502-NEXT: min EXPR(-1=0xffff) UNUSED
# M6502-NEXT: two EXPR(2=0x2)
# M6502-NEXT: one EXPR(1=0x1)

# Substitutes after errors: the run goes on and fails.
# RUN: not %ruvo_x86 -quiet -o %t.bin -Done "-Dopen=(one" "-Dzero=one/(one-one)" -Dnone= "-Dlong='abcde'" %S/../driver/Inputs/empty.s 2>&1 | FileCheck --check-prefix=ERR %s
# ERR: warning 7: ) expected
# ERR: error 42: division by zero
# ERR: error 10: number or identifier expected
# ERR: warning 22: target data type overflow (32 bits)
# ERR: warning 24: trailing garbage after option -D
