# Messages of instruction selection, sizing and encoding.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 %s 2>&1 | FileCheck %s

# CHECK: warning 2010 in line [[@LINE+1]] of "{{.*}}errors.s": using register %al instead of %ax due to 'b' suffix
  movb %ax,%bl
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}errors.s": %si not allowed with 'b' suffix
  movb %si,%bl
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}errors.s": %cl not allowed with 'l' suffix
  mov %cl,%ecx
# CHECK: error 2012 in line [[@LINE+1]] of "{{.*}}errors.s": illegal suffix 'q'
  addq $1,(%eax)
# CHECK: error 2013 in line [[@LINE+1]] of "{{.*}}errors.s": instruction has no suffix and no register operands - size is unknown
  mov $5,0x1234
# CHECK: error 2001 in line [[@LINE+1]] of "{{.*}}errors.s": instruction not supported on selected architecture
  cdqe
# CHECK: error 2011 in line [[@LINE+1]] of "{{.*}}errors.s": %eax not allowed with 'q' suffix
  pushq %eax
# An unknown mnemonic is named as written, a last letter that reads as a size
# suffix included; a suffix comes off only where the rest is a mnemonic (or a
# macro, which then takes the letter as its qualifier).
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}errors.s": unknown mnemonic <bogus>
  bogus %eax
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}errors.s": unknown mnemonic <MOVLX>
  MOVLX %eax,%ebx
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}errors.s": unknown mnemonic <xyzzyw>
  xyzzyw %eax,%ebx
  .macro noop
  nop
  .endm
# CHECK-NOT: error 2 in line [[@LINE+1]]
  noopl
