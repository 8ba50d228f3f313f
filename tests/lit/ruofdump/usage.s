# The command line and reading the file.

# Other than exactly one argument: the version and usage on standard error.
# RUN: not %ruofdump > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=USAGE --match-full-lines %s < %t.err
# RUN: count 0 < %t.out
# RUN: not %ruofdump a b 2>&1 | FileCheck --check-prefix=USAGE --match-full-lines %s
# USAGE: ruofdump V{{[0-9.]+}}
# USAGE-NEXT: Usage: {{.*}}ruofdump <file name>

# RUN: not %ruofdump %t.missing 2>&1 | FileCheck --check-prefix=MISSING --match-full-lines %s
# MISSING: Cannot open "{{.*}}.missing" for reading!

# An empty file ends the run with status 1 and no message.
# RUN: rm -f %t.empty && touch %t.empty
# RUN: not %ruofdump %t.empty > %t.out 2> %t.err
# RUN: count 0 < %t.out
# RUN: count 0 < %t.err

# A report that cannot be written is a failure, not a success.
# RUN: python3 %S/Inputs/mkruof.py %S/Inputs/tiny.desc %t.o
# RUN: %ruofdump %t.o | FileCheck --check-prefix=TINY %s
# RUN: not %ruofdump %t.o > /dev/full 2> %t.err
# RUN: FileCheck --check-prefix=FULL --match-full-lines %s < %t.err
# TINY: RUOF z80 (little endian), 8 bits per byte, 2 bytes per word.
# FULL: Cannot write the report!
