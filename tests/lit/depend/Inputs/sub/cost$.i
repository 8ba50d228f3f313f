	.byte 3
