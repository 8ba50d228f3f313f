# .abort, .err, .fail, listing control, .swbeg.
# RUN: split-file --leading-lines %s %t
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t/fail.out %t/fail.s 2>&1 | FileCheck %s --check-prefix=FAIL
# RUN: not %ruvo_x86 -quiet -o %t/err.out %t/err.s 2>&1 | FileCheck %s --check-prefix=ERR
# RUN: not %ruvo_x86 -quiet -o %t/abort.out %t/abort.s 2>&1 | FileCheck %s --check-prefix=ABORT
# RUN: %ruvo_x86 -quiet -Ftest -o %t/list.out %t/list.s 2>&1 | FileCheck %s --check-prefix=TITLE
# RUN: FileCheck %s --check-prefix=LIST < %t/list.out

#--- fail.s
.fail 499
# FAIL: error 1023 in line [[#@LINE-1]] of "{{.*}}": .fail 499 encountered
.fail 500
# FAIL: warning 1022 in line [[#@LINE-1]] of "{{.*}}": .fail 500 encountered
.fail -1
# FAIL: error 1023 in line [[#@LINE-1]] of "{{.*}}": .fail -1 encountered
.fail 0x7fffffffffffffff
# FAIL: warning 1022 in line [[#@LINE-1]] of "{{.*}}": .fail 9223372036854775807 encountered
.fail not_yet_known
# FAIL: error 31 in line [[#@LINE-1]] of "{{.*}}": expression must be constant
.fail 600 junk
# FAIL: warning 1022 in line [[#@LINE-1]] of "{{.*}}": .fail 600 encountered
# FAIL: warning 1007 in line [[#@LINE-2]] of "{{.*}}": scratch at end of line

#--- err.s
# The message is the rest of the line, comment included; it is reported
# when the final pass reaches it.
.data
.byte 1
.err  stop here # really
# ERR: error 20 in line [[#@LINE-1]] of "{{.*}}": fail: stop here # really

#--- abort.s
.byte 1
.abort
# ABORT: error 1012 in line [[#@LINE-1]] of "{{.*}}": assembly aborted
.byte 2 junk
.if
.endr
# ABORT-NOT: {{error|warning}}

#--- list.s
.data
.list
.byte 1
.nolist junk
.title "Some title"
.title "no end
# TITLE: warning 7 in line [[#@LINE-1]] of "{{.*}}": " expected
.title
# TITLE: warning 7 in line [[#@LINE-1]] of "{{.*}}": " expected
# TITLE-NOT: {{error|warning}}
.swbeg anything, at all
.byte 2
# LIST:      section .data (attr=<adrw> align=1):
# LIST-NEXT:        0: data(1): 01 {{$}}
# LIST-NEXT:        1: data(1): 02 {{$}}
