	movl $2,%ebx
