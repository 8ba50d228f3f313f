# The test output: every section with its atoms, then every symbol, each
# symbol line ending in a blank.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck --match-full-lines --strict-whitespace %s < %t
# A source without sections: the two headings and the internal symbol.
# RUN: echo > %t.empty.s
# RUN: %ruvo_x86 -quiet -Ftest -o %t.empty %t.empty.s && FileCheck --check-prefix=EMPTY --match-full-lines --strict-whitespace %s < %t.empty
#      EMPTY:Sections:
# EMPTY-NEXT:Symbols:
# EMPTY-NEXT:__RUVO EXPR(0=0x0) INTERNAL {{$}}
#  EMPTY-NOT:{{.}}
# Without -F and -o the test dump goes to a.out.
# RUN: rm -rf %t.dir && mkdir -p %t.dir && cd %t.dir && %ruvo_x86 -quiet %s && FileCheck --match-full-lines --strict-whitespace %s < a.out

start:
        .ascii "ab"
        .space 3
end:

#      CHECK:Sections:
# CHECK-NEXT:section .text (attr=<acrwx> align=1):
# CHECK-NEXT:       0: symbol: start LAB (0x0) UNUSED sec=.text 
# CHECK-NEXT:       0: data(2): 61 62 
# CHECK-NEXT:       2: space(3,fill=00)
# CHECK-NEXT:       5: symbol: end LAB (0x5) UNUSED sec=.text 
# CHECK-NEXT:Symbols:
# CHECK-NEXT:end LAB (0x5) UNUSED sec=.text 
# CHECK-NEXT:start LAB (0x0) UNUSED sec=.text 
# CHECK-NEXT:__RUVO EXPR(0=0x0) INTERNAL 
#  CHECK-NOT:{{.}}
