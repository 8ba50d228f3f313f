# DWARF versions without a written layout are refused; flat images never
# carry debugging sections.
# RUN: not %ruvo_x86 -quiet -Felf -dwarf=4 -o %t.o %s 2>&1 | FileCheck %s --check-prefix=V4
# RUN: not %ruvo_x86 -quiet -Ftest -dwarf=5 -o %t.t %s 2>&1 | FileCheck %s --check-prefix=V5
# RUN: not %ruvo_x86 -quiet -Ftest -dwarf=1 -o %t.t %s 2>&1 | FileCheck %s --check-prefix=V1
# RUN: %ruvo_x86 -quiet -Ftest -dwarf=0 -o %t.t %s
# RUN: FileCheck %s --check-prefix=NONE < %t.t

# RUN: %ruvo_x86 -quiet -Fbin -o %t.plain.bin %s
# RUN: %ruvo_x86 -quiet -Fbin -dwarf -o %t.dwarf.bin %s
# RUN: cmp %t.plain.bin %t.dwarf.bin
# RUN: %ruvo_x86 -quiet -Fsrec -o %t.plain.srec %s
# RUN: %ruvo_x86 -quiet -Fsrec -dwarf=2 -o %t.dwarf.srec %s
# RUN: cmp %t.plain.srec %t.dwarf.srec

# V4: error 15: unknown option <-dwarf=4>
# V4-NOT: error
# V5: error 15: unknown option <-dwarf=5>
# V1: fatal error 5{{.*}}: internal error 0 in line 161 of dwarf
# NONE-NOT: debug

	.org 0x100
	nop
	ret
