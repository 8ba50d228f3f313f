# Many forward jumps that all start near and become short: every pass sizes
# against the previous pass's layout, so they shrink together and the
# section settles in two passes, not one short-jump range per pass.
# RUN: %ruvo_x86 -quiet -debug -Ftest -o %t %S/Inputs/short-jumps.s | FileCheck %s
# RUN: FileCheck --check-prefix=BYTES %s < %t
# RUN: grep -c "data(2): 74 01" %t | FileCheck --check-prefix=COUNT %s

# CHECK: resolve_section(.text) pass 1 (fast)
# CHECK: resolve_section(.text) pass 2 (fast)
# CHECK-NOT: resolve_section(.text) pass 3
# CHECK: Sections:

# BYTES: 0: data(2): 74 01
# BYTES: 4af: data(1): 90
# COUNT: 400
