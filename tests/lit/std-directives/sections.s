# Section selection, attributes, section types, named sections and .org.
# RUN: split-file --leading-lines %s %t
# RUN: %ruvo_x86 -quiet -Ftest -o %t/good.out %t/good.s && FileCheck %s --check-prefix=GOOD < %t/good.out
# RUN: %ruvo_x86 -quiet -Ftest -o %t/org.out %t/org.s && FileCheck %s --check-prefix=ORG < %t/org.out
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/bad.out %t/bad.s 2>&1 | FileCheck %s --check-prefix=BAD

#--- good.s
.section .text
.byte 1
.section mine
.section nob,"a",@nobits
.section nob2,"ua",%nobits
.section prog,"a",@progbits
.section mem,"a",3
.section mem
.section "quoted name" , "r"
.section noflagquote,r
.data
.rodata
.sdata
.sdata2
.sbss
.tocd
.bss
.section .text,"w"
.byte 2
.DATA
# GOOD:      Sections:
# GOOD-NEXT: section .text (attr=<acrx> align=1):
# GOOD-NEXT:        0: data(1): 01 {{$}}
# GOOD-NEXT:        1: data(1): 02 {{$}}
# GOOD-NEXT: section mine (attr=<> align=1):
# GOOD-NEXT: section nob (attr=<ua> align=1):
# GOOD-NEXT: section nob2 (attr=<ua> align=1):
# GOOD-NEXT: section prog (attr=<a> align=1):
# GOOD-NEXT: section mem (attr=<a> align=1):
# GOOD-NEXT: section quoted name (attr=<r> align=1):
# GOOD-NEXT: section noflagquote (attr=<r> align=1):
# GOOD-NEXT: section .data (attr=<adrw> align=1):
# GOOD-NEXT: section .rodata (attr=<adr> align=1):
# GOOD-NEXT: section .sdata (attr=<adrw> align=1):
# GOOD-NEXT: section .sdata2 (attr=<adr> align=1):
# GOOD-NEXT: section .sbss (attr=<aurw> align=1):
# GOOD-NEXT: section .tocd (attr=<adrw> align=1):
# GOOD-NEXT: section .bss (attr=<aurw> align=1):
# GOOD-NEXT: Symbols:

#--- org.s
# Before any section, .org opens an absolute section named after the address.
.org 0x100
.byte 1
# Inside a section: fill up to the section start plus the offset.
.data
.byte 2
.org 4
.byte 3
# The relative form: only a lone '.' followed by '+'.
.org . + 2
.byte 4
.org .+0
# Names that begin with a dot are symbols, not the current position.
.equ .L1, 12
.org .L1
.byte 5
.equ .L2, 14
.org .L2
.byte 6
# ORG:      section seg100 (attr=<acrwx> align=1):
# ORG-NEXT:      100: data(1): 01 {{$}}
# ORG-NEXT: section .data (attr=<adrw> align=1):
# ORG-NEXT:        0: data(1): 02 {{$}}
# ORG-NEXT:        1: space(3,fill=00)
# ORG-NEXT:        4: data(1): 03 {{$}}
# ORG-NEXT:        5: space(2,fill=00)
# ORG-NEXT:        7: data(1): 04 {{$}}
# ORG-NEXT:        8: space(0,fill=00)
# ORG-NEXT:        8: space(4,fill=00)
# ORG-NEXT:        c: data(1): 05 {{$}}
# ORG-NEXT:        d: space(1,fill=00)
# ORG-NEXT:        e: data(1): 06 {{$}}

#--- bad.s
.section
# BAD: error 1021 in line [[#@LINE-1]] of "{{.*}}bad.s": section name expected
.section m1,
# BAD: warning 7 in line [[#@LINE-1]] of "{{.*}}": " expected
# BAD: error 1008 in line [[#@LINE-2]] of "{{.*}}": section flags expected
.section m2,"a",@foo
# BAD: warning 1015 in line [[#@LINE-1]] of "{{.*}}": invalid section type ignored, assuming progbits
.section m3,"a",
# BAD: error 1010 in line [[#@LINE-1]] of "{{.*}}": memory flags expected
.section m4,"a",@
.section m5 junk
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
.data extra
# BAD: warning 1007 in line [[#@LINE-1]] of "{{.*}}": scratch at end of line
# A local label after .org is an expression too, not the relative form.
.org .1
# BAD-NOT: in line [[#@LINE-1]] of
.org .
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.org . - 4
# BAD: error 1019 in line [[#@LINE-1]] of "{{.*}}": syntax error
.org . + -4
# BAD: error 46 in line [[#@LINE-1]] of "{{.*}}": address space overflow
