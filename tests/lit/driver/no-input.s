# Without an input file every assembler prints its four banners, then the
# fatal message 16, and fails.
# RUN: not %ruvo_x86 > %t.x86.out 2> %t.x86.err
# RUN: FileCheck --check-prefix=BANNER --match-full-lines %s < %t.x86.out
# RUN: FileCheck --check-prefix=NOINPUT --match-full-lines %s < %t.x86.err
# RUN: not %ruvo_z80 > %t.z80.out 2> %t.z80.err
# RUN: FileCheck --check-prefix=BANNER --match-full-lines %s < %t.z80.out
# RUN: FileCheck --check-prefix=NOINPUT --match-full-lines %s < %t.z80.err
# RUN: not %ruvo_6502 > %t.6502.out 2> %t.6502.err
# RUN: FileCheck --check-prefix=BANNER --match-full-lines %s < %t.6502.out
# RUN: FileCheck --check-prefix=NOINPUT --match-full-lines %s < %t.6502.err
# RUN: not %ruvo_6800 > %t.6800.out 2> %t.6800.err
# RUN: FileCheck --check-prefix=BANNER --match-full-lines %s < %t.6800.out
# RUN: FileCheck --check-prefix=NOINPUT --match-full-lines %s < %t.6800.err

# BANNER:      ruvo {{[0-9.]+}} ({{.*}}
# BANNER-NEXT: {{.+}}
# BANNER-NEXT: {{.+}}
# BANNER-NEXT: ruvo test output module {{.+}}
# BANNER-NOT:  {{.}}

# NOINPUT:      {{^$}}
# NOINPUT-NEXT: fatal error 16: no input file specified
# NOINPUT-NEXT: aborting...
# NOINPUT-NOT:  {{.}}

# -quiet anywhere drops the banners; the message and the status stay.
# RUN: not %ruvo_x86 -quiet > %t.q.out 2> %t.q.err
# RUN: count 0 < %t.q.out
# RUN: FileCheck --check-prefix=NOINPUT --match-full-lines %s < %t.q.err
# RUN: not %ruvo_6800 -w -quiet 2>&1 | FileCheck --check-prefix=NOINPUT --match-full-lines %s
