# REQUIRES: make
# File names in the make form are escaped as GNU make reads them: a colon,
# a blank and "#" with a backslash (the backslashes in front of them
# doubled), "$" as "$$", and a "%" in the target, which would make a pattern
# rule. A Makefile that includes the list must read every name back: each
# prerequisite is a file that exists, so make finds every one.
# RUN: rm -rf %t && split-file %s %t && cd %t
# RUN: touch 'a:b.i' 'c d.i' 'e#f.i' 'g$h.i' 'p\ q.i' 'r\:s.i' 't\#u.i' 'x%%y.i'
# RUN: %ruvo_x86 -quiet -Fbin -depend=make -depfile deps.d -o 'o%%u t:#.o' main.s
# RUN: FileCheck --check-prefix=DEPS --strict-whitespace --match-full-lines %s < deps.d
# RUN: make -s -B | FileCheck --check-prefix=MAKE --strict-whitespace --match-full-lines %s
# DEPS:o\%u\ t\:\#.o: main.s a\:b.i c\ d.i e\#f.i g$$h.i p\\\ q.i r\\\:s.i t\\\#u.i x%y.i
# MAKE:made [o%u t:#.o] from [main.s a:b.i c d.i e#f.i g$h.i p\ q.i r\:s.i t\#u.i x%y.i]

# A name make misreads is a prerequisite it cannot find.
# RUN: rm 'r\:s.i' && not make -s -B 2>&1 | FileCheck --check-prefix=GONE %s
# GONE: No rule to make target 'r\:s.i', needed by 'o%u t:#.o'

#--- main.s
	.include "a:b.i"
	.include "c d.i"
	.include "e#f.i"
	.include "g$h.i"
	.include "p\ q.i"
	.include "r\:s.i"
	.include "t\#u.i"
	.include "x%y.i"
#--- Makefile
all: o%u\ t\:\#.o
include deps.d
o\%u\ t\:\#.o:
	@echo 'made [$@] from [$^]'
