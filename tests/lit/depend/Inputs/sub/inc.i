# Included twice from main.s, found in its own directory.
	.byte 1
