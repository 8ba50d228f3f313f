# Repeated instructions take the bytes of the first one settled with the same
# row, operands, code mode and prefixes; one that warns warns every time.
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %s 2>%t.err && FileCheck %s < %t
# RUN: FileCheck --check-prefix=MSG %s < %t.err

# MSG: warning 2010 in line [[#@LINE+26]] of "{{.*}}settled-repeats.s": using register %ax instead of %eax due to 'w' suffix
# MSG: warning 2010 in line [[#@LINE+27]] of "{{.*}}settled-repeats.s": using register %ax instead of %eax due to 'w' suffix

# CHECK: data(2): 89 c3
  movl %eax,%ebx
# CHECK-NEXT: data(2): 89 c3
  movl %eax,%ebx
# CHECK-NEXT: data(3): 83 c0 01
  addl $1,%eax
# CHECK-NEXT: data(5): 05 e8 03 00 00
  addl $1000,%eax
# CHECK-NEXT: data(3): 83 c0 01
  addl $1,%eax
# CHECK-NEXT: data(3): 8b 58 04
  movl 4(%eax),%ebx
# CHECK-NEXT: data(4): 64 8b 58 04
  movl %fs:4(%eax),%ebx
# CHECK-NEXT: data(4): 65 8b 58 04
  movl %gs:4(%eax),%ebx
# CHECK-NEXT: data(3): 8b 58 04
  movl 4(%eax),%ebx
# CHECK-NEXT: data(3): 8b 1c 48
  movl (%eax,%ecx,2),%ebx
# CHECK-NEXT: data(3): 8b 1c 88
  movl (%eax,%ecx,4),%ebx
# CHECK-NEXT: data(3): 66 89 c3
  movw %eax,%bx
# CHECK-NEXT: data(3): 66 89 c3
  movw %eax,%bx
  .code16
# CHECK-NEXT: data(3): 66 89 c3
  movl %eax,%ebx
# CHECK-NEXT: data(5): 67 66 8b 58 04
  movl 4(%eax),%ebx
  .code64
# CHECK-NEXT: data(2): 89 c3
  movl %eax,%ebx
# CHECK-NEXT: data(4): 67 8b 58 04
  movl 4(%eax),%ebx
# CHECK-NEXT: data(2): 89 c3
  movl %eax,%ebx
# Base and index swapped, an index alone, and no displacement against a
# written 0 each have their own bytes.
# CHECK-NEXT: data(3): 8b 1c 08
  movl (%rax,%rcx),%ebx
# CHECK-NEXT: data(3): 8b 1c 01
  movl (%rcx,%rax),%ebx
# CHECK-NEXT: data(7): 8b 1c 05 00 00 00 00
  movl (,%rax),%ebx
# CHECK-NEXT: data(2): 8b 18
  movl (%rax),%ebx
# CHECK-NEXT: data(3): 8b 58 00
  movl 0(%rax),%ebx
# CHECK-NEXT: data(2): 8b 18
  movl (%rax),%ebx
# CHECK-NEXT: data(4): 41 8b 1c 08
  movl (%r8,%rcx),%ebx
# CHECK-NEXT: data(4): 42 8b 1c 01
  movl (%rcx,%r8),%ebx
