# REQUIRES: binutils
# An import named like the input file is its own undefined symbol; the
# file symbol, a local one, never stands in for it.
# RUN: %ruvo_x86 -quiet -Felf -o %t.o %s
# RUN: llvm-readelf -rs %t.o | FileCheck %s
# RUN: %ruvo_x86 -quiet -Felf -m64 -o %t64.o %s
# RUN: llvm-readelf -rs %t64.o | FileCheck %s
# CHECK: R_{{386|X86_64}}_PC32 {{0+}} filename.s
# CHECK: FILE LOCAL DEFAULT ABS filename.s
# CHECK: NOTYPE GLOBAL DEFAULT UND filename.s
	call filename.s
