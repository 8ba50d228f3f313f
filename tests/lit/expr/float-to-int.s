# A floating value taken as an integer is truncated toward zero; outside the
# target's range it saturates to the largest or smallest signed value of
# the target width (warning 22), and a NaN gives 0. No conversion may be
# undefined (the sanitizer build stops on one).
# RUN: %ruvo_x86 -quiet -m64 -DM64=1 -Ftest -o %t64 %s 2>%t64.msg && FileCheck --check-prefix=M64 %s < %t64
# RUN: FileCheck --check-prefix=W64 %s < %t64.msg
# RUN: %ruvo_x86 -quiet -Ftest -o %t32 %s 2>%t32.msg && FileCheck --check-prefix=M32 %s < %t32
# RUN: FileCheck --check-prefix=W32 %s < %t32.msg

        .ifdef M64
        .code64
# W64: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (64 bits)
        movq $1e30, %rax
# W64: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (64 bits)
        movq $-1e30, %rax
# W64: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (64 bits)
        movq $1e5000, %rax
# W64: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (64 bits)
        movq $-1e5000, %rax
# W64: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (64 bits)
        movq $1e5000-1e5000, %rax
        movq $9.2e18, %rax
        movq $-9.2e18, %rax
        movq $-1.5, %rax
# M64:      0: data(10): 48 b8 ff ff ff ff ff ff ff 7f
# M64-NEXT: a: data(10): 48 b8 00 00 00 00 00 00 00 80
# M64-NEXT: 14: data(10): 48 b8 ff ff ff ff ff ff ff 7f
# M64-NEXT: 1e: data(10): 48 b8 00 00 00 00 00 00 00 80
# M64-NEXT: 28: data(7): 48 c7 c0 00 00 00 00
# M64-NEXT: 2f: data(10): 48 b8 00 00 98 9d 41 f7 ac 7f
# M64-NEXT: 39: data(10): 48 b8 00 00 68 62 be 08 53 80
# M64-NEXT: 43: data(7): 48 c7 c0 ff ff ff ff
        .else
# W32: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (32 bits)
        movl $1e30, %eax
# W32: warning 22 in line [[@LINE+1]] of "{{.*}}float-to-int.s": target data type overflow (32 bits)
        movl $-1e30, %eax
        movl $3e9, %eax
        movl $2.9, %eax
# M32:      0: data(5): b8 ff ff ff 7f
# M32-NEXT: 5: data(5): b8 00 00 00 80
# M32-NEXT: a: data(5): b8 00 5e d0 b2
# M32-NEXT: f: data(5): b8 02 00 00 00
        .endif
