# nlist entries: globals, then weak symbols, then locals and stabs records;
# labels carry their class base, an N_SIZE entry follows a sized symbol, a
# name is stored once in the string table, local equates and .L names get no
# entry. -nosym keeps the globals and weak symbols only.
# RUN: %ruvo_x86 -quiet -Faout -o %t %s
# RUN: python3 %S/Inputs/aout.py %t | FileCheck --check-prefixes=CHECK,LOCAL %s
# RUN: %ruvo_x86 -quiet -Faout -nosym -o %tn %s
# RUN: python3 %S/Inputs/aout.py %tn | FileCheck --check-prefixes=CHECK,NOSYM %s

        .text
        .globl  main
        .type   main,@function
main:   ret
        .size   main, 1
        .data
        .long   0
        .type   val,@object
        .globl  val
val:    .long   42
ptr:    .long   val
        .weak   wk
wk:     .long   0
        .weak   wimp
        .comm   cbuf, 32, 8
        .set    eqx, 5
        .globl  eqx
        .equ    leq, 7
        .weak   weq
        .set    weq, 9
.Lhid:  .long   3
        .bss
        .space  4
buf:    .space  16
        .text
        .stabs  "asym.c",100,0,0,main
        .stabn  68,0,3,main+1
        .stabd  68,0,4

# LOCAL:      text 4 data 20 bss 20 syms 156 entry 0 trsize 0 drsize 8
# NOSYM:      text 4 data 20 bss 20 syms 96 entry 0 trsize 0 drsize 8
# CHECK-NEXT: text: c3 00 00 00
# CHECK-NEXT: data: 00 00 00 00 2a 00 00 00 08 00 00 00 00 00 00 00 03 00 00 00
# CHECK-NEXT: drel 0: address 0x8 symbolnum 6 pcrel 0 length 2 extern 0 baserel 0
# LOCAL-NEXT: strings 49
# NOSYM-NEXT: strings 34
# CHECK-NEXT: sym 0: type 0x03 other 0x10 desc 0 value 0x5 name <eqx>
# CHECK-NEXT: sym 1: type 0x01 other 0x11 desc 0 value 0x20 name <cbuf>
# CHECK-NEXT: sym 2: type 0x07 other 0x11 desc 0 value 0x8 name <val>
# CHECK-NEXT: sym 3: type 0x05 other 0x12 desc 0 value 0x0 name <main>
# CHECK-NEXT: sym 4: type 0x0c other 0x12 desc 0 value 0x1 name <main>
# CHECK-NEXT: sym 5: type 0x0e other 0x20 desc 0 value 0x9 name <weq>
# CHECK-NEXT: sym 6: type 0x0d other 0x20 desc 0 value 0x0 name <wimp>
# CHECK-NEXT: sym 7: type 0x10 other 0x20 desc 0 value 0x10 name <wk>
# LOCAL-NEXT: sym 8: type 0x08 other 0x00 desc 0 value 0x1c name <buf>
# LOCAL-NEXT: sym 9: type 0x06 other 0x00 desc 0 value 0xc name <ptr>
# LOCAL-NEXT: sym 10: type 0x64 other 0x00 desc 0 value 0x0 name <asym.c>
# LOCAL-NEXT: sym 11: type 0x44 other 0x00 desc 3 value 0x1 name <>
# LOCAL-NEXT: sym 12: type 0x44 other 0x00 desc 4 value 0x0 name <>
# CHECK-NEXT: end
