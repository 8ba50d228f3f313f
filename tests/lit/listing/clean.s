# A run without errors: the summary says so; a line longer than 120
# characters is cut; listing directives cannot turn on a listing that -L
# did not ask for.
# RUN: %ruvo_x86 -quiet -Ftest -L %t.lst -o %t.t %s
# RUN: FileCheck %s --strict-whitespace --match-full-lines < %t.lst
# RUN: rm -rf %t.dir && mkdir %t.dir && cd %t.dir && %ruvo_x86 -quiet -Ftest -o out.t %s
# RUN: not ls %t.dir/a.lst
# 3456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789 end
	.list
x:	.quad x
	.nolist

# CHECK:F00:0008       # 3456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890
# CHECK-NEXT:F00:0009       	.list
# CHECK-NEXT:F00:0010       x:	.quad x
# CHECK-NEXT:               S01:00000000:  00 00 00 00 00 00 00 00 [R]
# CHECK-NEXT:F00:0011       	.nolist
# CHECK:There have been no errors.
