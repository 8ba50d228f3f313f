// ruofdump: prints the header, sections, relocations and symbols of one
// RUOF object file.
#include <cstdio>

#include "ruofdump.h"

int main(int argc, char **argv) { return ruofdump_main(argc, argv, stdout, stderr); }
