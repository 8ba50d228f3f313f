# The test dump of several sections in creation order, alignment padding,
# relocations against an import and a label, and the symbol flags.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s 2>&1 | count 0
# RUN: FileCheck --match-full-lines --strict-whitespace %s < %t

        .text
start:  .long ext
        .byte 1
        .p2align 2
        .long start+4
        .global start
        .data
        .short 0x1234
        .section mine,"aw"
        .quad 1

#      CHECK:Sections:
# CHECK-NEXT:section .text (attr=<acrx> align=4):
# CHECK-NEXT:       0: symbol: start LAB (0x0) EXPORT REF sec=.text 
# CHECK-NEXT:       0: data(4): 00 00 00 00 rabs(0,0-31,0xffffffff,0x0,ext IMP REF ) 
# CHECK-NEXT:       4: data(1): 01 
# CHECK-NEXT:       8: space(0,fill=00)
# CHECK-NEXT:       8: data(4): 04 00 00 00 rabs(0,0-31,0xffffffff,0x4,start LAB (0x0) EXPORT REF sec=.text ) 
# CHECK-NEXT:section .data (attr=<adrw> align=1):
# CHECK-NEXT:       0: data(2): 34 12 
# CHECK-NEXT:section mine (attr=<aw> align=1):
# CHECK-NEXT:       0: data(8): 01 00 00 00 00 00 00 00 
# CHECK-NEXT:Symbols:
# CHECK-NEXT:ext IMP REF 
# CHECK-NEXT:start LAB (0x0) EXPORT REF sec=.text 
# CHECK-NEXT:__RUVO EXPR(0=0x0) INTERNAL 
#  CHECK-NOT:{{.}}
