# A listing's symbol table many buffers long is the one the debug dump
# prints, line for line.
# RUN: rm -rf %t && mkdir -p %t
# RUN: python3 %S/Inputs/many_labels.py 4000 %t/syms.s
# RUN: %ruvo_x86 -quiet -Felf -o %t/syms.o -L %t/syms.lst %t/syms.s
# RUN: %ruvo_x86 -quiet -debug -Felf -o %t/dump.o %t/syms.s > %t/dump.txt
# RUN: sed -n '/^Symbols:$/,$p' %t/dump.txt > %t/want.txt
# RUN: sed -n '/^Symbols:$/,/^$/p' %t/syms.lst | sed '$d' > %t/got.txt
# RUN: cmp %t/want.txt %t/got.txt
# RUN: wc -l < %t/got.txt | FileCheck %s --check-prefix=COUNT
# RUN: tail -n 3 %t/syms.lst | FileCheck %s --strict-whitespace --match-full-lines

# COUNT:4002
# CHECK:__RUVO EXPR(0=0x0) INTERNAL 
# CHECK-EMPTY:
# CHECK-NEXT:There have been no errors.
