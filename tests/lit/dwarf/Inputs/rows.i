# Included by the DWARF tests: two instructions of file 2.
	movl $2,%ebx
	nop
