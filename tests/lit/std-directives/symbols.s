# Equates, bindings, commons and the symbol attributes .size and .type.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/good.out %t/good.s 2>&1 | FileCheck %s --check-prefix=WARN
# RUN: FileCheck %s --check-prefix=GOOD < %t/good.out
# RUN: %ruvo_x86 -quiet -sdlimit=32 -Ftest -o %t/sd.out %t/commons.s && FileCheck %s --check-prefix=SD < %t/sd.out
# RUN: %ruvo_x86 -quiet -ac -Ftest -o %t/ac.out %t/commons.s && FileCheck %s --check-prefix=AC < %t/ac.out
# RUN: %ruvo_x86 -quiet -Ftest -o %t/def.out %t/commons.s && FileCheck %s --check-prefix=DEF < %t/def.out
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- good.s
.equ e1, 5
.set s1, e1+1
.set s1, 7
.equiv q1, 3
# '.1' is a plain name here, not a local label.
.equ .1, 9
.equ nocomma 4
# WARN: warning 7 in line [[#@LINE-1]] of "{{.*}}": , expected
.global g1, g2
.globl g3
.extern x1
.weak w1
.local l1
.weak g1
# WARN: warning 63 in line [[#@LINE-1]] of "{{.*}}": symbol <g1> already defined with global scope
.global w1
# WARN: warning 63 in line [[#@LINE-1]] of "{{.*}}": symbol <w1> already defined with weak scope
.comm c1, 4, 8
.local c1
# WARN: warning 63 in line [[#@LINE-1]] of "{{.*}}": symbol <c1> already defined with unknown scope
.comm c2, 2+2
.data
f: .byte 1
.size f, .-f
.type f, @function
# A later type replaces the earlier one: f is an object, not a section symbol.
.type f, @object
.type t1, 1
.type t2, @function
.type t2, 5
.type t3, 2
.type t3, 0
.type t4
# WARN: warning 7 in line [[#@LINE-1]] of "{{.*}}": , expected
# WARN-NOT: warning {{[0-9]+}} in line
# GOOD:      Symbols:
# GOOD-NEXT: t4 IMP UNUSED {{$}}
# GOOD-NEXT: t3 IMP UNUSED {{$}}
# GOOD-NEXT: t2 IMP UNUSED type=func {{$}}
# GOOD-NEXT: t1 IMP UNUSED type=obj {{$}}
# GOOD-NEXT: {{ }}*tmp000000000* LAB (0x1) sec=.data {{$}}
# GOOD-NEXT: f LAB (0x0) type=obj size={{.*}} sec=.data {{$}}
# GOOD-NEXT: c2 IMP UNUSED COMMON type=obj size=4{{.*}} align=1 {{$}}
# GOOD-NEXT: c1 IMP UNUSED COMMON type=obj size=4{{.*}} align=8 {{$}}
# GOOD-NEXT: l1 IMP UNUSED LOCAL {{$}}
# GOOD-NEXT: w1 IMP UNUSED WEAK {{$}}
# GOOD-NEXT: x1 IMP UNUSED EXPORT {{$}}
# GOOD-NEXT: g3 IMP UNUSED EXPORT {{$}}
# GOOD-NEXT: g2 IMP UNUSED EXPORT {{$}}
# GOOD-NEXT: g1 IMP UNUSED EXPORT {{$}}
# GOOD-NEXT: nocomma EXPR(4{{.*}}) UNUSED {{$}}
# GOOD-NEXT: .1 EXPR(9{{.*}}) UNUSED {{$}}
# GOOD-NEXT: q1 EXPR(3{{.*}}) UNUSED {{$}}
# GOOD-NEXT: s1 EXPR(7{{.*}}) UNUSED {{$}}
# GOOD-NEXT: e1 EXPR(5{{.*}}) {{$}}

#--- commons.s
.data
.byte 1
.lcomm big, 40
.bss small, 8, 4
.local lc
.comm lc, 4
.comm pub, 16, 4
.byte 2
# The current section stays .data throughout.
# DEF:      section .data (attr=<adrw> align=1):
# DEF-NEXT:        0: {{.*}}
# DEF-NEXT:        1: {{.*}}
# DEF-NEXT: section .bss (attr=<aurw> align=4):
# DEF-NEXT:        0: symbol: big LAB (0x0) UNUSED type=obj size=40{{.*}} align=1 sec=.bss {{$}}
# DEF-NEXT:        0: space(40,fill=00)
# DEF-NEXT:       28: symbol: small LAB (0x28) UNUSED type=obj size=8{{.*}} align=4 sec=.bss {{$}}
# DEF-NEXT:       28: space(8,fill=00)
# DEF-NEXT:       30: symbol: lc LAB (0x30) UNUSED LOCAL type=obj size=4{{.*}} align=1 sec=.bss {{$}}
# DEF-NEXT:       30: space(4,fill=00)
# DEF-NEXT: Symbols:
# DEF:      pub IMP UNUSED COMMON type=obj size=16{{.*}} align=4 {{$}}
# SD:       section .bss (attr=<aurw> align=1):
# SD-NEXT:         0: symbol: big LAB (0x0) {{.*}}
# SD-NEXT:         0: space(40,fill=00)
# SD-NEXT:  section .sbss (attr=<aurw> align=4):
# SD-NEXT:         0: symbol: small LAB (0x0) {{.*}}
# SD-NEXT:         0: space(8,fill=00)
# SD-NEXT:         8: symbol: lc LAB (0x8) {{.*}}
# SD-NEXT:         8: space(4,fill=00)
# AC:       section .bss (attr=<aurw> align=4):
# AC:       symbol: small LAB (0x28) UNUSED type=obj
# Under -ac a common is allocated and exported, unless it was declared .local.
# AC:       symbol: lc LAB (0x30) UNUSED LOCAL type=obj
# AC:       symbol: pub LAB (0x34) UNUSED EXPORT type=obj size=16{{.*}} align=4 sec=.bss {{$}}
# AC-NEXT:       34: space(16,fill=00)

#--- bad.s
.equ
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.set 1x, 2
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.equiv q, 1
.equiv q, 2
# BAD: error 68 in line [[#@LINE-1]] of "{{.*}}": repeatedly defined symbol <q>
.global a,
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.weak
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.global b c
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.comm
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.comm cx, undefined_size
# BAD: error 31 in line [[#@LINE-1]] of "{{.*}}": expression must be constant
.comm cn, -4
# BAD: error 46 in line [[#@LINE-1]] of "{{.*}}": address space overflow
.lcomm ln, -1
# BAD: error 46 in line [[#@LINE-1]] of "{{.*}}": address space overflow
.lcomm la, 4, 3
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.comm ca, 4, 6
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.lcomm lm 4
# BAD: warning 7 in line [[#@LINE-1]] of "{{.*}}": , expected
.size
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
.type
# BAD: error 1011 in line [[#@LINE-1]] of "{{.*}}": identifier expected
# A label stays a label: .set and .equ on it are refused, and its later uses
# still assemble to the end of the run.
lbl: nop
.set lbl, 5
# BAD: error 75 in line [[#@LINE-1]] of "{{.*}}": label <lbl> redefined
.equ lbl, 6
# BAD: error 75 in line [[#@LINE-1]] of "{{.*}}": label <lbl> redefined
.long lbl
jmp lbl
# BAD-NOT: internal error
