// Program entry of every assembler build; the driver lives in ruvo.cpp so
// that unit tests can link the whole core without a second main.
#include "ruvo.h"

int main(int argc, char **argv) { return ruvo_main(argc, argv); }
