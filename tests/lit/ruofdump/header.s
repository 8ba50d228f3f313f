# Header checks and their messages (standard error, status 1, no report), and
# the header forms the reader accepts.
# RUN: rm -rf %t && split-file %s %t && python3 %S/Inputs/mkruof.py %t

# The file must be longer than 4 bytes and begin with "RUOF".
# RUN: not %ruofdump %t/four.o > %t.out 2> %t.err
# RUN: FileCheck --check-prefix=NOTRUOF --strict-whitespace --match-full-lines %s < %t.err
# RUN: count 0 < %t.out
# RUN: not %ruofdump %t/three.o 2>&1 | FileCheck --check-prefix=NOTRUOF --strict-whitespace --match-full-lines %s
# RUN: not %ruofdump %t/magic.o 2>&1 | FileCheck --check-prefix=NOTRUOF --strict-whitespace --match-full-lines %s
# NOTRUOF:Not a RUOF file!
# NOTRUOF-NOT:{{.}}

# The byte order is 1 (big) or 2 (little).
# RUN: not %ruofdump %t/endian0.o 2>&1 | FileCheck --check-prefix=ENDIAN0 --match-full-lines %s
# RUN: not %ruofdump %t/endian3.o 2>&1 | FileCheck --check-prefix=ENDIAN3 --match-full-lines %s
# RUN: not %ruofdump %t/endian255.o 2>&1 | FileCheck --check-prefix=ENDIAN255 --match-full-lines %s
# ENDIAN0: Wrong endianess: 0
# ENDIAN3: Wrong endianess: 3
# ENDIAN255: Wrong endianess: 255

# Bytes of 8 bits only; words of at most 8 bytes.
# RUN: not %ruofdump %t/bpb16.o 2>&1 | FileCheck --check-prefix=BPB16 --match-full-lines %s
# RUN: not %ruofdump %t/bpb7.o 2>&1 | FileCheck --check-prefix=BPB7 --match-full-lines %s
# RUN: not %ruofdump %t/bpbwide.o 2>&1 | FileCheck --check-prefix=BPBWIDE --match-full-lines %s
# RUN: not %ruofdump %t/bpw9.o 2>&1 | FileCheck --check-prefix=BPW9 --match-full-lines %s
# RUN: not %ruofdump %t/bpwhuge.o 2>&1 | FileCheck --check-prefix=BPWHUGE --match-full-lines %s
# BPB16: 16 bits per byte not supported!
# BPB7: 7 bits per byte not supported!
# BPBWIDE: 4104 bits per byte not supported!
# BPW9: 9 bytes per taddr not supported!
# BPWHUGE: 2147483647 bytes per taddr not supported!

# A header cut short: before the bits per byte, inside the cpu name, before
# the symbol count.
# RUN: not %ruofdump %t/cut5.o 2>&1 | FileCheck --check-prefix=CORRUPT --strict-whitespace --match-full-lines %s
# RUN: not %ruofdump %t/cutcpu.o 2>&1 | FileCheck --check-prefix=CORRUPT --strict-whitespace --match-full-lines %s
# RUN: not %ruofdump %t/cutcount.o 2>&1 | FileCheck --check-prefix=CORRUPT --strict-whitespace --match-full-lines %s
# CORRUPT:{{^$}}
# CORRUPT-NEXT:Object file is corrupt! Aborting.
# CORRUPT-NOT:{{.}}

# Words of 1 and 8 bytes; non-minimal number forms and an empty cpu name.
# RUN: %ruofdump %t/bpw1.o | FileCheck --check-prefix=BPW1 --match-full-lines %s
# RUN: %ruofdump %t/bpw8.o | FileCheck --check-prefix=BPW8 --match-full-lines %s
# RUN: %ruofdump %t/longforms.o | FileCheck --check-prefix=LONGFORMS --strict-whitespace --match-full-lines %s
# BPW1: RUOF tiny (little endian), 8 bits per byte, 1 bytes per word.
# BPW8: RUOF x86 (little endian), 8 bits per byte, 8 bytes per word.
# LONGFORMS:RUOF  (little endian), 8 bits per byte, 4 bytes per word.
# LONGFORMS-NEXT:0 symbols.
# LONGFORMS-NEXT:0 sections.

#--- four.desc
raw 52554f46
#--- three.desc
raw 52554f
#--- magic.desc
header magic=RUOX
#--- endian0.desc
header endian=0
#--- endian3.desc
header endian=3
#--- endian255.desc
header endian=255
#--- bpb16.desc
header bpb=16
#--- bpb7.desc
header bpb=7
#--- bpbwide.desc
header bpb=0x1008
#--- bpw9.desc
header n=9
#--- bpwhuge.desc
header n=0x7fffffff
#--- cut5.desc
header
truncate 5
#--- cutcpu.desc
header cpu=x86
truncate 9
#--- cutcount.desc
header cpu=x86
truncate -1
#--- bpw1.desc
header n=1 cpu=tiny
#--- bpw8.desc
header n=8 cpu=x86
#--- longforms.desc
# Non-minimal forms the reader accepts: count byte 0x80 is zero, and any
# count from 1 to 127 bytes, of which the first eight count.
header bpb=raw:8108 n=raw:8304000000 cpu="" sections=raw:80 symbols=raw:8a0000000000000000ffff
