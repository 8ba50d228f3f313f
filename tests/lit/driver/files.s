# REQUIRES: make
# Input and output files.

# The input is opened at the path given: a file of the same name in an -I
# directory is not assembled in its place.
# RUN: not %ruvo_x86 -quiet -o %t -I%S/Inputs/inc %S/Inputs/only-here.s 2>&1 | FileCheck --check-prefix=ASGIVEN %s
# RUN: not %ruvo_6502 -quiet -o %t -I %S/Inputs/inc %S/Inputs/only-here.s 2>&1 | FileCheck --check-prefix=ASGIVEN %s
# ASGIVEN: fatal error 13: could not open <{{.*}}Inputs/only-here.s> for input
# ... nor one in the current directory.
# RUN: rm -rf %t.cwd && mkdir -p %t.cwd/sub
# RUN: cd %t.cwd && echo "" > only-here.s && not %ruvo_z80 -quiet -o out sub/only-here.s 2>&1 | FileCheck --check-prefix=CWD %s
# CWD: fatal error 13: could not open <sub/only-here.s> for input
# An input with a directory part is found there.
# RUN: %ruvo_x86 -quiet -o %t %S/Inputs/inc/only-here.s

# A run that fails before writing leaves a file named by -o alone: here the
# input was forgotten, so -o names the source that was meant.
# RUN: echo "keep me" > %t.keep
# RUN: not %ruvo_x86 -quiet -o %t.keep 2>&1 | FileCheck --check-prefix=NOINPUT %s
# RUN: FileCheck --check-prefix=KEPT %s < %t.keep
# RUN: not %ruvo_6800 -quiet -o %t.keep %t.missing 2>&1 | FileCheck --check-prefix=MISSING %s
# RUN: FileCheck --check-prefix=KEPT %s < %t.keep
# RUN: not %ruvo_x86 -quiet -bogus -o %t.keep %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=BOGUS %s
# RUN: FileCheck --check-prefix=KEPT %s < %t.keep
# NOINPUT: fatal error 16: no input file specified
# MISSING: fatal error 13: could not open <{{.*}}.missing> for input
# BOGUS: error 15: unknown option <-bogus>
# KEPT: keep me

# The output goes to a.out without -o.
# RUN: rm -rf %t.dir && mkdir -p %t.dir
# RUN: cd %t.dir && %ruvo_x86 -quiet %S/Inputs/empty.s
# RUN: test -e %t.dir/a.out

# An output file that cannot be opened is fatal message 14.
# RUN: not %ruvo_x86 -quiet -o %t.nodir/out %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=NOOPEN %s
# NOOPEN: fatal error 14: could not open <{{.*}}.nodir/out> for output

# Dependency file: one that cannot be opened is message 14; one that cannot
# be written is the fatal write error, and no output file is left.
# RUN: rm -f %t.o
# RUN: not %ruvo_x86 -quiet -o %t.o -depend=make -depfile %t.nodir/deps %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=DEPOPEN %s
# DEPOPEN: fatal error 14: could not open <{{.*}}.nodir/deps> for output
# RUN: not %ruvo_x86 -quiet -o %t.o -depend=make -depfile /dev/full %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=DEPFULL --match-full-lines %s
# RUN: not test -e %t.o
# DEPFULL:      {{^$}}
# DEPFULL-NEXT: fatal error 3003: write error
# DEPFULL-NEXT: aborting...

# A dependency list without -depfile goes to standard output and no output
# file is written.
# RUN: %ruvo_6502 -quiet -o %t.o -depend=list %S/Inputs/empty.s
# RUN: not test -e %t.o
# RUN: not %ruvo_x86 -quiet -o %t.o -depend=make %S/Inputs/empty.s > /dev/full 2> %t.err
# RUN: FileCheck --check-prefix=DEPFULL --match-full-lines %s < %t.err
# RUN: not test -e %t.o
