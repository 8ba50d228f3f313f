; What each Rabbit selection refuses: every row of mnemonic_table that the
; selection lacks (one line each, with its row index) is error 2002; rst 0, 8
; and 0x30 on the Rabbit 2000, the index halves, and the opcodes and the
; conditional call that are emulated only with -rcmemu have messages of
; their own. No output file is left behind.
; RUN: rm -rf %t && split-file %s %t
; RUN: not %ruvo_z80 -rcm2000 -quiet -maxerrors=0 -o %t/r2k.o %t/r2k.s 2>&1 | FileCheck --check-prefix=R2K %s
; RUN: not ls %t/r2k.o
; RUN: not %ruvo_z80 -rcm3000 -quiet -maxerrors=0 -o %t/r3k.o %t/r3k.s 2>&1 | FileCheck --check-prefix=R3K %s
; RUN: not ls %t/r3k.o
; RUN: not %ruvo_z80 -rcm4000 -quiet -maxerrors=0 -o %t/r4k.o %t/r4k.s 2>&1 | FileCheck --check-prefix=R4K %s
; RUN: not ls %t/r4k.o
; R2K:      error 2002 in line 1 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (add)
; R2K:      error 2002 in line 2 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (add)
; R2K:      error 2002 in line 3 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (and)
; R2K:      error 2002 in line 4 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (call)
; R2K:      error 2002 in line 5 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (cbm)
; R2K:      error 2002 in line 6 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (clr)
; R2K:      error 2002 in line 7 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (copy)
; R2K:      error 2002 in line 8 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (copyr)
; R2K:      error 2002 in line 9 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (cp)
; R2K:      error 2002 in line 10 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (cp)
; R2K:      error 2002 in line 11 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (cp)
; R2K:      error 2002 in line 12 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (daa)
; R2K:      error 2002 in line 13 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (di)
; R2K:      error 2002 in line 14 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ei)
; R2K:      error 2002 in line 15 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 16 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 17 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 18 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 19 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 20 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 21 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ex)
; R2K:      error 2002 in line 22 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (exp)
; R2K:      error 2002 in line 23 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (flag)
; R2K:      error 2002 in line 24 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (flag)
; R2K:      error 2002 in line 25 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (fsyscall)
; R2K:      error 2002 in line 26 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (halt)
; R2K:      error 2002 in line 27 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ibox)
; R2K:      error 2002 in line 28 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (idet)
; R2K:      error 2002 in line 29 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (in)
; R2K:      error 2002 in line 30 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (in0)
; R2K:      error 2002 in line 31 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ind)
; R2K:      error 2002 in line 32 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (indr)
; R2K:      error 2002 in line 33 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ini)
; R2K:      error 2002 in line 34 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (inir)
; R2K:      error 2002 in line 35 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (jp)
; R2K:      error 2002 in line 36 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 37 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 38 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 39 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 40 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 41 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 42 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 43 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 44 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 45 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 46 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 47 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 48 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 49 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 50 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 51 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 52 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 53 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 54 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 55 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 56 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 57 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 58 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 59 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 60 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 61 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 62 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 63 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 64 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 65 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 66 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 67 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 68 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 69 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 70 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 71 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 72 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 73 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 74 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 75 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 76 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 77 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 78 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 79 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 80 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 81 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 82 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 83 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 84 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 85 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 86 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 87 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 88 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 89 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 90 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 91 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 92 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 93 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 94 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 95 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 96 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 97 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 98 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 99 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 100 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 101 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 102 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 103 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 104 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 105 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 106 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 107 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 108 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 109 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 110 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 111 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 112 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 113 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 114 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ld)
; R2K:      error 2002 in line 115 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldd)
; R2K:      error 2002 in line 116 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldd)
; R2K:      error 2002 in line 117 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (lddsr)
; R2K:      error 2002 in line 118 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 119 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 120 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 121 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 122 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 123 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 124 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 125 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 126 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 127 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 128 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 129 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 130 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 131 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 132 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 133 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldf)
; R2K:      error 2002 in line 134 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldh)
; R2K:      error 2002 in line 135 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldh)
; R2K:      error 2002 in line 136 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldhl)
; R2K:      error 2002 in line 137 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldi)
; R2K:      error 2002 in line 138 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldi)
; R2K:      error 2002 in line 139 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldisr)
; R2K:      error 2002 in line 140 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldl)
; R2K:      error 2002 in line 141 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldl)
; R2K:      error 2002 in line 142 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldl)
; R2K:      error 2002 in line 143 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldl)
; R2K:      error 2002 in line 144 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldl)
; R2K:      error 2002 in line 145 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ldl)
; R2K:      error 2002 in line 146 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (llret)
; R2K:      error 2002 in line 147 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (lsddr)
; R2K:      error 2002 in line 148 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (lsidr)
; R2K:      error 2002 in line 149 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (lsir)
; R2K:      error 2002 in line 150 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (lsdr)
; R2K:      error 2002 in line 151 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (mult)
; R2K:      error 2002 in line 152 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (mulu)
; R2K:      error 2002 in line 153 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (neg)
; R2K:      error 2002 in line 154 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (neg)
; R2K:      error 2002 in line 155 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (neg)
; R2K:      error 2002 in line 156 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (or)
; R2K:      error 2002 in line 157 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (otdm)
; R2K:      error 2002 in line 158 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (otdmr)
; R2K:      error 2002 in line 159 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (otdr)
; R2K:      error 2002 in line 160 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (otim)
; R2K:      error 2002 in line 161 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (otimr)
; R2K:      error 2002 in line 162 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (otir)
; R2K:      error 2002 in line 163 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (out)
; R2K:      error 2002 in line 164 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (out0)
; R2K:      error 2002 in line 165 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (outd)
; R2K:      error 2002 in line 166 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (outi)
; R2K:      error 2002 in line 167 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (pop)
; R2K:      error 2002 in line 168 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (pop)
; R2K:      error 2002 in line 169 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (pop)
; R2K:      error 2002 in line 170 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (pop)
; R2K:      error 2002 in line 171 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (push)
; R2K:      error 2002 in line 172 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (push)
; R2K:      error 2002 in line 173 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (push)
; R2K:      error 2002 in line 174 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (push)
; R2K:      error 2002 in line 175 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (push)
; R2K:      error 2002 in line 176 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rdmode)
; R2K:      error 2002 in line 177 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (retn)
; R2K:      error 2002 in line 178 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rl)
; R2K:      error 2002 in line 179 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rl)
; R2K:      error 2002 in line 180 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rlb)
; R2K:      error 2002 in line 181 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rlb)
; R2K:      error 2002 in line 182 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rlc)
; R2K:      error 2002 in line 183 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rlc)
; R2K:      error 2002 in line 184 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rr)
; R2K:      error 2002 in line 185 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rrb)
; R2K:      error 2002 in line 186 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rrb)
; R2K:      error 2002 in line 187 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rrc)
; R2K:      error 2002 in line 188 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rrc)
; R2K:      error 2002 in line 189 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sbox)
; R2K:      error 2002 in line 190 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (setsysp)
; R2K:      error 2002 in line 191 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (setusr)
; R2K:      error 2002 in line 192 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (setusrp)
; R2K:      error 2002 in line 193 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sll)
; R2K:      error 2002 in line 194 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (slp)
; R2K:      error 2002 in line 195 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (stop)
; R2K:      error 2002 in line 196 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sub)
; R2K:      error 2002 in line 197 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sub)
; R2K:      error 2002 in line 198 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sub)
; R2K:      error 2002 in line 199 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sures)
; R2K:      error 2002 in line 200 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (swap)
; R2K:      error 2002 in line 201 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (syscall)
; R2K:      error 2002 in line 202 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (sysret)
; R2K:      error 2002 in line 203 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (test)
; R2K:      error 2002 in line 204 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (test)
; R2K:      error 2002 in line 205 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (test)
; R2K:      error 2002 in line 206 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (test)
; R2K:      error 2002 in line 207 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (tst)
; R2K:      error 2002 in line 208 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (tst)
; R2K:      error 2002 in line 209 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (tst)
; R2K:      error 2002 in line 210 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (tst)
; R2K:      error 2002 in line 211 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (tstio)
; R2K:      error 2002 in line 212 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (uma)
; R2K:      error 2002 in line 213 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (ums)
; R2K:      error 2002 in line 214 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (xor)
; R2K:      error 2002 in line 215 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (xor)
; R2K:      error 2010 in line 216 of "{{.*}}r2k.s": Rabbit target doesn't support rst 0
; R2K:      error 2010 in line 217 of "{{.*}}r2k.s": Rabbit target doesn't support rst 8
; R2K:      error 2010 in line 218 of "{{.*}}r2k.s": Rabbit target doesn't support rst 48
; R2K:      error 2011 in line 219 of "{{.*}}r2k.s": Rabbit target doesn't support 8 bit index registers
; R2K:      error 2011 in line 220 of "{{.*}}r2k.s": Rabbit target doesn't support 8 bit index registers
; R2K:      error 2014 in line 221 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (cpir) but it can be emulated (-rcmemu)
; R2K:      error 2014 in line 222 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (rld) but it can be emulated (-rcmemu)
; R2K:      error 2014 in line 223 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (call) but it can be emulated (-rcmemu)
; R2K:      error 2014 in line 224 of "{{.*}}r2k.s": Opcode not supported by Rabbit2000 (call) but it can be emulated (-rcmemu)
; R2K-NOT: {{error|warning}}
; R3K:      error 2002 in line 1 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (add)
; R3K:      error 2002 in line 2 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (add)
; R3K:      error 2002 in line 3 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (and)
; R3K:      error 2002 in line 4 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (call)
; R3K:      error 2002 in line 5 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (cbm)
; R3K:      error 2002 in line 6 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (clr)
; R3K:      error 2002 in line 7 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (copy)
; R3K:      error 2002 in line 8 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (copyr)
; R3K:      error 2002 in line 9 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (cp)
; R3K:      error 2002 in line 10 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (cp)
; R3K:      error 2002 in line 11 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (cp)
; R3K:      error 2002 in line 12 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (daa)
; R3K:      error 2002 in line 13 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (di)
; R3K:      error 2002 in line 14 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ei)
; R3K:      error 2002 in line 15 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 16 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 17 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 18 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 19 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 20 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 21 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ex)
; R3K:      error 2002 in line 22 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (exp)
; R3K:      error 2002 in line 23 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (flag)
; R3K:      error 2002 in line 24 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (flag)
; R3K:      error 2002 in line 25 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (fsyscall)
; R3K:      error 2002 in line 26 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (halt)
; R3K:      error 2002 in line 27 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ibox)
; R3K:      error 2002 in line 28 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (in)
; R3K:      error 2002 in line 29 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (in0)
; R3K:      error 2002 in line 30 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ind)
; R3K:      error 2002 in line 31 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (indr)
; R3K:      error 2002 in line 32 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ini)
; R3K:      error 2002 in line 33 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (inir)
; R3K:      error 2002 in line 34 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (jp)
; R3K:      error 2002 in line 35 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 36 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 37 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 38 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 39 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 40 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 41 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 42 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 43 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 44 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 45 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 46 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 47 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 48 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 49 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 50 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 51 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 52 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 53 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 54 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 55 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 56 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 57 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 58 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 59 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 60 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 61 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 62 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 63 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 64 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 65 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 66 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 67 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 68 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 69 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 70 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 71 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 72 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 73 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 74 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 75 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 76 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 77 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 78 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 79 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 80 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 81 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 82 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 83 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 84 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 85 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 86 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 87 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 88 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 89 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 90 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 91 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 92 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 93 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 94 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 95 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 96 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 97 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 98 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 99 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 100 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 101 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 102 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 103 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 104 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 105 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 106 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 107 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 108 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 109 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 110 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 111 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 112 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 113 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ld)
; R3K:      error 2002 in line 114 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldd)
; R3K:      error 2002 in line 115 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldd)
; R3K:      error 2002 in line 116 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 117 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 118 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 119 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 120 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 121 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 122 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 123 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 124 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 125 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 126 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 127 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 128 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 129 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 130 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 131 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldf)
; R3K:      error 2002 in line 132 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldh)
; R3K:      error 2002 in line 133 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldh)
; R3K:      error 2002 in line 134 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldhl)
; R3K:      error 2002 in line 135 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldi)
; R3K:      error 2002 in line 136 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldi)
; R3K:      error 2002 in line 137 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldl)
; R3K:      error 2002 in line 138 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldl)
; R3K:      error 2002 in line 139 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldl)
; R3K:      error 2002 in line 140 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldl)
; R3K:      error 2002 in line 141 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldl)
; R3K:      error 2002 in line 142 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (ldl)
; R3K:      error 2002 in line 143 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (llret)
; R3K:      error 2002 in line 144 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (mult)
; R3K:      error 2002 in line 145 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (mulu)
; R3K:      error 2002 in line 146 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (neg)
; R3K:      error 2002 in line 147 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (neg)
; R3K:      error 2002 in line 148 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (neg)
; R3K:      error 2002 in line 149 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (or)
; R3K:      error 2002 in line 150 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (otdm)
; R3K:      error 2002 in line 151 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (otdmr)
; R3K:      error 2002 in line 152 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (otdr)
; R3K:      error 2002 in line 153 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (otim)
; R3K:      error 2002 in line 154 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (otimr)
; R3K:      error 2002 in line 155 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (otir)
; R3K:      error 2002 in line 156 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (out)
; R3K:      error 2002 in line 157 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (out0)
; R3K:      error 2002 in line 158 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (outd)
; R3K:      error 2002 in line 159 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (outi)
; R3K:      error 2002 in line 160 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (pop)
; R3K:      error 2002 in line 161 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (pop)
; R3K:      error 2002 in line 162 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (pop)
; R3K:      error 2002 in line 163 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (pop)
; R3K:      error 2002 in line 164 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (push)
; R3K:      error 2002 in line 165 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (push)
; R3K:      error 2002 in line 166 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (push)
; R3K:      error 2002 in line 167 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (push)
; R3K:      error 2002 in line 168 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (push)
; R3K:      error 2002 in line 169 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (retn)
; R3K:      error 2002 in line 170 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rl)
; R3K:      error 2002 in line 171 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rl)
; R3K:      error 2002 in line 172 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rlb)
; R3K:      error 2002 in line 173 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rlb)
; R3K:      error 2002 in line 174 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rlc)
; R3K:      error 2002 in line 175 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rlc)
; R3K:      error 2002 in line 176 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rr)
; R3K:      error 2002 in line 177 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rrb)
; R3K:      error 2002 in line 178 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rrb)
; R3K:      error 2002 in line 179 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rrc)
; R3K:      error 2002 in line 180 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rrc)
; R3K:      error 2002 in line 181 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (sbox)
; R3K:      error 2002 in line 182 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (setsysp)
; R3K:      error 2002 in line 183 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (setusrp)
; R3K:      error 2002 in line 184 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (sll)
; R3K:      error 2002 in line 185 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (slp)
; R3K:      error 2002 in line 186 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (stop)
; R3K:      error 2002 in line 187 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (sub)
; R3K:      error 2002 in line 188 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (sub)
; R3K:      error 2002 in line 189 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (sub)
; R3K:      error 2002 in line 190 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (swap)
; R3K:      error 2002 in line 191 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (sysret)
; R3K:      error 2002 in line 192 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (test)
; R3K:      error 2002 in line 193 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (test)
; R3K:      error 2002 in line 194 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (test)
; R3K:      error 2002 in line 195 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (test)
; R3K:      error 2002 in line 196 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (tst)
; R3K:      error 2002 in line 197 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (tst)
; R3K:      error 2002 in line 198 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (tst)
; R3K:      error 2002 in line 199 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (tst)
; R3K:      error 2002 in line 200 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (tstio)
; R3K:      error 2002 in line 201 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (xor)
; R3K:      error 2002 in line 202 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (xor)
; R3K:      error 2011 in line 203 of "{{.*}}r3k.s": Rabbit target doesn't support 8 bit index registers
; R3K:      error 2011 in line 204 of "{{.*}}r3k.s": Rabbit target doesn't support 8 bit index registers
; R3K:      error 2014 in line 205 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (cpir) but it can be emulated (-rcmemu)
; R3K:      error 2014 in line 206 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (rld) but it can be emulated (-rcmemu)
; R3K:      error 2014 in line 207 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (call) but it can be emulated (-rcmemu)
; R3K:      error 2014 in line 208 of "{{.*}}r3k.s": Opcode not supported by Rabbit3000 (call) but it can be emulated (-rcmemu)
; R3K-NOT: {{error|warning}}
; R4K:      error 2002 in line 1 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (daa)
; R4K:      error 2002 in line 2 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (di)
; R4K:      error 2002 in line 3 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ei)
; R4K:      error 2002 in line 4 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (halt)
; R4K:      error 2002 in line 5 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (in)
; R4K:      error 2002 in line 6 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (in0)
; R4K:      error 2002 in line 7 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ind)
; R4K:      error 2002 in line 8 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (indr)
; R4K:      error 2002 in line 9 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ini)
; R4K:      error 2002 in line 10 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (inir)
; R4K:      error 2002 in line 11 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldd)
; R4K:      error 2002 in line 12 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldd)
; R4K:      error 2002 in line 13 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldh)
; R4K:      error 2002 in line 14 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldh)
; R4K:      error 2002 in line 15 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldhl)
; R4K:      error 2002 in line 16 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldi)
; R4K:      error 2002 in line 17 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (ldi)
; R4K:      error 2002 in line 18 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (mult)
; R4K:      error 2002 in line 19 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (otdm)
; R4K:      error 2002 in line 20 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (otdmr)
; R4K:      error 2002 in line 21 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (otdr)
; R4K:      error 2002 in line 22 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (otim)
; R4K:      error 2002 in line 23 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (otimr)
; R4K:      error 2002 in line 24 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (otir)
; R4K:      error 2002 in line 25 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (out)
; R4K:      error 2002 in line 26 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (out0)
; R4K:      error 2002 in line 27 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (outd)
; R4K:      error 2002 in line 28 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (outi)
; R4K:      error 2002 in line 29 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (retn)
; R4K:      error 2002 in line 30 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (sll)
; R4K:      error 2002 in line 31 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (slp)
; R4K:      error 2002 in line 32 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (stop)
; R4K:      error 2002 in line 33 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (swap)
; R4K:      error 2002 in line 34 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (tst)
; R4K:      error 2002 in line 35 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (tst)
; R4K:      error 2002 in line 36 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (tst)
; R4K:      error 2002 in line 37 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (tst)
; R4K:      error 2002 in line 38 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (tstio)
; R4K:      error 2011 in line 39 of "{{.*}}r4k.s": Rabbit target doesn't support 8 bit index registers
; R4K:      error 2011 in line 40 of "{{.*}}r4k.s": Rabbit target doesn't support 8 bit index registers
; R4K:      error 2014 in line 41 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (cpir) but it can be emulated (-rcmemu)
; R4K:      error 2014 in line 42 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (rld) but it can be emulated (-rcmemu)
; R4K:      error 2014 in line 43 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (call) but it can be emulated (-rcmemu)
; R4K:      error 2014 in line 44 of "{{.*}}r4k.s": Opcode not supported by Rabbit4000 (call) but it can be emulated (-rcmemu)
; R4K-NOT: {{error|warning}}
#--- r2k.s
 add hl,jk                 ; row 9
 add jkhl,bcde             ; row 16
 and jkhl,bcde             ; row 19
 call (hl)                 ; row 29
 cbm 0x12                  ; row 31
 clr hl                    ; row 33
 copy                      ; row 34
 copyr                     ; row 35
 cp jkhl,bcde              ; row 42
 cp hl,de                  ; row 43
 cp hl,0x12                ; row 44
 daa                       ; row 50
 di                        ; row 53
 ei                        ; row 56
 ex bc,hl                  ; row 58
 ex bc,hl'                 ; row 59
 ex bc',hl                 ; row 60
 ex bc',hl'                ; row 61
 ex jkhl,bcde              ; row 66
 ex jk',hl                 ; row 67
 ex jk,hl                  ; row 68
 exp                       ; row 71
 flag nz,hl                ; row 73
 flag lt,hl                ; row 74
 fsyscall                  ; row 75
 halt                      ; row 76
 ibox a                    ; row 77
 idet                      ; row 78
 in a,(0x12)               ; row 81
 in0 b,(0x12)              ; row 84
 ind                       ; row 87
 indr                      ; row 88
 ini                       ; row 89
 inir                      ; row 90
 jp lt,0x1234              ; row 100
 ld hl,bc                  ; row 112
 ld bc,hl                  ; row 113
 ld hl,de                  ; row 114
 ld de,hl                  ; row 115
 ld a,(py+hl)              ; row 130
 ld a,(py+5)               ; row 131
 ld (px+hl),a              ; row 132
 ld (px+5),a               ; row 133
 ld hl,(py+bc)             ; row 134
 ld (px+bc),hl             ; row 135
 ld hl,(sp+hl)             ; row 136
 ld hl,(py+5)              ; row 137
 ld (px+5),hl              ; row 138
 ld px,(sp+5)              ; row 139
 ld (sp+5),py              ; row 140
 ld bcde,(hl)              ; row 141
 ld (hl),bcde              ; row 142
 ld bcde,(0x1234)          ; row 143
 ld (0x1234),bcde          ; row 144
 ld bcde,0x12              ; row 145
 ld bcde,(sp+hl)           ; row 146
 ld bcde,(sp+5)            ; row 147
 ld bcde,(ix+5)            ; row 148
 ld bcde,(iy+5)            ; row 149
 ld (sp+5),bcde            ; row 150
 ld bcde,(py+hl)           ; row 151
 ld bcde,(py+5)            ; row 152
 ld bcde,py                ; row 153
 ld (px+hl),bcde           ; row 154
 ld (px+5),bcde            ; row 155
 ld px,bcde                ; row 156
 ld jkhl,(hl)              ; row 157
 ld (hl),jkhl              ; row 158
 ld jkhl,(0x1234)          ; row 159
 ld (0x1234),jkhl          ; row 160
 ld jkhl,0x12              ; row 161
 ld jkhl,(sp+hl)           ; row 162
 ld jkhl,(sp+5)            ; row 163
 ld jkhl,(ix+5)            ; row 164
 ld jkhl,(iy+5)            ; row 165
 ld (sp+5),jkhl            ; row 166
 ld jkhl,(py+hl)           ; row 167
 ld jkhl,(py+5)            ; row 168
 ld jkhl,py                ; row 169
 ld (px+hl),jkhl           ; row 170
 ld (px+5),jkhl            ; row 171
 ld px,jkhl                ; row 172
 ld px,(py+hl)             ; row 173
 ld px,(py+5)              ; row 174
 ld px,py+hl               ; row 175
 ld px,py+de               ; row 176
 ld px,py+ix               ; row 177
 ld px,py+iy               ; row 178
 ld px,py                  ; row 179
 ld px,py+5                ; row 180
 ld bc,(py+hl)             ; row 181
 ld bc,(py+5)              ; row 182
 ld (px+hl),bc             ; row 183
 ld (px+5),bc              ; row 184
 ld de,(py+hl)             ; row 185
 ld de,(py+5)              ; row 186
 ld (px+hl),de             ; row 187
 ld (px+5),de              ; row 188
 ld ix,(py+hl)             ; row 189
 ld ix,(py+5)              ; row 190
 ld (px+hl),ix             ; row 191
 ld (px+5),ix              ; row 192
 ld iy,(py+hl)             ; row 193
 ld iy,(py+5)              ; row 194
 ld (px+hl),iy             ; row 195
 ld (px+5),iy              ; row 196
 ld (px+hl),py             ; row 197
 ld (px+5),py              ; row 198
 ld px,0x12345678          ; row 199
 ld htr,a                  ; row 202
 ld a,htr                  ; row 203
 ld jk,0x1234              ; row 204
 ld (0x1234),jk            ; row 205
 ld jk,(0x1234)            ; row 206
 ldd a,(hl)                ; row 227
 ldd (hl),a                ; row 228
 lddsr                     ; row 230
 ldf (0x123456),a          ; row 231
 ldf (0x123456),bc         ; row 232
 ldf (0x123456),de         ; row 233
 ldf (0x123456),ix         ; row 234
 ldf (0x123456),iy         ; row 235
 ldf (0x123456),hl         ; row 236
 ldf (0x123456),bcde       ; row 237
 ldf (0x123456),jkhl       ; row 238
 ldf a,(0x123456)          ; row 239
 ldf bc,(0x123456)         ; row 240
 ldf de,(0x123456)         ; row 241
 ldf ix,(0x123456)         ; row 242
 ldf iy,(0x123456)         ; row 243
 ldf hl,(0x123456)         ; row 244
 ldf bcde,(0x123456)       ; row 245
 ldf jkhl,(0x123456)       ; row 246
 ldh (0x12),a              ; row 247
 ldh a,(0x12)              ; row 248
 ldhl sp,0x12              ; row 249
 ldi a,(hl)                ; row 251
 ldi (hl),a                ; row 252
 ldisr                     ; row 254
 ldl px,de                 ; row 255
 ldl px,hl                 ; row 256
 ldl px,ix                 ; row 257
 ldl px,iy                 ; row 258
 ldl px,0x1234             ; row 259
 ldl px,(sp+5)             ; row 260
 llret                     ; row 265
 lsddr                     ; row 267
 lsidr                     ; row 268
 lsir                      ; row 269
 lsdr                      ; row 270
 mult de                   ; row 272
 mulu                      ; row 273
 neg hl                    ; row 275
 neg jkhl                  ; row 276
 neg bcde                  ; row 277
 or jkhl,bcde              ; row 286
 otdm                      ; row 287
 otdmr                     ; row 288
 otdr                      ; row 289
 otim                      ; row 290
 otimr                     ; row 291
 otir                      ; row 292
 out (0x12),a              ; row 297
 out0 (0x12),b             ; row 298
 outd                      ; row 299
 outi                      ; row 300
 pop bcde                  ; row 303
 pop jkhl                  ; row 304
 pop su                    ; row 305
 pop px                    ; row 306
 push bcde                 ; row 309
 push jkhl                 ; row 310
 push px                   ; row 311
 push su                   ; row 312
 push 0x1234               ; row 313
 rdmode                    ; row 314
 retn                      ; row 318
 rl bc                     ; row 322
 rl hl                     ; row 324
 rlb a,bcde                ; row 326
 rlb a,jkhl                ; row 327
 rlc de                    ; row 329
 rlc bc                    ; row 330
 rr bc                     ; row 335
 rrb a,bcde                ; row 338
 rrb a,jkhl                ; row 339
 rrc bc                    ; row 341
 rrc de                    ; row 342
 sbox a                    ; row 353
 setsysp 0x1234            ; row 356
 setusr                    ; row 357
 setusrp 0x1234            ; row 358
 sll b                     ; row 360
 slp                       ; row 361
 stop                      ; row 364
 sub hl,de                 ; row 365
 sub hl,jk                 ; row 366
 sub jkhl,bcde             ; row 367
 sures                     ; row 374
 swap b                    ; row 375
 syscall                   ; row 376
 sysret                    ; row 377
 test hl                   ; row 378
 test bc                   ; row 379
 test bcde                 ; row 380
 test jkhl                 ; row 381
 tst b                     ; row 382
 tst a,b                   ; row 383
 tst a,0x12                ; row 384
 tst 0x12                  ; row 385
 tstio 0x12                ; row 386
 uma                       ; row 387
 ums                       ; row 388
 xor jkhl,bcde             ; row 389
 xor hl,de                 ; row 396
 rst 0
 rst 8
 rst 0x30
 ld a,ixh
 inc iyl
 cpir
 rld
 call nz,0x1234
 call m,0x1234
#--- r3k.s
 add hl,jk                 ; row 9
 add jkhl,bcde             ; row 16
 and jkhl,bcde             ; row 19
 call (hl)                 ; row 29
 cbm 0x12                  ; row 31
 clr hl                    ; row 33
 copy                      ; row 34
 copyr                     ; row 35
 cp jkhl,bcde              ; row 42
 cp hl,de                  ; row 43
 cp hl,0x12                ; row 44
 daa                       ; row 50
 di                        ; row 53
 ei                        ; row 56
 ex bc,hl                  ; row 58
 ex bc,hl'                 ; row 59
 ex bc',hl                 ; row 60
 ex bc',hl'                ; row 61
 ex jkhl,bcde              ; row 66
 ex jk',hl                 ; row 67
 ex jk,hl                  ; row 68
 exp                       ; row 71
 flag nz,hl                ; row 73
 flag lt,hl                ; row 74
 fsyscall                  ; row 75
 halt                      ; row 76
 ibox a                    ; row 77
 in a,(0x12)               ; row 81
 in0 b,(0x12)              ; row 84
 ind                       ; row 87
 indr                      ; row 88
 ini                       ; row 89
 inir                      ; row 90
 jp lt,0x1234              ; row 100
 ld hl,bc                  ; row 112
 ld bc,hl                  ; row 113
 ld hl,de                  ; row 114
 ld de,hl                  ; row 115
 ld a,(py+hl)              ; row 130
 ld a,(py+5)               ; row 131
 ld (px+hl),a              ; row 132
 ld (px+5),a               ; row 133
 ld hl,(py+bc)             ; row 134
 ld (px+bc),hl             ; row 135
 ld hl,(sp+hl)             ; row 136
 ld hl,(py+5)              ; row 137
 ld (px+5),hl              ; row 138
 ld px,(sp+5)              ; row 139
 ld (sp+5),py              ; row 140
 ld bcde,(hl)              ; row 141
 ld (hl),bcde              ; row 142
 ld bcde,(0x1234)          ; row 143
 ld (0x1234),bcde          ; row 144
 ld bcde,0x12              ; row 145
 ld bcde,(sp+hl)           ; row 146
 ld bcde,(sp+5)            ; row 147
 ld bcde,(ix+5)            ; row 148
 ld bcde,(iy+5)            ; row 149
 ld (sp+5),bcde            ; row 150
 ld bcde,(py+hl)           ; row 151
 ld bcde,(py+5)            ; row 152
 ld bcde,py                ; row 153
 ld (px+hl),bcde           ; row 154
 ld (px+5),bcde            ; row 155
 ld px,bcde                ; row 156
 ld jkhl,(hl)              ; row 157
 ld (hl),jkhl              ; row 158
 ld jkhl,(0x1234)          ; row 159
 ld (0x1234),jkhl          ; row 160
 ld jkhl,0x12              ; row 161
 ld jkhl,(sp+hl)           ; row 162
 ld jkhl,(sp+5)            ; row 163
 ld jkhl,(ix+5)            ; row 164
 ld jkhl,(iy+5)            ; row 165
 ld (sp+5),jkhl            ; row 166
 ld jkhl,(py+hl)           ; row 167
 ld jkhl,(py+5)            ; row 168
 ld jkhl,py                ; row 169
 ld (px+hl),jkhl           ; row 170
 ld (px+5),jkhl            ; row 171
 ld px,jkhl                ; row 172
 ld px,(py+hl)             ; row 173
 ld px,(py+5)              ; row 174
 ld px,py+hl               ; row 175
 ld px,py+de               ; row 176
 ld px,py+ix               ; row 177
 ld px,py+iy               ; row 178
 ld px,py                  ; row 179
 ld px,py+5                ; row 180
 ld bc,(py+hl)             ; row 181
 ld bc,(py+5)              ; row 182
 ld (px+hl),bc             ; row 183
 ld (px+5),bc              ; row 184
 ld de,(py+hl)             ; row 185
 ld de,(py+5)              ; row 186
 ld (px+hl),de             ; row 187
 ld (px+5),de              ; row 188
 ld ix,(py+hl)             ; row 189
 ld ix,(py+5)              ; row 190
 ld (px+hl),ix             ; row 191
 ld (px+5),ix              ; row 192
 ld iy,(py+hl)             ; row 193
 ld iy,(py+5)              ; row 194
 ld (px+hl),iy             ; row 195
 ld (px+5),iy              ; row 196
 ld (px+hl),py             ; row 197
 ld (px+5),py              ; row 198
 ld px,0x12345678          ; row 199
 ld htr,a                  ; row 202
 ld a,htr                  ; row 203
 ld jk,0x1234              ; row 204
 ld (0x1234),jk            ; row 205
 ld jk,(0x1234)            ; row 206
 ldd a,(hl)                ; row 227
 ldd (hl),a                ; row 228
 ldf (0x123456),a          ; row 231
 ldf (0x123456),bc         ; row 232
 ldf (0x123456),de         ; row 233
 ldf (0x123456),ix         ; row 234
 ldf (0x123456),iy         ; row 235
 ldf (0x123456),hl         ; row 236
 ldf (0x123456),bcde       ; row 237
 ldf (0x123456),jkhl       ; row 238
 ldf a,(0x123456)          ; row 239
 ldf bc,(0x123456)         ; row 240
 ldf de,(0x123456)         ; row 241
 ldf ix,(0x123456)         ; row 242
 ldf iy,(0x123456)         ; row 243
 ldf hl,(0x123456)         ; row 244
 ldf bcde,(0x123456)       ; row 245
 ldf jkhl,(0x123456)       ; row 246
 ldh (0x12),a              ; row 247
 ldh a,(0x12)              ; row 248
 ldhl sp,0x12              ; row 249
 ldi a,(hl)                ; row 251
 ldi (hl),a                ; row 252
 ldl px,de                 ; row 255
 ldl px,hl                 ; row 256
 ldl px,ix                 ; row 257
 ldl px,iy                 ; row 258
 ldl px,0x1234             ; row 259
 ldl px,(sp+5)             ; row 260
 llret                     ; row 265
 mult de                   ; row 272
 mulu                      ; row 273
 neg hl                    ; row 275
 neg jkhl                  ; row 276
 neg bcde                  ; row 277
 or jkhl,bcde              ; row 286
 otdm                      ; row 287
 otdmr                     ; row 288
 otdr                      ; row 289
 otim                      ; row 290
 otimr                     ; row 291
 otir                      ; row 292
 out (0x12),a              ; row 297
 out0 (0x12),b             ; row 298
 outd                      ; row 299
 outi                      ; row 300
 pop bcde                  ; row 303
 pop jkhl                  ; row 304
 pop su                    ; row 305
 pop px                    ; row 306
 push bcde                 ; row 309
 push jkhl                 ; row 310
 push px                   ; row 311
 push su                   ; row 312
 push 0x1234               ; row 313
 retn                      ; row 318
 rl bc                     ; row 322
 rl hl                     ; row 324
 rlb a,bcde                ; row 326
 rlb a,jkhl                ; row 327
 rlc de                    ; row 329
 rlc bc                    ; row 330
 rr bc                     ; row 335
 rrb a,bcde                ; row 338
 rrb a,jkhl                ; row 339
 rrc bc                    ; row 341
 rrc de                    ; row 342
 sbox a                    ; row 353
 setsysp 0x1234            ; row 356
 setusrp 0x1234            ; row 358
 sll b                     ; row 360
 slp                       ; row 361
 stop                      ; row 364
 sub hl,de                 ; row 365
 sub hl,jk                 ; row 366
 sub jkhl,bcde             ; row 367
 swap b                    ; row 375
 sysret                    ; row 377
 test hl                   ; row 378
 test bc                   ; row 379
 test bcde                 ; row 380
 test jkhl                 ; row 381
 tst b                     ; row 382
 tst a,b                   ; row 383
 tst a,0x12                ; row 384
 tst 0x12                  ; row 385
 tstio 0x12                ; row 386
 xor jkhl,bcde             ; row 389
 xor hl,de                 ; row 396
 ld a,ixh
 inc iyl
 cpir
 rld
 call nz,0x1234
 call m,0x1234
#--- r4k.s
 daa                       ; row 50
 di                        ; row 53
 ei                        ; row 56
 halt                      ; row 76
 in a,(0x12)               ; row 81
 in0 b,(0x12)              ; row 84
 ind                       ; row 87
 indr                      ; row 88
 ini                       ; row 89
 inir                      ; row 90
 ldd a,(hl)                ; row 227
 ldd (hl),a                ; row 228
 ldh (0x12),a              ; row 247
 ldh a,(0x12)              ; row 248
 ldhl sp,0x12              ; row 249
 ldi a,(hl)                ; row 251
 ldi (hl),a                ; row 252
 mult de                   ; row 272
 otdm                      ; row 287
 otdmr                     ; row 288
 otdr                      ; row 289
 otim                      ; row 290
 otimr                     ; row 291
 otir                      ; row 292
 out (0x12),a              ; row 297
 out0 (0x12),b             ; row 298
 outd                      ; row 299
 outi                      ; row 300
 retn                      ; row 318
 sll b                     ; row 360
 slp                       ; row 361
 stop                      ; row 364
 swap b                    ; row 375
 tst b                     ; row 382
 tst a,b                   ; row 383
 tst a,0x12                ; row 384
 tst 0x12                  ; row 385
 tstio 0x12                ; row 386
 ld a,ixh
 inc iyl
 cpir
 rld
 call nz,0x1234
 call m,0x1234
