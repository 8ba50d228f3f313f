# After .abort every further line is read and ignored, conditional
# directives included, and the run fails.
# RUN: not %ruvo_x86 -quiet -o %t %s 2>&1 | FileCheck %s --implicit-check-not=error --implicit-check-not=warning

        .ascii "ab"
# CHECK: error 1012 in line [[@LINE+1]] of "{{.*}}abort.s": assembly aborted
        .abort
        zz not parsed
        .if 1
        .endif
        .endif
        .macro m
