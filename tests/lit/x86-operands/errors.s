# Operand errors: each line is reported once, with its own message.
# RUN: not %ruvo_x86 -quiet -maxerrors=0 -o %t %s 2>&1 | FileCheck %s --implicit-check-not=error

# 64-bit registers and %rip exist only in 64-bit code.
        mov %rax,%eax
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}errors.s": unknown register specified
        mov %r8d,%eax
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}.s":
        mov %sil,%al
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}.s":
        movd %xmm8,%eax
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}.s":
        mov sym(%rip),%eax
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}.s":
        mov (%rax),%eax
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}.s":
        mov %foo,%eax
# CHECK: error 2009 in line [[#@LINE-1]] of "{{.*}}.s":

# Base and index registers without an encoding.
        mov (%si,%bx),%ax
# CHECK: error 2006 in line [[#@LINE-1]] of "{{.*}}errors.s": scale factor without index register
        mov (%bx,%bp),%ax
# CHECK: error 2006 in line [[#@LINE-1]] of "{{.*}}.s":
        mov (%eax,%esp),%eax
# CHECK: error 2006 in line [[#@LINE-1]] of "{{.*}}.s":
        mov (%eax,%bx),%eax
# CHECK: error 2006 in line [[#@LINE-1]] of "{{.*}}.s":
        mov (%ax),%ax
# CHECK: error 2005 in line [[#@LINE-1]] of "{{.*}}errors.s": base register expected

# Malformed operands.
        mov (),%eax
# CHECK: error 2005 in line [[#@LINE-1]] of "{{.*}}.s":
        mov (%eax,,4),%eax
# CHECK: error 2006 in line [[#@LINE-1]] of "{{.*}}.s":
        mov (%eax,%eax
# CHECK: warning 1005 in line [[#@LINE-1]] of "{{.*}}.s": missing closing parentheses
# CHECK: error 2007 in line [[#@LINE-2]] of "{{.*}}errors.s": missing ')' in baseindex addressing mode
        mov %es:%eax,%eax
# CHECK: error 2015 in line [[#@LINE-1]] of "{{.*}}errors.s": memory operand expected
        jmp *$1
# CHECK: error 2004 in line [[#@LINE-1]] of "{{.*}}errors.s": immediate operand illegal with absolute jump
        mov %eax junk,%ebx
# CHECK: warning 2002 in line [[#@LINE-1]] of "{{.*}}errors.s": trailing garbage in operand

# The same registers and groups are fine where they exist.
        .code64
        mov %rax,%rbx
        mov (%r8,%r9,2),%eax
        movd %xmm8,%eax
        .code16
        mov (%bx,%si),%ax
        mov 4(%bp,%di),%ax
        .code32
        mov (8+4)(%ebp),%eax
        .long (1+2)*4
