# Relocations of displacements, immediates and pc-relative targets.
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %s && FileCheck %s < %t
# CHECK: data(5): e8 fc ff ff ff rpc(1,0-31,{{.*}},0xfffffffffffffffc,ext
  call ext
# CHECK-NEXT: data(6): 8b 05 00 00 00 00 rabs(2,0-31,{{.*}},0x0,ext
  movl ext,%eax
# CHECK-NEXT: data(5): b8 04 00 00 00 rabs(1,0-31,{{.*}},0x4,ext
  movl $ext+4,%eax
# CHECK-NEXT: data(2): b0 00 rabs(1,0-7,{{.*}},0x0,ext
  movb $ext,%al
  .code64
# CHECK-NEXT: data(6): 89 05 fc ff ff ff rpc(2,0-31,{{.*}},0xfffffffffffffffc,ext
  movl %eax,ext(%rip)
# CHECK-NEXT: data(10): c7 05 f8 ff ff ff 01 00 00 00 rpc(2,0-31,{{.*}},0xfffffffffffffff8,ext
  movl $1,ext(%rip)
# CHECK-NEXT: data(10): 48 b8 00 00 00 00 00 00 00 00 rabs(2,0-63,{{.*}},0x0,ext
  movabs $ext,%rax
