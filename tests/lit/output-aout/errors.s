# Sections a.out cannot hold, fields inside org sections that still depend
# on a symbol (they would go out unpatched), relocations of other sizes, and
# a full device: all fail the run without leaving an object.
# RUN: rm -rf %t && split-file %s %t
# RUN: not %ruvo_x86 -quiet -Faout -o %t/attr %t/attr.s 2>&1 | FileCheck --check-prefix=ATTR %s
# RUN: not ls %t/attr
# RUN: not %ruvo_x86 -quiet -Faout -o %t/twice %t/twice.s 2>&1 | FileCheck --check-prefix=TWICE %s
# RUN: not ls %t/twice
# RUN: not %ruvo_x86 -quiet -Faout -o %t/org %t/org.s 2>&1 | FileCheck --check-prefix=ORG %s
# RUN: not ls %t/org
# RUN: not %ruvo_x86 -quiet -Faout -m64 -o %t/quad %t/quad.s 2>&1 | FileCheck --check-prefix=QUAD %s
# RUN: not ls %t/quad
# RUN: not %ruvo_x86 -quiet -Faout -o /dev/full %t/small.s 2>&1 | FileCheck --check-prefix=FULL %s
# RUN: not %ruvo_x86 -quiet -Faout -o /dev/full %t/large.s 2>&1 | FileCheck --check-prefix=FULL %s

# ATTR:     error 3004: section attributes <aw> not supported
# ATTR-NOT: error
# TWICE:    fatal error 3008: output module doesn't allow multiple sections of the same type (.d2)
# ORG:      error 3005: reloc type 1, size 32, mask 0xffffffff (symbol ext + 0x0) not supported
# ORG-EMPTY:
# ORG-NEXT: error 3005: reloc type 1, size 32, mask 0xffffffff (symbol start + 0x0) not supported
# ORG-EMPTY:
# ORG-NEXT: error 3005: reloc type 2, size 32, mask 0xffffffff (symbol start + 0xfffffffc) not supported
# ORG-NOT:  error
# QUAD:     error 3005: reloc type 1, size 64, mask 0xffffffff (symbol ext + 0x0) not supported
# QUAD-NOT: error
# FULL:     fatal error 3003: write error

#--- small.s
        .data
        .long   1

#--- attr.s
        .section .foo,"aw"
        .byte   1

#--- twice.s
        .data
        .byte   1
        .section .d2,"adrw"
        .byte   2

#--- org.s
        .org    0x10
        .long   ext
        .long   start
        call    start
        .long   0x55
        .text
start:  ret

#--- quad.s
        .data
        .long   1
        .quad   ext

#--- large.s
        .data
        .long   ext
        .space  100000, 0x55
