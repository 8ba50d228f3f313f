# Jumps and calls to a plain symbol are sized again in every pass: short and
# near forms at the edges of the byte range, backward and forward, in every
# code mode, and targets that need a relocation (undefined, weak, another
# section) or are absolute.
# RUN: %ruvo_x86 -quiet -m64 -Ftest -o %t %s && FileCheck %s < %t

  .text
  .code32
start:
  jmp fwd127
  jne fwd127
  .space 125,0x90
fwd127:
  jmp fwd128
  je fwd128
  .space 126,0x90
fwd128:
  nop
back:
  .space 124,0x90
  jmp back
  jmp back
  jg back
  call back
  call start
  call extern_fn
  jmp extern_fn
  jne weak_fn
  jmp other
  jmp absolute
  .weak weak_fn
weak_fn:
  ret
  .code16
back16:
  jmp back16
  jmp fwd16
  call fwd16
  .space 300,0x90
fwd16:
  ret
  .code64
back64:
  jmp back64
  jb fwd64
  call fwd64
  .space 200,0x90
fwd64:
  call extern_fn
  ret
  .section .other,"ax"
other:
  jmp start
  call start
  ret
  .set absolute, 0x1234

# CHECK: Sections:
# CHECK-NEXT: section .text (attr=<acrx> align=1):
# CHECK-NEXT: 0: symbol: start LAB (0x0) REF sec=.text
# CHECK-NEXT: 0: data(2): eb 7f
# CHECK-NEXT: 2: data(2): 75 7d
# CHECK-NEXT: 4: space(125,fill=90)
# CHECK-NEXT: 81: symbol: fwd127 LAB (0x81) sec=.text
# CHECK-NEXT: 81: data(5): e9 80 00 00 00
# CHECK-NEXT: 86: data(2): 74 7e
# CHECK-NEXT: 88: space(126,fill=90)
# CHECK-NEXT: 106: symbol: fwd128 LAB (0x106) sec=.text
# CHECK-NEXT: 106: data(1): 90
# CHECK-NEXT: 107: symbol: back LAB (0x107) sec=.text
# CHECK-NEXT: 107: space(124,fill=90)
# CHECK-NEXT: 183: data(5): e9 7f ff ff ff
# CHECK-NEXT: 188: data(5): e9 7a ff ff ff
# CHECK-NEXT: 18d: data(6): 0f 8f 74 ff ff ff
# CHECK-NEXT: 193: data(5): e8 6f ff ff ff
# CHECK-NEXT: 198: data(5): e8 63 fe ff ff
# CHECK-NEXT: 19d: data(5): e8 fc ff ff ff rpc(1,0-31,0xffffffffffffffff,0xfffffffffffffffc,extern_fn IMP REF )
# CHECK-NEXT: 1a2: data(5): e9 fc ff ff ff rpc(1,0-31,0xffffffffffffffff,0xfffffffffffffffc,extern_fn IMP REF )
# CHECK-NEXT: 1a7: data(6): 0f 85 fc ff ff ff rpc(2,0-31,0xffffffffffffffff,0xfffffffffffffffc,weak_fn LAB (0x1b7) WEAK REF sec=.text )
# CHECK-NEXT: 1ad: data(5): e9 fc ff ff ff rpc(1,0-31,0xffffffffffffffff,0xfffffffffffffffc,other LAB (0x0) REF sec=.other )
# CHECK-NEXT: 1b2: data(5): e9 34 12 00 00
# CHECK-NEXT: 1b7: symbol: weak_fn LAB (0x1b7) WEAK REF sec=.text
# CHECK-NEXT: 1b7: data(1): c3
# CHECK-NEXT: 1b8: symbol: back16 LAB (0x1b8) sec=.text
# CHECK-NEXT: 1b8: data(2): eb fe
# CHECK-NEXT: 1ba: data(3): e9 2f 01
# CHECK-NEXT: 1bd: data(3): e8 2c 01
# CHECK-NEXT: 1c0: space(300,fill=90)
# CHECK-NEXT: 2ec: symbol: fwd16 LAB (0x2ec) sec=.text
# CHECK-NEXT: 2ec: data(1): c3
# CHECK-NEXT: 2ed: symbol: back64 LAB (0x2ed) sec=.text
# CHECK-NEXT: 2ed: data(2): eb fe
# CHECK-NEXT: 2ef: data(6): 0f 82 cd 00 00 00
# CHECK-NEXT: 2f5: data(5): e8 c8 00 00 00
# CHECK-NEXT: 2fa: space(200,fill=90)
# CHECK-NEXT: 3c2: symbol: fwd64 LAB (0x3c2) sec=.text
# CHECK-NEXT: 3c2: data(5): e8 fc ff ff ff rpc(1,0-31,0xffffffffffffffff,0xfffffffffffffffc,extern_fn IMP REF )
# CHECK-NEXT: 3c7: data(1): c3
# CHECK-NEXT: section .other (attr=<ax> align=1):
# CHECK-NEXT: 0: symbol: other LAB (0x0) REF sec=.other
# CHECK-NEXT: 0: data(5): e9 fc ff ff ff rpc(1,0-31,0xffffffffffffffff,0xfffffffffffffffc,start LAB (0x0) REF sec=.text )
# CHECK-NEXT: 5: data(5): e8 fc ff ff ff rpc(1,0-31,0xffffffffffffffff,0xfffffffffffffffc,start LAB (0x0) REF sec=.text )
# CHECK-NEXT: a: data(1): c3
# CHECK-NEXT: Symbols:
