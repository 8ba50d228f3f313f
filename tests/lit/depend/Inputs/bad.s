	.byte 1
	bogus
