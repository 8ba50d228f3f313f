# Statement forms: directive first, then label, backend statement, directive
# after a label, macro, mnemonic; operands split at commas outside
# parentheses and quotes; the parser's own messages.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t %s 2>&1 | FileCheck %s --implicit-check-not=warning --implicit-check-not=error

# A word without a colon is the mnemonic, not a label.
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <start>
start nop
# At most one label per line: the second one is read as a mnemonic.
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <.2:>
here: .2:
# Directive names ignore case; without the dot and without -nodotneeded a
# directive name is a mnemonic; a longer word is no directive (here the
# mnemonic .bytes, named as written).
        .BYTE 1
        .Byte 2
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <byte>
        byte 1
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <.bytes>
        .bytes 1
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <.bytez>
        .bytez 1
lbl:    .byte 1
# The backend's code-mode words, alone, after a label and before a directive.
        .code32
lbl2:   .code16
        .code32 .byte 3

# A statement must start with an identifier character.
# CHECK: error 1011 in line [[@LINE+1]] of "{{.*}}statements.s": identifier expected
        1nop
# CHECK: error 1011 in line [[@LINE+1]] of "{{.*}}statements.s": identifier expected
lbl3:   %eax
# CHECK: error 1011 in line [[@LINE+1]] of "{{.*}}statements.s": identifier expected
        : x

# Operand splitting, seen through a mnemonic that does not exist so that only
# the splitting is reported.
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz (1,2), "a,#b", '#'   # one, two, three operands
# CHECK: warning 1005 in line [[@LINE+2]] of "{{.*}}statements.s": missing closing parentheses
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz f(1,2
# CHECK: warning 1004 in line [[@LINE+2]] of "{{.*}}statements.s": too many closing parentheses
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz 1), 2
# CHECK: error 1006 in line [[@LINE+2]] of "{{.*}}statements.s": missing operand
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz ,1
# CHECK: error 1006 in line [[@LINE+2]] of "{{.*}}statements.s": missing operand
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz 1, ,2
# A fourth operand, and a comma with nothing behind it, are left over.
# CHECK: warning 1007 in line [[@LINE+2]] of "{{.*}}statements.s": scratch at end of line
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz 1, 2, 3, 4
# CHECK: warning 1007 in line [[@LINE+2]] of "{{.*}}statements.s": scratch at end of line
# CHECK: error 2 in line [[@LINE+1]] of "{{.*}}statements.s": unknown mnemonic <zz>
        zz 1,
# Blank-only and comment-only statements after a label are fine.
lbl4:   # nothing
