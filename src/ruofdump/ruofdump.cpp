// Placeholder until the dump program lands.
#include <cstdio>
int main() { return 1; }
