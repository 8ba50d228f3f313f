// Placeholder until the message module lands.
#include "ruvo.h"
#include <cstdarg>
#include <cstdlib>
int error_count;
int warning_count;
void report_general(int n, ...) { fprintf(stderr, "\nerror %d\n", n + 1); error_count++; }
void report_syntax(int n, ...) { fprintf(stderr, "\nerror %d\n", n + 1001); error_count++; }
void report_cpu(int n, ...) { fprintf(stderr, "\nerror %d\n", n + 2001); error_count++; }
void report_output(int n, ...) { fprintf(stderr, "\nerror %d\n", n + 3001); error_count++; }
void suppress_warning(int) {}
void internal_error(int where, const char *module) { report_general(4, 0, where, module); exit_program(); }
