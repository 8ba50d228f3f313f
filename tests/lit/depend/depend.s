# REQUIRES: make
# The dependency list: every file opened through the include search, once,
# in the order first opened, as a list or as one make rule; absolute names
# only with -dependall=. Names are written as make reads them.
# RUN: cd %S && %ruvo_x86 -quiet -depend=make -o out.o -I%S/Inputs/abs Inputs/sub/main.s | FileCheck %s --check-prefix=MAKE --strict-whitespace --match-full-lines
# RUN: cd %S && %ruvo_x86 -quiet -depend=make -I%S/Inputs/abs Inputs/sub/main.s | FileCheck %s --check-prefix=NOOUT --strict-whitespace --match-full-lines
# RUN: cd %S && %ruvo_x86 -quiet -depend=list -I%S/Inputs/abs Inputs/sub/main.s | FileCheck %s --check-prefix=LIST --strict-whitespace --match-full-lines
# RUN: cd %S && %ruvo_x86 -quiet -dependall=list -I%S/Inputs/abs Inputs/sub/main.s | FileCheck %s --check-prefix=ALL --strict-whitespace --match-full-lines
# RUN: cd %S && %ruvo_x86 -quiet -dependall=make -o "my out.o" -I%S/Inputs/abs Inputs/sub/main.s | FileCheck %s --check-prefix=ALLMAKE --strict-whitespace --match-full-lines

# MAKE:out.o: Inputs/sub/main.s Inputs/sub/inc.i Inputs/sub/dir\ with\ space/sp.i Inputs/sub/cost$$.i
# MAKE-NOT:{{.}}
# NOOUT:a.out: Inputs/sub/main.s Inputs/sub/inc.i Inputs/sub/dir\ with\ space/sp.i Inputs/sub/cost$$.i
# LIST:Inputs/sub/main.s
# LIST-NEXT:Inputs/sub/inc.i
# LIST-NEXT:Inputs/sub/dir with space/sp.i
# LIST-NEXT:Inputs/sub/cost$.i
# LIST-NOT:{{.}}
# ALL:Inputs/sub/cost$.i
# ALL-NEXT:{{/.*}}/Inputs/abs/abs.i
# ALLMAKE:my\ out.o: Inputs/sub/main.s Inputs/sub/inc.i Inputs/sub/dir\ with\ space/sp.i Inputs/sub/cost$$.i {{/.*}}/Inputs/abs/abs.i

# With -depfile the list goes to that file and the output is still written.
# RUN: rm -f %t.o %t.d
# RUN: cd %S && %ruvo_x86 -quiet -Fbin -depend=make -depfile %t.d -o %t.o -I%S/Inputs/abs Inputs/sub/main.s | count 0
# RUN: FileCheck %s --check-prefix=DEPFILE --strict-whitespace --match-full-lines < %t.d
# RUN: od -An -tx1 %t.o | FileCheck %s --check-prefix=BIN
# DEPFILE:{{/.*}}.o: Inputs/sub/main.s Inputs/sub/inc.i Inputs/sub/dir\ with\ space/sp.i Inputs/sub/cost$$.i
# BIN: 01 01 02 03 04

# Errors: no list at all; write failures are the fatal write error.
# RUN: not %ruvo_x86 -quiet -depend=list %S/Inputs/bad.s 2> %t.err | count 0
# RUN: not %ruvo_x86 -quiet -depend=list -depfile /dev/full -o %t.o %S/Inputs/bad.s 2> %t.err
# RUN: cd %S && not %ruvo_x86 -quiet -depend=list -depfile /dev/full -o %t.o -I%S/Inputs/abs Inputs/sub/main.s 2>&1 | FileCheck %s --check-prefix=FULL
# RUN: cd %S && not %ruvo_x86 -quiet -depend=list -I%S/Inputs/abs Inputs/sub/main.s > /dev/full 2> %t.err
# RUN: FileCheck %s --check-prefix=FULL < %t.err
# FULL: fatal error 3003: write error
