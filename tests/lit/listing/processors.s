# A large listing is formatted on several processors where the run has
# them: it is the same, line for line, as the one formatted on one.
# RUN: rm -rf %t && mkdir -p %t
# RUN: python3 %S/Inputs/varied_lines.py 8000 %t/big.s
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -Felf -I%S/Inputs -o %t/many.o -L %t/many.lst %t/big.s 2> %t/many.err
# RUN: not python3 %S/Inputs/one_cpu.py %ruvo_x86 -quiet -maxerrors=0 -Felf -I%S/Inputs -o %t/one.o -L %t/one.lst %t/big.s 2> %t/one.err
# RUN: cmp %t/many.lst %t/one.lst
# RUN: cmp %t/many.err %t/one.err
# RUN: FileCheck %s --strict-whitespace --match-full-lines < %t/many.lst

# CHECK:F00:0005       	.data
# CHECK-NEXT:F00:0006       d0:	.ascii "text 0", "xy"
# CHECK-NEXT:               S01:00000000:  74 65 78 74 20 30
# CHECK:F01:0001       	.byte 0
# CHECK:F00:0018 E0002 	bogus
# CHECK:F02:0001       	movl $2,%ebx
# CHECK:F00:{{[0-9]+}}       # xxxx{{x+}}
# CHECK:F103:0001       	movl $2,%ebx
# CHECK:Sources:
# CHECK-NEXT:F00  {{.*}}big.s
# CHECK:There have been 8000 errors!
