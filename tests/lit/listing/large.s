# A listing of megabytes goes out in many pieces: every line is there, once
# and in order, followed by the tables; a write that fails is reported.
# RUN: rm -rf %t && mkdir -p %t
# RUN: python3 %S/Inputs/many_lines.py 200000 %t/big.s %t/want.lst
# RUN: %ruvo_x86 -quiet -Felf -o %t/big.o -L %t/big.lst %t/big.s
# RUN: sed -n '1,400000p' %t/big.lst | cmp - %t/want.lst
# RUN: sed -n '400001,$p' %t/big.lst | FileCheck %s --strict-whitespace --match-full-lines
# Run again, over the listing it wrote: the new one takes its place, and no
# temporary file is left beside it.
# RUN: %ruvo_x86 -quiet -Felf -o %t/big.o -L %t/big.lst %t/big.s
# RUN: sed -n '1,400000p' %t/big.lst | cmp - %t/want.lst
# RUN: ls -a %t | not grep -F .ruvo-
# RUN: not %ruvo_x86 -quiet -Felf -o %t/full.o -L /dev/full %t/big.s 2>&1 | FileCheck %s --check-prefix=FULL
# The size cap (6 or 12 MB, as the shell counts its blocks) falls in the
# later part of the 16 MB listing: the failure is reported, and the listing
# that was there stays as it was.
# RUN: echo old > %t/kept.lst
# RUN: not sh -c 'ulimit -f 12000; exec %ruvo_x86 -quiet -Felf -o %t/kept.o -L %t/kept.lst %t/big.s' 2>&1 | FileCheck %s --check-prefix=FULL
# RUN: FileCheck %s --check-prefix=KEPT < %t/kept.lst

# CHECK:F00:200001       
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

# KEPT:old
