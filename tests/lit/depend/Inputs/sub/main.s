# The input of the dependency tests; abs.i is found only through an
# absolute -I directory.
	.include "inc.i"
	.include "inc.i"
	.include "dir with space/sp.i"
	.include "cost$.i"
	.include "abs.i"
