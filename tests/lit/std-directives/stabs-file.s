# REQUIRES: binutils
# Stabs records, .file and .ident.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/stabs.out %t/stabs.s 2>&1 | FileCheck %s --check-prefix=WARN
# RUN: FileCheck %s --check-prefix=STABS < %t/stabs.out
# .file names the ELF file symbol; .ident is no file name and leaves it alone.
# RUN: %ruvo_x86 -quiet -Felf -o %t/file.o %t/file.s && llvm-readelf -s %t/file.o | FileCheck %s --check-prefix=FILE
# RUN: %ruvo_x86 -quiet -Felf -o %t/ident.o %t/ident.s && llvm-readelf -s %t/ident.o | FileCheck %s --check-prefix=IDENT
# RUN: %ruvo_x86 -quiet -Felf -o %t/last.o %t/last.s 2>&1 | FileCheck %s --check-prefix=LASTW
# RUN: llvm-readelf -s %t/last.o | FileCheck %s --check-prefix=LAST

#--- stabs.s
.data
.stabs "main:F1",36,0,2,lab
.stabs "a\"b", 100, 1, 2, 3
.stabn 68,0,10,lab
.stabd 68,0,11
lab:
.stabs "x" 1
# WARN: warning 7 in line [[#@LINE-1]] of "{{.*}}": , expected
.stabs nope
# WARN: warning 7 in line [[#@LINE-1]] of "{{.*}}": " expected
.stabn 1,2,3,4 junk
# WARN: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
# STABS:      section .data (attr=<adrw> align=1):
# STABS-NEXT:        0: nlist: main:F1 (type 36, other 0, desc 2) with value {{.*}}
# STABS-NEXT:        0: nlist: a"b (type 100, other 1, desc 2) with value 3{{.*}}
# STABS-NEXT:        0: nlist: <NULL> (type 68, other 0, desc 10) with value {{.*}}
# STABS-NEXT:        0: nlist: <NULL> (type 68, other 0, desc 11) with value NULL
# STABS-NEXT:        0: symbol: lab
# STABS-NEXT:        0: nlist: x (type 0, other 0, desc 0) with value NULL
# STABS-NEXT:        0: nlist: <NULL> (type 1, other 2, desc 3) with value 4{{.*}}
# STABS-NEXT: Symbols:

#--- file.s
.data
.byte 1
.file "src.c"
.ident "GCC: (GNU) 12.2.0"
# FILE: FILE LOCAL DEFAULT ABS src.c

#--- ident.s
.data
.byte 1
.ident "GCC: (GNU) 12.2.0"
# IDENT:     FILE LOCAL DEFAULT ABS ident.s
# IDENT-NOT: GCC

#--- last.s
# The last .file wins; one without a closing quote runs to the end of the line.
.data
.file "first.c"
.file "second.c" junk
# LASTW: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.file third.c
# LASTW: warning 7 in line [[#@LINE-1]] of "{{.*}}": " expected
# LAST: FILE LOCAL DEFAULT ABS second.c
