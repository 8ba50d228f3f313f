# The echoed line is the one the message names, whatever ends the lines:
# LF CR is two line ends, CR LF one.
# RUN: printf '.byte 1\n\r.byte 2\r\nbogus\n' > %t.s
# RUN: not %ruvo_x86 -quiet -o %t.o %t.s 2>&1 | FileCheck %s
# CHECK: error 2 in line 4 of "{{.*}}.s": unknown mnemonic <bogus>
# CHECK-NEXT: >bogus
# CHECK-NOT: internal error
