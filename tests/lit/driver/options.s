# The core options of the second pass.

# Every accepted core option is consumed without a message.
# RUN: %ruvo_x86 -quiet -o %t -L %t.lst -Lnf -Lns -Ll60 -I%S -I %S/Inputs -unnamed-sections -ignore-mult-inc -nocase -nosym -maxerrors=3 -pic -maxmacrecurs=10 -unsshift -chklabels -noialign -dwarf -dwarf=2 -dwarfx -esc -noesc -xall "" %S/Inputs/empty.s 2>&1 | count 0

# An option nobody takes is error 15; the run goes on and fails.
# RUN: not %ruvo_x86 -quiet -o %t -bogus %S/Inputs/empty.s -nocase 2>&1 | FileCheck --check-prefix=UNKNOWN --match-full-lines %s
# UNKNOWN:      {{^$}}
# UNKNOWN-NEXT: error 15: unknown option <-bogus>
# UNKNOWN-NOT:  {{.}}
# RUN: not %ruvo_6502 -quiet -o %t -bogus %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=UNKNOWN2 %s
# UNKNOWN2: error 15: unknown option <-bogus>
# UNKNOWN2-NOT: error

# Options that take the next argument do not match as the last argument, nor
# does a dependency option with another value.
# RUN: not %ruvo_x86 -quiet %S/Inputs/empty.s -o 2>&1 | FileCheck --check-prefix=LAST-O %s
# LAST-O: error 15: unknown option <-o>
# RUN: not %ruvo_x86 -quiet %S/Inputs/empty.s -L 2>&1 | FileCheck --check-prefix=LAST-L %s
# LAST-L: error 15: unknown option <-L>
# RUN: not %ruvo_x86 -quiet %S/Inputs/empty.s -depfile 2>&1 | FileCheck --check-prefix=LAST-DEPFILE %s
# LAST-DEPFILE: error 15: unknown option <-depfile>
# RUN: not %ruvo_x86 -quiet %S/Inputs/empty.s -I 2>&1 | FileCheck --check-prefix=LAST-I %s
# LAST-I: error 15: unknown option <-I>
# RUN: not %ruvo_x86 -quiet %S/Inputs/empty.s -D 2>&1 | FileCheck --check-prefix=LAST-D %s
# LAST-D: error 15: unknown option <-D>
# RUN: not %ruvo_x86 -quiet -o %t -depend=tree %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=DEPEND %s
# DEPEND: error 15: unknown option <-depend=tree>

# Two input files: error 12, the last one is taken, no output file.
# RUN: rm -f %t.two
# RUN: not %ruvo_x86 -quiet -o %t.two %S/Inputs/empty.s %s 2>&1 | FileCheck --check-prefix=TWO %s
# RUN: not test -e %t.two
# TWO: error 12: multiple input files
# The second name is the one opened.
# RUN: not %ruvo_z80 -quiet -o %t.two %S/Inputs/empty.s %t.missing 2>&1 | FileCheck --check-prefix=TWO-LAST %s
# TWO-LAST: error 12: multiple input files
# TWO-LAST: fatal error 13: could not open <{{.*}}.missing> for input

# -o, -L and -depfile given twice: warning 29 each, the run succeeds.
# RUN: %ruvo_x86 -quiet -o %t.a -o %t -L %t.lst -L %t.lst -depend=list -depfile %t.d -depfile %t.d %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=TWICE %s
# TWICE:      warning 29: option -o was specified twice
# TWICE:      warning 29: option -L was specified twice
# TWICE:      warning 29: option -depfile was specified twice
# TWICE-NOT:  error

# -D: NAME, NAME=expr, or the name in the next argument; text after the name
# or expression is warning 24, and the symbol is defined all the same.
# RUN: %ruvo_x86 -quiet -o %t -DONE -D TWO -D_x.y$1=5 -D@a -D.b -D$c %S/Inputs/empty.s 2>&1 | count 0
# RUN: %ruvo_6800 -quiet -o %t -DX+ %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=GARBAGE %s
# GARBAGE: warning 24: trailing garbage after option -D
# A name that cannot start a symbol is no definition: the argument goes on
# to the later options (and here to the unknown-option message).
# RUN: not %ruvo_x86 -quiet -o %t -D=3 %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=BADNAME %s
# BADNAME: error 15: unknown option <-D=3>
# RUN: not %ruvo_x86 -quiet -o %t -D 9lives %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=BADNEXT %s
# BADNEXT: error 15: unknown option <9lives>
# With the name in the next argument, that argument is tested on: -D -Idir
# adds an include directory.
# RUN: %ruvo_x86 -quiet -o %t -D -I%S %S/Inputs/empty.s 2>&1 | count 0

# -debug is taken by the first pass; at exit the sections and symbols are
# dumped on standard output, also after a fatal message.
# RUN: %ruvo_x86 -quiet -o %t %S/Inputs/empty.s -debug | FileCheck --check-prefix=DEBUG %s
# RUN: not %ruvo_6502 -debug -quiet 2>/dev/null | FileCheck --check-prefix=DEBUG %s
# DEBUG: Sections:
# DEBUG: Symbols:
