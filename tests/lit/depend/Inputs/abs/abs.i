	.byte 4
