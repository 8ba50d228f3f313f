# Macro calls: positional and keyword arguments, defaults, required and
# rest-of-line parameters, argument forms, and the escapes of a macro body.
# RUN: %ruvo_x86 -quiet -Ftest -o %t %s && FileCheck %s < %t && FileCheck --check-prefix=DATA %s < %t
# RUN: %ruvo_x86 -quiet -noesc -DNOESC=1 -Ftest -o %t.noesc %s && FileCheck --check-prefix=NOESC %s < %t.noesc
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t.err %s -DERRORS=1 2>&1 | FileCheck --check-prefix=ERR %s

        .macro pair a=9, b=5
        .equ a_\@, \a
        .equ b_\@, \b
        .endm
        pair 1                  # b takes its default
        pair 2, 3
        pair b=4                # a keyword argument
        pair 8 7
# CHECK-DAG: a_1 EXPR(1=0x1)
# CHECK-DAG: b_1 EXPR(5=0x5)
# CHECK-DAG: a_2 EXPR(2=0x2)
# CHECK-DAG: b_2 EXPR(3=0x3)
# CHECK-DAG: a_3 EXPR(9=0x9)
# CHECK-DAG: b_3 EXPR(4=0x4)
# CHECK-DAG: a_4 EXPR(8=0x8)
# CHECK-DAG: b_4 EXPR(7=0x7)

# Argument forms: a character constant becomes its decimal value, a quoted
# argument loses its quotes, parentheses keep commas and blanks together,
# a blank separates arguments.
        .macro three x, y, z
        .equ x_\@, \x
        .equ y_\@, \y
        .equ z_\@, \z
        .endm
        three 'A', 'A'+1, "2 + 3"
        three (1 + 2)*2 (4 - 1) 9
        three 1 2,3
# CHECK-DAG: x_5 EXPR(65=0x41)
# CHECK-DAG: y_5 EXPR(66=0x42)
# CHECK-DAG: z_5 EXPR(5=0x5)
# CHECK-DAG: x_6 EXPR(6=0x6)
# CHECK-DAG: y_6 EXPR(3=0x3)
# CHECK-DAG: z_6 EXPR(9=0x9)
# CHECK-DAG: x_7 EXPR(1=0x1)
# CHECK-DAG: y_7 EXPR(2=0x2)
# CHECK-DAG: z_7 EXPR(3=0x3)

# Qualifiers: a required parameter, a rest-of-line parameter with an empty
# default, a default value of several words.
        .macro q r:req, rest:vararg
        .equ r_\@, \r
        .ascii "<\rest>"
        .endm
        q 1, a, b  c
        q 5
        q 6 x, y
# CHECK-DAG: r_8 EXPR(1=0x1)
# DATA:      data(9): 3c 61 2c 20 62 20 20 63 3e
# CHECK-DAG: r_9 EXPR(5=0x5)
# DATA:      data(2): 3c 3e
# CHECK-DAG: r_10 EXPR(6=0x6)
# DATA:      data(6): 3c 78 2c 20 79 3e
        .macro d v = 1 + 2 , w:vararg=7
        .equ v_\@, \v
        .equ w_\@, \w
        .endm
        d
        d w=8
# CHECK-DAG: v_11 EXPR(3=0x3)
# CHECK-DAG: w_11 EXPR(7=0x7)
# CHECK-DAG: v_12 EXPR(3=0x3)
# CHECK-DAG: w_12 EXPR(8=0x8)

# \() joins a parameter to the text after it; a parameter name is whole.
        .macro names n
\n\()_end:
\n\n:
        .endm
        names top
# CHECK-DAG: top_end LAB
# CHECK-DAG: toptop LAB

# Macro names ignore case. A macro whose name ends in a letter that reads as
# a size suffix is called by its whole name; a word that is neither a
# mnemonic nor a macro calls the macro named without its suffix letter.
        .MACRO Addb x
        .equ addb_\@, \x
        .ENDM
        ADDB 3
        addb 4
        .macro zap z
        .equ zap_\@, \z
        .endm
        zapw 5
        zapq 6
# CHECK-DAG: addb_14 EXPR(3=0x3)
# CHECK-DAG: addb_15 EXPR(4=0x4)
# CHECK-DAG: zap_16 EXPR(5=0x5)
# CHECK-DAG: zap_17 EXPR(6=0x6)

# A backslash that names no parameter is left as written ("\q" stays
# "\q"); "\\" is the body's escape for one backslash. Seen in a string
# without escapes.
        .ifdef NOESC
        .macro bs
        .ascii "\\\q\x"
        .endm
        bs
        .endif
# NOESC: data(5): 5c 5c 71 5c 78

# With escapes on, "\n" inside a macro body reaches the string reader.
        .macro nl
        .ascii "a\nb"
        .endm
        nl
# DATA: data(3): 61 0a 62

# Keyword arguments in any order, the last one included.
        pair b=11, a=12
# CHECK-DAG: a_{{[0-9]+}} EXPR(12=0xc)
# CHECK-DAG: b_{{[0-9]+}} EXPR(11=0xb)

        .ifdef ERRORS
# ERR: error 1014 in line [[@LINE+1]] of "{{.*}}macros.s": pointless default value for required parameter <a>
        .macro e1 a:req=2, b
        .equ e1_\@, \a
        .endm
        e1
# ERR: error 74 in line [[@LINE+3]] of "{{.*}}macros.s": required macro argument 1 was left out
        .macro e2 a:req, b
        .endm
        e2
# ERR: error 43 in line [[@LINE+1]] of "{{.*}}macros.s": illegal macro argument
        .macro e3 a:foo
        .endm
# ERR: warning 7 in line [[@LINE+1]] of "{{.*}}macros.s": " expected
        pair "open
        .endif
