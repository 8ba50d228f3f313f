// The tos format is recognised by name but not built: the setup refuses.
#include "ruvo.h"

int setup_tos_output(const char **, output_emit_t *, output_option_t *) { return 0; }
