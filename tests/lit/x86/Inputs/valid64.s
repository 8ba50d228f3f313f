# The 64-bit neighbours of the forms invalid64.s refuses, bytes as GNU as
# writes them.
  .code64
# CHECK:      data(2): ff 18 {{$}}
# ELF:        ff 18
  lcalll *(%rax)
# CHECK-NEXT: data(2): ff 18 {{$}}
  lcall *(%rax)
# CHECK-NEXT: data(2): ff 28 {{$}}
  ljmp *(%rax)
# CHECK-NEXT: data(1): c9 {{$}}
  leave
# CHECK-NEXT: data(1): c9 {{$}}
  leaveq
# CHECK-NEXT: data(2): 66 c9 {{$}}
# ELF:        66 c9
  leavew
# CHECK-NEXT: data(4): c8 01 00 02 {{$}}
  enterq $1,$2
# CHECK-NEXT: data(3): 0f 01 10 {{$}}
  lgdtq (%rax)
# CHECK-NEXT: data(3): 0f 01 08 {{$}}
  sidt (%rax)
# CHECK-NEXT: data(3): 0f b4 00 {{$}}
# ELF:        0f b4 00
  lfs (%rax),%eax
# CHECK-NEXT: data(4): 66 0f b2 00 {{$}}
  lssw (%rax),%ax
# CHECK-NEXT: data(5): e8 00 00 00 00 {{$}}
  callq .+5
# CHECK-NEXT: data(2): 88 c1 {{$}}
  movb %al,%cl
# CHECK-NEXT: data(1): ec {{$}}
  inb %dx,%al
# CHECK-NEXT: data(2): 04 01 {{$}}
  addb $1,%al
