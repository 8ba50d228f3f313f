# Short and near jumps: a jump starts near and becomes short when its target
# is close; constant targets and other sections stay near.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t
# RUN: %ruvo_x86 -quiet -debug -Ftest -o %t2 %s

# CHECK: data(2): eb 17
  jmp ahead
# CHECK-NEXT: data(2): 75 15
  jne ahead
# CHECK-NEXT: data(5): e9 be 00 00 00
  jmp far
# CHECK-NEXT: data(5): e8 b9 00 00 00
  call far
# CHECK-NEXT: data(2): e2 fe
  loop .
# CHECK-NEXT: data(3): 67 e3 fd
  jcxz .
# CHECK-NEXT: data(6): 0f 85 ae 00 00 00
  jne far
ahead:
# CHECK: data(4): 66 e8 aa 00
  callw far
# CHECK-NEXT: data(5): e9 10 00 00 00
  jmp 0x10
# A backward jump 128 bytes from the end of its short form is measured from
# the near form's end and stays near.
# CHECK-NEXT: data(5): e9 7e ff ff ff
  jmp .-125
  .space 160,0x90
far:
  nop
  .code16
# CHECK: data(3): e9 c8 00
  jmp end16
  .space 200
end16:
