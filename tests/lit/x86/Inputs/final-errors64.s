# %ah..%bh cannot be encoded next to a REX prefix.
  .code64
# X64: error 1 in line [[@LINE+1]] of "{{.*}}final-errors64.s": illegal operand types
  movb %ah,%sil
# X64: error 1 in line [[@LINE+1]] of "{{.*}}final-errors64.s": illegal operand types
  movb %ah,%r8b
# X64: error 2026 in line [[@LINE+1]] of "{{.*}}final-errors64.s": displacement doesn't fit into 32 bits
  movl %eax,0x123456789
