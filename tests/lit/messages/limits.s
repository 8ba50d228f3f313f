# Message kinds without a source position, the error limit and fatal ends.

# The fifth counted error (default limit) prints its message, then the limit
# line, and ends the run.
# RUN: not %ruvo_x86 -quiet -o %t -a1 -a2 -a3 -a4 -a5 -a6 %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=LIMIT5 --match-full-lines %s
# LIMIT5:      error 15: unknown option <-a1>
# LIMIT5:      error 15: unknown option <-a5>
# LIMIT5-NEXT: ***maximum number of errors reached!***
# LIMIT5-NOT:  {{.}}
# RUN: not %ruvo_6800 -quiet -o %t -maxerrors=2 -a1 -a2 -a3 %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=LIMIT2 --match-full-lines %s
# LIMIT2:      {{^$}}
# LIMIT2-NEXT: error 15: unknown option <-a1>
# LIMIT2-EMPTY:
# LIMIT2-NEXT: error 15: unknown option <-a2>
# LIMIT2-NEXT: ***maximum number of errors reached!***
# LIMIT2-NOT:  {{.}}
# A limit of 0 never ends the run for the number of errors.
# RUN: not %ruvo_z80 -quiet -o %t -maxerrors=0 -a1 -a2 -a3 -a4 -a5 -a6 -a7 %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=NOLIMIT %s
# NOLIMIT:     error 15: unknown option <-a7>
# NOLIMIT-NOT: maximum number of errors
# Warnings do not count toward the limit.
# RUN: %ruvo_6502 -quiet -maxerrors=1 -o %t -o %t -o %t %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=WARNS %s
# WARNS:     warning 29: option -o was specified twice
# WARNS:     warning 29: option -o was specified twice
# WARNS-NOT: maximum

# -nowarn= disables one warning by its shown number; a number that names no
# warning row is error 34; 0, negative numbers and text are ignored.
# RUN: %ruvo_x86 -quiet -nowarn=29 -o %t -o %t %S/Inputs/empty.s 2>&1 | count 0
# RUN: %ruvo_x86 -quiet -nowarn=0x1d -o %t -o %t %S/Inputs/empty.s 2>&1 | count 0
# RUN: %ruvo_x86 -quiet -nowarn=0 -nowarn=-29 -nowarn=abc -nowarn=3010 -nowarn=3011 -nowarn=3014 -nowarn=6 -nowarn=62x -o %t %S/Inputs/empty.s 2>&1 | count 0
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -nowarn=1 -nowarn=5 -nowarn=75 -nowarn=76 -nowarn=1999 -nowarn=2999 -nowarn=3001 -nowarn=3003 -nowarn=3015 -nowarn=99999 -o %t %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=INVALID --match-full-lines %s
# INVALID:      error 34: #1 is not a valid warning message
# INVALID-EMPTY:
# INVALID-NEXT: error 34: #5 is not a valid warning message
# INVALID:      error 34: #75 is not a valid warning message
# INVALID:      error 34: #76 is not a valid warning message
# INVALID:      error 34: #1999 is not a valid warning message
# INVALID:      error 34: #2999 is not a valid warning message
# INVALID:      error 34: #3001 is not a valid warning message
# INVALID:      error 34: #3003 is not a valid warning message
# INVALID:      error 34: #3015 is not a valid warning message
# INVALID:      error 34: #99999 is not a valid warning message

# -w hides warnings and does not count them; -wfail makes a counted warning
# fail the run but keeps the output file.
# RUN: rm -f %t.w
# RUN: not %ruvo_x86 -quiet -wfail -o %t.w -o %t.w %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=WFAIL %s
# RUN: test -e %t.w
# WFAIL: warning 29: option -o was specified twice
# RUN: %ruvo_x86 -quiet -w -wfail -o %t.w -o %t.w %S/Inputs/empty.s 2>&1 | count 0
# RUN: %ruvo_z80 -quiet -wfail -nowarn=24 -o %t.w -DX+ %S/Inputs/empty.s 2>&1 | count 0
# RUN: %ruvo_6502 -quiet -o %t.w -o %t.w %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=WFAIL %s
