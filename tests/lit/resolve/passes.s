# Resolve passes: each section gets its own series, until no label moves and
# no size changes; the final bytes use the settled addresses.

# RUN: split-file %s %t
# RUN: %ruvo_x86 -quiet -debug -Ftest -o %t/settled.out %t/settled.s | FileCheck --check-prefix=SETTLED %s
# RUN: %ruvo_x86 -quiet -debug -Ftest -o %t/branches.out %t/branches.s | FileCheck --check-prefix=TRACE %s
# RUN: FileCheck --check-prefix=BYTES %s < %t/branches.out

#--- settled.s
# Addresses that are right after parsing take one pass per section.
back:   nop
        movl $1, %eax
        .data
        .byte 1, 2
        .long back
# SETTLED:      resolve()
# SETTLED-NEXT: resolve_section(.text) pass 1 (fast)
# SETTLED-NEXT: resolve_section(.data) pass 1 (fast)
# SETTLED-NOT:  pass 2

#--- branches.s
# The short forms settle; the branch over 200 bytes stays long.
        jmp far
near:   jmp near2
near2:  nop
        .space 200
far:    jmp near
        jmp ahead
ahead:  nop
# TRACE:     resolve_section(.text) pass 1 (fast)
# TRACE:     moving label
# TRACE:     resolve_section(.text) pass 2 (fast)
# TRACE-NOT: resolve_section
# TRACE:     Sections:

# BYTES:      0: data(5): e9 cb 00 00 00
# BYTES-NEXT: 5: symbol: near LAB (0x5)
# BYTES-NEXT: 5: data(2): eb 00
# BYTES-NEXT: 7: symbol: near2 LAB (0x7)
# BYTES-NEXT: 7: data(1): 90
# BYTES-NEXT: 8: space(200,fill=00)
# BYTES-NEXT: d0: symbol: far LAB (0xd0)
# BYTES-NEXT: d0: data(5): e9 30 ff ff ff
# BYTES-NEXT: d5: data(2): eb 00
# BYTES-NEXT: d7: symbol: ahead LAB (0xd7)
