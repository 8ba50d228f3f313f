# Code at an org has absolute addresses: the DWARF sections hold them as
# values and carry no relocation for them.
# RUN: %ruvo_x86 -quiet -Felf -dwarf -o %t.o %s
# RUN: readelf -r %t.o | FileCheck %s --check-prefix=REL
# RUN: readelf --debug-dump=rawline %t.o | FileCheck %s
# RUN: readelf --debug-dump=aranges %t.o | FileCheck %s --check-prefix=ARANGES
# RUN: readelf --debug-dump=Ranges %t.o | FileCheck %s --check-prefix=RANGES
# RUN: %ruvo_x86 -quiet -Felf -dwarf=2 -o %t2.o %s
# RUN: readelf --debug-dump=info %t2.o | FileCheck %s --check-prefix=V2

	.org 0x1000
	nop
	movl $1,%eax
	ret

# Only the offsets between the debugging sections are relocated.
# REL:     '.rel.debug_aranges'
# REL-NOT: R_386
# REL:     R_386_32 00000000 .debug_info
# REL-NOT: R_386
# REL:     '.rel.debug_info'
# REL-NOT: '.rel.debug_ranges'
# REL-NOT: '.rel.debug_line'

# CHECK:      Extended opcode 2: set Address to 0x1000
# CHECK-NEXT: Advance Line by 11 to 12
# CHECK-NEXT: Copy
# CHECK-NEXT: advance Address by 1 to 0x1001 and Line by 1 to 13
# CHECK-NEXT: advance Address by 5 to 0x1006 and Line by 1 to 14
# CHECK-NEXT: Extended opcode 2: set Address to 0x1007
# CHECK-NEXT: Extended opcode 1: End of Sequence
# ARANGES:      Address Length
# ARANGES-NEXT: 00001000 00000007
# ARANGES-NEXT: 00000000 00000000
# RANGES:      00000000 ffffffff 00000000 (base address)
# RANGES-NEXT: 00000000 00001000 00001007
# RANGES-NEXT: 00000000 <End of list>

# V2: DW_AT_low_pc : 0x1000
# V2-NEXT: DW_AT_high_pc : 0x1007
# REQUIRES: binutils
