# Integer data that does not fit its element is cut to it with warning 2029;
# a value fits when it is in the element's signed or unsigned range. The
# bytes are GNU as's, and so are the warnings, except that GNU as lets
# values down to -(2^n-1) pass (.byte -129 gives no warning there) and, in
# 32-bit mode, cuts .long values silently.
# RUN: %ruvo_x86 -quiet -Fbin -o %t %s 2>%t.msg && od -An -tx1 -v %t | FileCheck %s
# RUN: FileCheck --check-prefix=WARN --implicit-check-not=warning %s < %t.msg
# RUN: %ruvo_x86 -quiet -m64 -Fbin -o %t64 %s 2>&1 | FileCheck --check-prefix=WARN --implicit-check-not=warning %s
# RUN: cmp %t %t64
# RUN: %ruvo_x86 -quiet -Felf -DRELOC=1 -o %t.o %s 2>&1 | FileCheck --check-prefix=WARN --implicit-check-not=warning %s
# RUN: llvm-readelf -r %t.o | FileCheck --check-prefix=RELOC %s
# RUN: %ruvo_x86 -quiet -nowarn=2029 -Fbin -o %t.nw %s 2>&1 | count 0
# RUN: cmp %t %t.nw

        .text
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x12c truncated to 0x2c
        .byte 300
        .byte -128, 255, 0x80, -1
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0xffffffffffffff7f truncated to 0x7f
        .byte -129
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x100 truncated to 0x0
        .byte 1, 256
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x11170 truncated to 0x1170
        .short 70000
        .short -32768, 65535
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x10000 truncated to 0x0
        .word 65536
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0xffffffffffff7fff truncated to 0x7fff
        .2byte -32769
        .long -0x80000000, 0xffffffff
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x100000000 truncated to 0x0
        .long 0x100000000
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x1ffffffff truncated to 0xffffffff
        .4byte 0x1ffffffff
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0xffffffff7fffffff truncated to 0x7fffffff
        .int -0x80000001
        .quad 0xffffffffffffffff, -0x8000000000000000
        .8byte 0x100000000
# Constant differences of labels are checked as well.
a:      .space 300
b:
# WARN: warning 2029 in line [[@LINE+1]] of "{{.*}}data-range.s": value 0x12c truncated to 0x2c
        .byte b-a
# CHECK:      2c 80 ff 80 ff 7f 01 00 70 11 00 80 ff ff 00 00
# CHECK-NEXT: ff 7f 00 00 00 80 ff ff ff ff 00 00 00 00 ff ff
# CHECK-NEXT: ff ff ff ff ff 7f ff ff ff ff ff ff ff ff 00 00
# CHECK-NEXT: 00 00 00 00 00 80 00 00 00 00 01 00 00 00 00 00
# CHECK-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00

# Relocatable data is left to the relocation: no range check on its addend.
        .ifdef RELOC
        .data
        .byte ext + 300
        .short ext - 70000
        .long ext + 0x100000000
# RELOC: R_386_8    00000000 ext
# RELOC: R_386_16   00000000 ext
# RELOC: R_386_32   00000000 ext
        .endif
