# REQUIRES: binutils
# A large source's pages are given back while it is read: lines needed again
# later (a macro body at the end, the echo of a final-pass message) come back
# from the file. The object is the same with a listing; writing it over the
# input itself is refused and leaves the input as it was.
# RUN: rm -rf %t && mkdir %t %t/a %t/b %t/c
# RUN: python3 %S/Inputs/many_lines.py 150000 > %t/a/big.s
# RUN: cp %t/a/big.s %t/b/big.s
# RUN: cp %t/a/big.s %t/c/big.s
# RUN: %ruvo_x86 -quiet -Felf -o %t/a/big.o %t/a/big.s 2>&1 | FileCheck %s --check-prefix=ECHO
# RUN: objdump -d %t/a/big.o | FileCheck %s --check-prefix=CODE
# RUN: %ruvo_x86 -quiet -Felf -L %t/b/big.lst -o %t/b/big.o %t/b/big.s 2>&1 | FileCheck %s --check-prefix=ECHO
# RUN: FileCheck %s --check-prefix=LIST < %t/b/big.lst
# RUN: cmp %t/a/big.o %t/b/big.o
# RUN: not %ruvo_x86 -quiet -Felf -o %t/c/big.s %t/c/big.s 2>&1 | FileCheck %s --check-prefix=REFUSED
# RUN: cmp %t/a/big.s %t/c/big.s

# ECHO: warning 32 in line 6 of "{{.*}}.s": initialized data in bss
# ECHO-NEXT: >{{[[:space:]]}}movl %eax, %eax

# CODE: 249ef: 90 nop
# CODE-NEXT: 249f0: 43 inc %ebx
# CODE-NEXT: 249f1: 43 inc %ebx
# CODE-NEXT: 249f2: e9 09 b6 fd ff jmp 0 <start>

# REFUSED: fatal error 76: output file <{{.*}}/c/big.s> would overwrite input file <{{.*}}/c/big.s>

# LIST: F00:150009 {{.*}}twice %ebx
# LIST: There have been no errors.
