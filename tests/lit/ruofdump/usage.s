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

# A directory cannot be read; a device or a pipe has no size (and a pipe
# with no writer is not waited for). Nothing goes to standard output.
# RUN: rm -rf %t.dir %t.fifo && mkdir %t.dir && mkfifo %t.fifo
# RUN: not %ruofdump %t.dir 2>&1 > %t.out | FileCheck --check-prefix=DIR --match-full-lines %s
# RUN: count 0 < %t.out
# RUN: not %ruofdump /dev/null 2>&1 | FileCheck --check-prefix=SPECIAL --match-full-lines -DNAME=/dev/null %s
# RUN: not %ruofdump /dev/zero 2>&1 | FileCheck --check-prefix=SPECIAL --match-full-lines -DNAME=/dev/zero %s
# RUN: not timeout 10 %ruofdump %t.fifo 2>&1 | FileCheck --check-prefix=SPECIAL --match-full-lines -DNAME=%t.fifo %s
# DIR: Cannot open "{{.*}}.dir" for reading!
# SPECIAL: Cannot determine size of file "[[NAME]]"!
# A file given through /dev/stdin is read when it is a plain file.
# RUN: python3 %S/Inputs/mkruof.py %S/Inputs/tiny.desc %t.o
# RUN: %ruofdump /dev/stdin < %t.o | FileCheck --check-prefix=TINY %s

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
