# Messages of the final pass: values that do not fit the selected form,
# scale factors, jump distances, pop %cs and register translations.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 %s 2>&1 | FileCheck %s
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -m64 %S/Inputs/final-errors64.s 2>&1 | FileCheck --check-prefix=X64 %S/Inputs/final-errors64.s

# CHECK: error 2016 in line [[@LINE+1]] of "{{.*}}final-errors.s": you cannot pop %cs
  pop %cs
# CHECK: error 2024 in line [[@LINE+1]] of "{{.*}}final-errors.s": instruction doesn't support these operand sizes
  movb $1000,%al
# CHECK: error 2024 in line [[@LINE+1]] of "{{.*}}final-errors.s": instruction doesn't support these operand sizes
  movl $0x123456789,%eax
# CHECK: error 2020 in line [[@LINE+1]] of "{{.*}}final-errors.s": illegal scale factor (valid: 1,2,4,8)
  movl (%eax,%ebx,3),%ecx
# CHECK: warning 22 in line [[@LINE+1]] of "{{.*}}final-errors.s": target data type overflow (32 bits)
  movl 0x123456789,%eax
# CHECK: warning 2018 in line [[@LINE+1]] of "{{.*}}final-errors.s": translating to fld %st(1)
  fldl %st(1)
# CHECK: warning 2017 in line [[@LINE+1]] of "{{.*}}final-errors.s": translating to fsubp %st,%st(2)
  fsubp %st(2),%st
# CHECK: error 2023 in line [[@LINE+1]] of "{{.*}}final-errors.s": pc-relative jump destination out of range (300)
  loop far
  .space 300
far:
  .code16
# CHECK: error 2026 in line [[@LINE+1]] of "{{.*}}final-errors.s": displacement doesn't fit into 16 bits
  movw 65536(%bx),%ax
