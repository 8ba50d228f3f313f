# -quiet is taken by the first option pass wherever it stands, also after the
# input file; the banners are printed before the other options are read.
# RUN: rm -f %t
# RUN: %ruvo_x86 %S/Inputs/empty.s -o %t -quiet | count 0
# RUN: %ruvo_z80 -o %t %S/Inputs/empty.s -quiet | count 0
# RUN: %ruvo_6502 -quiet -o %t %S/Inputs/empty.s | count 0
# RUN: %ruvo_6800 -o %t -quiet %S/Inputs/empty.s | count 0

# An argument -quiet right after -o is blanked first, so -o takes the empty
# name and opening it fails.
# RUN: not %ruvo_x86 %S/Inputs/empty.s -o -quiet > %t.out 2> %t.err
# RUN: count 0 < %t.out
# RUN: FileCheck --check-prefix=EMPTYOUT --match-full-lines %s < %t.err
# EMPTYOUT: fatal error 14: could not open <> for output

# Without -quiet the banners come first on standard output.
# RUN: %ruvo_x86 -o %t %S/Inputs/empty.s | FileCheck --check-prefix=BANNER %s
# BANNER: ruvo {{[0-9.]+}} (
