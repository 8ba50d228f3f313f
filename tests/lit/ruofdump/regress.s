# Inputs the fuzzer found to crash readers that moved the cursor before
# checking the bytes were there, or sized tables by the counts alone. Each
# must end in the corrupt-file stop.

# A count byte of 0x60 bytes right at the end of the file.
# RUN: not %ruofdump %S/Inputs/regress-count-past-end > %t.out 2> %t.err
# RUN: count 0 < %t.out
# RUN: FileCheck --check-prefix=CORRUPT --strict-whitespace --match-full-lines %s < %t.err

# A cpu name that runs to the end of the file without its NUL.
# RUN: not %ruofdump %S/Inputs/regress-unterminated-cpu > %t.out 2> %t.err
# RUN: count 0 < %t.out
# RUN: FileCheck --check-prefix=CORRUPT --strict-whitespace --match-full-lines %s < %t.err

# 67174655 sections claimed in 14 bytes: no table of that size is made.
# RUN: not %ruofdump %S/Inputs/regress-huge-section-count > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=HUGESECS --match-full-lines %s < %t.out
# RUN: FileCheck --check-prefix=CORRUPT --strict-whitespace --match-full-lines %s < %t.err
# HUGESECS: 0 symbols.
# HUGESECS-NEXT: 67174655 sections.

# CORRUPT:{{^$}}
# CORRUPT-NEXT:Object file is corrupt! Aborting.
# CORRUPT-NOT:{{.}}
