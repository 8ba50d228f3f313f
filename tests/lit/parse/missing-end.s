# Bodies must end in the file they start in; runaway includes stop at a
# fixed depth.
# RUN: split-file %s %t
# RUN: not %ruvo_x86 -quiet -o %t/o %t/macro.s 2>&1 | FileCheck %s --check-prefix=MACRO
# RUN: not %ruvo_x86 -quiet -o %t/o %t/rept.s 2>&1 | FileCheck %s --check-prefix=REPT
# RUN: not %ruvo_x86 -quiet -o %t/o %t/self.s 2>&1 | FileCheck %s --check-prefix=SELF
# RUN: not %ruvo_x86 -quiet -o %t/o %t/inner.s 2>&1 | FileCheck %s --check-prefix=INNER

# MACRO: fatal error 26 in line {{[0-9]+}} of "{{.*}}open-macro.i": missing end directive for macro "m"
# MACRO-NEXT: included from line 1 of "{{.*}}macro.s"
# REPT: fatal error 33 in line {{[0-9]+}} of "{{.*}}open-rept.i": missing end directive in repeat-block
# SELF: fatal error 13 in line 1 of "{{.*}}self.s": could not open <self.s> for input
# INNER: fatal error 27 in line 1 of "outer": macro definition inside macro "outer"

#--- macro.s
        .include "open-macro.i"
        .endm
#--- open-macro.i
        .macro m
#--- rept.s
        .include "open-rept.i"
        .endr
#--- open-rept.i
        .rept 2
#--- self.s
        .include "self.s"
#--- inner.s
        .macro outer
        .macro inner
        .endm
        outer
