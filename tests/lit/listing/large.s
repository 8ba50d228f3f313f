# A listing of megabytes goes out in many pieces: every line is there, once
# and in order, followed by the tables; a write that fails is reported.
# RUN: rm -rf %t && mkdir -p %t
# RUN: python3 %S/Inputs/many_lines.py 100000 %t/big.s %t/want.lst
# RUN: %ruvo_x86 -quiet -Felf -o %t/big.o -L %t/big.lst %t/big.s
# RUN: sed -n '1,200000p' %t/big.lst | cmp - %t/want.lst
# RUN: sed -n '200001,$p' %t/big.lst | FileCheck %s --strict-whitespace --match-full-lines
# RUN: not %ruvo_x86 -quiet -Felf -o %t/full.o -L /dev/full %t/big.s 2>&1 | FileCheck %s --check-prefix=FULL

# CHECK:F00:100001       
# CHECK-EMPTY:
# CHECK-EMPTY:
# CHECK-NEXT:Sections:
# CHECK-NEXT:S01  .text
# CHECK-EMPTY:
# CHECK-EMPTY:
# CHECK-NEXT:Sources:
# CHECK-NEXT:F00  {{.*}}big.s
# CHECK:There have been no errors.

# FULL:fatal error 3003: write error
