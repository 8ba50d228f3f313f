# An empty macro argument, positional or keyword, keeps the parameter's
# default; GNU as gives the same bytes for every call below.
# RUN: %ruvo_x86 -quiet -Fbin -o %t %s && od -An -tx1 -v %t | FileCheck %s
# RUN: %ruvo_x86 -quiet -Felf -o %t.o %s && objdump -s -j .text %t.o | FileCheck --check-prefix=ELF %s
# RUN: not %ruvo_x86 -quiet -DERRORS=1 -o %t.err %s 2>&1 | FileCheck --check-prefix=ERR %s

        .text
        .macro m a=1,b=5,c=9
        .byte \a,\b,\c
        .endm
        m ,3                    # 01 03 09
        m 2,,4                  # 02 05 04
        m ,                     # 01 05 09
        m ,,                    # 01 05 09
        m 7                     # 07 05 09
        m b=                    # 01 05 09
        m b=,c=2                # 01 05 02
        m a=,b=                 # 01 05 09
        m 1,2,3                 # 01 02 03
# CHECK:      01 03 09 02 05 04 01 05 09 01 05 09 07 05 09 01
# CHECK-NEXT: 05 09 01 05 02 01 05 09 01 02 03
# CHECK-EMPTY:
# ELF:      0000 01030902 05040105 09010509 07050901
# ELF-NEXT: 0010 05090105 02010509 010203

# A required parameter written as empty is still left out.
        .ifdef ERRORS
        .macro r x:req, y=2
        .byte \x,\y
        .endm
# ERR: error 74 in line [[@LINE+1]] of "{{.*}}macro-empty-args.s": required macro argument 1 was left out
        r ,3
# ERR: error 74 in line [[@LINE+1]] of "{{.*}}macro-empty-args.s": required macro argument 1 was left out
        r x=
        .endif
