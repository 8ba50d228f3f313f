# Output files never replace a file the run read, and a run replaces an
# existing output only when it keeps the new one: every output is written
# beside its target under a new name and renamed over it at the end.
# RUN: rm -rf %t && split-file %s %t && cd %t
# RUN: ln -s main.s link.s && ln main.s hard.s && cp main.s main.orig && mkdir sub

# An output naming the input, an included or an incbin file, by any name,
# is refused before anything is opened: no output file appears.
# RUN: not %ruvo_x86 -quiet -Fbin -o main.s main.s 2>&1 | FileCheck --check-prefix=SELF %s
# RUN: not %ruvo_x86 -quiet -Felf -o ./main.s -L new.lst main.s 2>&1 | FileCheck --check-prefix=DOT %s
# RUN: not %ruvo_x86 -quiet -Ftest -o %t/main.s main.s 2>&1 | FileCheck --check-prefix=ABS %s
# RUN: not %ruvo_x86 -quiet -o link.s main.s 2>&1 | FileCheck --check-prefix=LINK %s
# RUN: not %ruvo_x86 -quiet -o hard.s main.s 2>&1 | FileCheck --check-prefix=HARD %s
# RUN: not %ruvo_x86 -quiet -o sub/../inc.i main.s 2>&1 | FileCheck --check-prefix=INC %s
# RUN: not %ruvo_x86 -quiet -o new.o -L blob.bin main.s 2>&1 | FileCheck --check-prefix=BLOB %s
# RUN: not %ruvo_x86 -quiet -o new.o -depend=make -depfile ./inc.i main.s 2>&1 | FileCheck --check-prefix=DEP %s
# RUN: not %ruvo_z80 -quiet -o z80.s z80.s 2>&1 | FileCheck --check-prefix=Z80 %s
# RUN: cmp main.s main.orig && cmp inc.i inc.orig && cmp blob.bin blob.orig && cmp z80.s z80.orig
# RUN: not ls new.o new.lst
# RUN: ls -A | count 14
# SELF: fatal error 76: output file <main.s> would overwrite input file <main.s>
# SELF-NEXT: aborting...
# DOT: fatal error 76: output file <./main.s> would overwrite input file <main.s>
# ABS: fatal error 76: output file <{{.*}}/main.s> would overwrite input file <main.s>
# LINK: fatal error 76: output file <link.s> would overwrite input file <main.s>
# HARD: fatal error 76: output file <hard.s> would overwrite input file <main.s>
# INC: fatal error 76: output file <sub/../inc.i> would overwrite input file <inc.i>
# BLOB: fatal error 76: output file <blob.bin> would overwrite input file <blob.bin>
# DEP: fatal error 76: output file <./inc.i> would overwrite input file <inc.i>
# Z80: fatal error 76: output file <z80.s> would overwrite input file <z80.s>
# A good run with the same files writes its outputs.
# RUN: %ruvo_x86 -quiet -Fbin -o new.o -L new.lst main.s
# RUN: od -An -tx1 new.o | FileCheck --check-prefix=GOOD %s
# GOOD: 90 c3 78 79 0a

# An error in the output stage leaves an existing output as it was, and no
# new or temporary file behind; so does a fatal error of the writer.
# RUN: rm -rf w && mkdir w && echo "old object" > w/pre.bin && cp w/pre.bin pre.orig
# RUN: not %ruvo_x86 -quiet -Fbin -o w/pre.bin undef.s 2>&1 | FileCheck --check-prefix=UNDEF %s
# RUN: cmp w/pre.bin pre.orig && ls -A w | count 1
# RUN: not %ruvo_x86 -quiet -Fbin -o w/pre.bin overlap.s 2>&1 | FileCheck --check-prefix=OVERLAP %s
# RUN: cmp w/pre.bin pre.orig && ls -A w | count 1
# RUN: not %ruvo_x86 -quiet -Fbin -o w/new.bin undef.s 2>&1 | FileCheck --check-prefix=UNDEF %s
# RUN: ls -A w | count 1
# UNDEF: error 3007: undefined symbol <undefined_sym>
# OVERLAP: fatal error 3001: sections must not overlap

# A listing is still written after assembly errors, completed and in place,
# while the object stays as it was.
# RUN: echo "old listing" > w/pre.lst
# RUN: not %ruvo_x86 -quiet -Fbin -L w/pre.lst -o w/pre.bin undef.s 2>&1 | FileCheck --check-prefix=UNDEF %s
# RUN: FileCheck --check-prefix=LIST %s < w/pre.lst
# RUN: cmp w/pre.bin pre.orig && ls -A w | count 2
# LIST: F00:0001       	call undefined_sym
# LIST: There have been no errors.

# Write failures (here a file-size limit) leave the old object and the old
# listing as they were, and no temporary file.
# RUN: echo "old listing" > w/pre.lst && cp w/pre.lst lst.orig
# RUN: not sh -c 'ulimit -f 8; exec %ruvo_x86 -quiet -Fbin -o w/pre.bin big.s' 2>&1 | FileCheck --check-prefix=WRITE %s
# RUN: not sh -c 'ulimit -f 8; exec %ruvo_x86 -quiet -Felf -o w/pre.bin -L w/pre.lst big.s' 2>&1 | FileCheck --check-prefix=WRITE %s
# RUN: not sh -c 'ulimit -f 8; exec %ruvo_x86 -quiet -Fbin -o w/pre.bin -depend=make -depfile w/pre.lst big.s' 2>&1 | FileCheck --check-prefix=WRITE %s
# RUN: cmp w/pre.bin pre.orig && cmp w/pre.lst lst.orig && ls -A w | count 2
# WRITE: fatal error 3003: write error

# An interrupted run leaves no temporary file: the dependency file waits
# for the object, which waits for a reader of its pipe.
# RUN: rm -rf v && mkdir v && mkfifo v/pipe && echo "old deps" > v/deps
# RUN: sh -c '%ruvo_x86 -quiet -depend=make -depfile v/deps -o v/pipe main.s & i=0; while [ $i -lt 200 ] && ! ls -A v | grep -q "^\.ruvo"; do sleep 0.05; i=$((i+1)); done; kill -TERM $!; wait $!; echo status $?; ls -A v' | FileCheck --check-prefix=SIGNAL %s
# RUN: FileCheck --check-prefix=OLDDEPS %s < v/deps
# SIGNAL: status 143
# SIGNAL-NEXT: deps
# SIGNAL-NEXT: pipe
# SIGNAL-NOT: {{.}}
# OLDDEPS: old deps

# New files get the permissions a new file gets; an existing file keeps its
# own. A target that is no plain file is written as it is, a symbolic link
# stays a link to the file that is replaced.
# RUN: rm -f perm.o && sh -c 'umask 027 && exec %ruvo_x86 -quiet -Fbin -o perm.o main.s'
# RUN: stat -c %%a perm.o | FileCheck --check-prefix=NEW %s
# RUN: chmod 751 perm.o && %ruvo_x86 -quiet -Fbin -o perm.o main.s
# RUN: stat -c %%a perm.o | FileCheck --check-prefix=KEEP %s
# NEW: 640
# KEEP: 751
# RUN: %ruvo_x86 -quiet -Fbin -o /dev/null -L /dev/null main.s && test -c /dev/null
# RUN: echo old > real.o && ln -s real.o out-link.o
# RUN: %ruvo_x86 -quiet -Fbin -o out-link.o main.s
# RUN: test -L out-link.o && od -An -tx1 real.o | FileCheck --check-prefix=GOOD %s
# An existing output is replaced by its name: another link to the old file
# keeps the old contents, and no temporary file stays behind.
# RUN: echo old > twice.o && ln twice.o twin.o && %ruvo_x86 -quiet -Fbin -o twice.o main.s
# RUN: od -An -tx1 twice.o | FileCheck --check-prefix=GOOD %s
# RUN: FileCheck --check-prefix=OLD %s < twin.o
# RUN: ls -A | not grep ruvo
# OLD: old

#--- main.s
	nop
	.include "inc.i"
	.incbin "blob.bin"
#--- inc.i
	ret
#--- inc.orig
	ret
#--- blob.bin
xy
#--- blob.orig
xy
#--- z80.s
	db 0
#--- z80.orig
	db 0
#--- undef.s
	call undefined_sym
#--- overlap.s
	.section a
	.org 0
	.byte 1
	.section b
	.org 0
	.byte 2
#--- big.s
	.space 100000
	.rept 2000
	nop
	.endr
