# Labels end with a colon (blanks may stand before it), at most one per line;
# local labels .N and N$ belong to the most recent global label; '#' starts a
# comment anywhere outside a quoted string.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck --match-full-lines --strict-whitespace %s < %t

        # .ascii "no": a whole-line comment
start:
        .ascii "ab"     # comment after a statement
        .ascii "#c"#comment right behind
.1:     .ascii "de"
1$ :    .ascii "fg"
_1$:
        .ascii ".1", "1$"
   next:
        .ascii "hi"
.1:
# References go to the local labels of the most recent global label.
        .equ here, .1
        .ascii .1-start
lone    :
.Lx:

#      CHECK:Sections:
# CHECK-NEXT:section .text (attr=<acrwx> align=1):
# CHECK-NEXT:       0: symbol: start LAB (0x0) sec=.text 
# CHECK-NEXT:       0: data(2): 61 62 
# CHECK-NEXT:       2: data(2): 23 63 
# CHECK-NEXT:       4: symbol:  start .1 LAB (0x4) UNUSED sec=.text 
# CHECK-NEXT:       4: data(2): 64 65 
# CHECK-NEXT:       6: symbol:  start 1$ LAB (0x6) UNUSED sec=.text 
# CHECK-NEXT:       6: data(2): 66 67 
# CHECK-NEXT:       8: symbol:  start _1$ LAB (0x8) UNUSED sec=.text 
# CHECK-NEXT:       8: data(2): 2e 31 
# CHECK-NEXT:       a: data(2): 31 24 
# CHECK-NEXT:       c: symbol: next LAB (0xc) UNUSED sec=.text 
# CHECK-NEXT:       c: data(2): 68 69 
# CHECK-NEXT:       e: symbol:  next .1 LAB (0xe) sec=.text 
# CHECK-NEXT:       e: data(1): 0e 
# CHECK-NEXT:       f: symbol: lone LAB (0xf) UNUSED sec=.text 
# CHECK-NEXT:       f: symbol: .Lx LAB (0xf) UNUSED sec=.text 
# CHECK-NEXT:Symbols:
# CHECK-NEXT:.Lx LAB (0xf) UNUSED sec=.text 
# CHECK-NEXT:lone LAB (0xf) UNUSED sec=.text 
# CHECK-NEXT:here LAB (0xe) {{.*}}sec=.text 
# CHECK-NEXT: next .1 LAB (0xe) sec=.text 
# CHECK-NEXT:next LAB (0xc) UNUSED sec=.text 
# CHECK-NEXT: start _1$ LAB (0x8) UNUSED sec=.text 
# CHECK-NEXT: start 1$ LAB (0x6) UNUSED sec=.text 
# CHECK-NEXT: start .1 LAB (0x4) UNUSED sec=.text 
# CHECK-NEXT:start LAB (0x0) sec=.text 
# CHECK-NEXT:__RUVO EXPR(0=0x0) INTERNAL 
#  CHECK-NOT:{{.}}
