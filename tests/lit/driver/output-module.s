# -F picks the output module by exact name; the last -F wins. Unknown names,
# names in other case and formats a build lacks end with fatal message 17
# naming the module as written.
# RUN: not %ruvo_x86 -quiet -Fbogus %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=BOGUS %s
# BOGUS: fatal error 17: could not initialize output module <bogus>
# RUN: not %ruvo_x86 -quiet -F %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=EMPTY %s
# EMPTY: fatal error 17: could not initialize output module <>{{$}}
# RUN: not %ruvo_x86 -quiet -FTEST %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=CAPS %s
# CAPS: fatal error 17: could not initialize output module <TEST>

# The recognised names whose setup refuses, in every build.
# RUN: not %ruvo_x86 -quiet -Fhunk %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=HUNK %s
# HUNK: fatal error 17: could not initialize output module <hunk>
# RUN: not %ruvo_z80 -quiet -Fhunkexe %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=HUNKEXE %s
# HUNKEXE: fatal error 17: could not initialize output module <hunkexe>
# RUN: not %ruvo_6502 -quiet -Ftos %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=TOS %s
# TOS: fatal error 17: could not initialize output module <tos>
# RUN: not %ruvo_6800 -quiet -Fxfile %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=XFILE %s
# XFILE: fatal error 17: could not initialize output module <xfile>

# Object formats exist in the x86 build only.
# RUN: not %ruvo_z80 -quiet -Felf %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=ELF %s
# RUN: not %ruvo_6502 -quiet -Felf %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=ELF %s
# RUN: not %ruvo_6800 -quiet -Felf %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=ELF %s
# ELF: fatal error 17: could not initialize output module <elf>
# RUN: not %ruvo_6800 -quiet -Faout %S/Inputs/empty.s 2>&1 | FileCheck --check-prefix=AOUT %s
# AOUT: fatal error 17: could not initialize output module <aout>

# The selected module's banner is the fourth banner line.
# RUN: %ruvo_x86 -Ftest -o %t -Fbin %S/Inputs/empty.s | FileCheck --check-prefix=LASTWINS %s
# LASTWINS: ruvo binary output module
# RUN: %ruvo_x86 -Felf -o %t %S/Inputs/empty.s | FileCheck --check-prefix=XELF %s
# XELF: ruvo ELF output module
# RUN: %ruvo_x86 -Faout -o %t %S/Inputs/empty.s | FileCheck --check-prefix=XAOUT %s
# XAOUT: ruvo a.out output module
# RUN: %ruvo_z80 -Fsrec -o %t %S/Inputs/empty.s | FileCheck --check-prefix=SREC %s
# SREC: ruvo motorola srecord output module
# RUN: %ruvo_6502 -Fruof -o %t %S/Inputs/empty.s | FileCheck --check-prefix=RUOF %s
# RUOF: ruvo ruof output module
# RUN: %ruvo_6800 -o %t %S/Inputs/empty.s | FileCheck --check-prefix=TEST %s
# TEST: ruvo test output module
