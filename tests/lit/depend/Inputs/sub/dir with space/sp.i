	.byte 2
